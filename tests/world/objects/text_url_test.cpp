// A text that opens its link: only web addresses reach the operating system's opener.
#include "world/objects/TextUrl.h"

#include <gtest/gtest.h>

#include "platform/container.h"
#include "platform/fake_os_bridge.h"
#include "platform/log_capture.h"
#include "platform/probe.h"
#include "platform/ui_text.h"

namespace bh {
namespace {

using test::FakeOsBridge;

// Clicks labels holding different texts and checks what arrives at a fake operating system bridge.
// Each case builds a label through the container, so that its TextUrl can get the bridge, then
// clicks it and looks at the recorded addresses and the log.
TEST(TextUrlTest, AClickOpensTheLabelsWebAddressAndNothingElse) {
    test::SceneHarness h;
    Container container(h.scene);
    h.scene.SetContainer(&container);
    FakeOsBridge os;
    container.BindInstance<IOperatingSystemBridge>(os);
    struct Case {
        const char* text;
        bool opened;
    };
    // The fourth text begins with https and is still refused, so a correct scheme alone is not
    // enough. An empty label is refused as well.
    for (Case c : {Case{"https://example.org/terms", true}, Case{"http://example.org", true},
                   Case{"file:///etc/passwd", false}, Case{"https://x.org/;rm -rf ~", false},
                   Case{"", false}}) {
        // The bridge is shared by all cases, so its record is emptied each time; the log capture
        // is new per case.
        os.opened.clear();
        test::LogCapture logs;
        GameObject& go =
            container.InstantiateWith([&](Container& ct, Transform* parent) -> GameObject& {
                GameObject& label = ct.GetScene().CreateGameObject("Link", parent);
                label.AddComponent<Text>().SetText(c.text);
                label.AddComponent<TextUrl>();
                return label;
            });
        go.GetComponent<TextUrl>()->OnClick();
        EXPECT_EQ(os.opened.size(), c.opened ? 1u : 0u) << c.text;
        if (c.opened) {
            EXPECT_EQ(os.opened.front(), c.text);
        } else {
            EXPECT_TRUE(logs.Has(LogLevel::Error, {"not an http or https address"})) << c.text;
        }
        h.scene.Destroy(go);
        h.engine.Tick();
    }
}

}  // namespace
}  // namespace bh
