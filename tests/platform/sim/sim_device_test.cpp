#include "platform/sim/sim_device.h"

#include <gtest/gtest.h>

#include "platform/engine.h"

namespace bh {
namespace {

// Writes every focus and pause change it receives, with its frame.
class LifecycleProbe : public Component {
  public:
    std::vector<std::string>* log = nullptr;
    void OnApplicationFocus(bool hasFocus) override {
        log->push_back((hasFocus ? "focus@" : "blur@") + std::to_string(GetTime().frameCount));
    }
    void OnApplicationPause(bool paused) override {
        log->push_back((paused ? "pause@" : "resume@") + std::to_string(GetTime().frameCount));
    }
};

// A link handed to the desktop's opener leaves the game and comes back a frame later, as a
// browser does on a phone; nothing happens for a refused address, a failed opener or a
// headless run.
TEST(SimOperatingSystemTest, AnOpenedLinkIsAPauseAndResumePair) {
    struct Row {
        const char* what;
        const char* url;
        bool opensLinks;
        bool openerStarts;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {"desktop",
         "https://example.org/page",
         true,
         true,
         {"blur@2", "pause@2", "resume@3", "focus@3"}},
        {"headless: only logged", "https://example.org/page", false, true, {}},
        {"no opener", "https://example.org/page", true, false, {}},
        {"refused address", "file:///etc/passwd", true, true, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Engine engine{EngineOptions{.fixedFrameTime = true}};
        SimHub hub(engine, nullptr);
        SimOperatingSystem os(SimConfig{}, hub);
        std::vector<std::string> log;
        auto& probe = engine.GetScene().CreateGameObject("Probe").AddComponent<LifecycleProbe>();
        probe.log = &log;
        std::vector<std::string> opened;
        os.SetOpensLinks(r.opensLinks);
        os.SetOpener([&](const std::string& url) {
            opened.push_back(url);
            return r.openerStarts;
        });
        engine.Tick();  // the hub is running, as in the game
        os.OpenUrl(r.url);
        for (int i = 0; i < 4; ++i) {
            engine.Tick();
        }
        EXPECT_EQ(log, r.expected);
        EXPECT_EQ(opened.size(), r.opensLinks && r.url[0] == 'h' ? 1u : 0u);
    }
}

}  // namespace
}  // namespace bh
