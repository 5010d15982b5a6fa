/*
 * Checks that the level progress bar is moved on a tall, narrow screen and left alone on a wider
 * one. Each row builds a new scene, sets the screen size first and then activates the positioner.
 */
#include "ui/NarrowScreenPositioner.h"

#include <gtest/gtest.h>

#include "platform/probe.h"
#include "platform/ui.h"
#include "ui/UIManager.h"

namespace bh {
namespace {

TEST(NarrowScreenPositionerTest, OnlyANarrowScreenMovesTheProgressBar) {
    struct Row {
        int width, height;
        float expectedY;
    };
    // 1080 x 2400 is taller than 1.88 : 1; 1080 x 1920 is not.
    for (Row r : {Row{1080, 2400, NarrowScreenPositioner::kNarrowY}, Row{1080, 1920, -250}}) {
        // 2400 / 1080 is about 2.22 and 1920 / 1080 about 1.78, one on each side of the limit.
        test::SceneHarness h;
        ScreenInfo s;
        s.width = r.width;
        s.height = r.height;
        s.safeWidth = float(r.width);
        s.safeHeight = float(r.height);
        h.engine.GetInput().SetScreen(s);
        GameObject& ui = CreateUiObject(h.scene, "UI", nullptr);
        ui.AddComponent<Canvas>();
        ui.AddComponent<UIManager>();
        GameObject& bar = CreateUiObject(h.scene, "Progress", &ui.transform());
        RectTransform& rt = *bar.GetComponent<RectTransform>();
        rt.Place({0.5f, 1}, {40, -250}, {860, 110});
        GameObject& holder = CreateUiObject(h.scene, "Positioner", &ui.transform());
        // Kept inactive until levelProgress is set, because the positioner does its work on
        // activation.
        holder.SetActive(false);
        holder.AddComponent<NarrowScreenPositioner>().levelProgress = &rt;
        holder.SetActive(true);
        EXPECT_EQ(rt.AnchoredPosition().y, r.expectedY) << r.height;
        // Only the height may change; the bar keeps its x of 40 in both rows.
        EXPECT_EQ(rt.AnchoredPosition().x, 40) << r.height;
    }
}

}  // namespace
}  // namespace bh
