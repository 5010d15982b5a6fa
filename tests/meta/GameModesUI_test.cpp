#include "meta/GameModesUI.h"

#include <gtest/gtest.h>

#include "meta/GameModeItem.h"
#include "meta/TowerJumpLevelItem.h"
#include "meta/meta_layouts.h"
#include "ui/MainMenuUI.h"
#include "ui/screens_harness.h"

namespace bh {
namespace {

const std::string kMenu = "UI/Screens/MainMenuScreen/Content";
const std::string kPanel = kMenu + "/GameModesUI/Root";

struct GameModesTest : test::ScreensHarness {
    GameModesTest() {
        prefs->SetInt("tower_jump_unlock", 15);
        prefs->SetInt("endless_unlock", 25);
        Frames(61);  // the modes button waits for a second after the scene load
    }
    GameModesUI& Panel() { return *GameModesUI::Instance(); }
    void SetProgress(int total) {
        Data().GetData().CurrentProgress[WorldType::House] = total;
    }
};

TEST_F(GameModesTest, TheMenuButtonOpensThePanelAFrameLaterAndBackClosesIt) {
    ASSERT_TRUE(Click(kMenu + "/GameModesButton"));
    EXPECT_FALSE(Active(kPanel));
    Frames(1);
    ASSERT_TRUE(Active(kPanel));
    EXPECT_TRUE(Active(kPanel + "/ModeList/Modes/TowerJump"));
    ASSERT_TRUE(Click(kPanel + "/BackButton"));
    Frames(1);
    EXPECT_FALSE(Active(kPanel));
}

}  // namespace
}  // namespace bh
