/*
 * Drives the privacy window and the consent layer in a test scene: show a screen, tick the engine,
 * find its objects by path, click, then tick again. A closed screen leaves the scene on a later
 * tick, so lookups that expect it gone come after one. The accept callback given to the window
 * both counts its calls and closes the screen. Layout checks compare positions and font sizes with
 * one another instead of with fixed pixel values.
 */
#include "consent/privacy_window_screen.h"

#include <gtest/gtest.h>

#include "platform/fake_os_bridge.h"
#include "platform/probe.h"
#include "platform/sim/sim_consent_layer.h"
#include "platform/ui.h"

namespace bh {
namespace {

using test::FakeOsBridge;

struct PrivacyWindowScreenTest : ::testing::Test {
    test::SceneHarness h;
    FakeOsBridge os;
    BoxFont defaultFont, thaiFont, hindiFont;
    // Built from the scene, the bridge and the font addresses, so it is declared after them:
    // members are constructed in order and destroyed in reverse.
    PrivacyWindowScreen screen{h.scene, os, {&defaultFont, &thaiFont, &hindiFont}};
    int accepts = 0;

    PrivacyWindowContent Content() {
        PrivacyWindowContent c;
        c.languageIso = "en-US";
        c.header = "Privacy";
        c.description = "By using this app you accept the terms of Hop.";
        c.termsText = "Terms";
        c.privacyText = "Privacy Policy";
        c.acceptText = "Accept";
        c.termsLink = "https://example.test/terms";
        c.privacyLink = "https://example.test/privacy";
        c.companyName = "Hop";
        return c;
    }
    // Shows the record with a callback that closes the window itself on accept. The tick lets the
    // engine process the new objects before a test inspects them.
    void Show(const PrivacyWindowContent& c) {
        screen.Show(c, [this] {
            ++accepts;
            screen.Close();
        });
        h.engine.Tick();
    }
    GameObject* Find(const char* path) { return h.scene.Find(path); }
    // Dereferences both lookups, so the path must exist and its object must carry a Button.
    Button& ButtonAt(const char* path) { return *Find(path)->GetComponent<Button>(); }
};

TEST_F(PrivacyWindowScreenTest, AcceptRunsOnceAndTheLinksOpenThroughTheSystem) {
    Show(Content());
    ASSERT_NE(Find("PrivacyWindow/AcceptButton"), nullptr);
    ButtonAt("PrivacyWindow/TermsButton").OnClick();
    ButtonAt("PrivacyWindow/PrivacyButton").OnClick();
    EXPECT_EQ(os.opened, (std::vector<std::string>{"https://example.test/terms",
                                                   "https://example.test/privacy"}));
    // Two clicks in one frame, before the window is gone, accept once.
    Button& accept = ButtonAt("PrivacyWindow/AcceptButton");
    accept.OnClick();
    // The reference is still usable although the first click has already called Close, because the
    // object stays until the next tick.
    accept.OnClick();
    h.engine.Tick();
    EXPECT_EQ(accepts, 1);
    EXPECT_EQ(Find("PrivacyWindow"), nullptr);
}

TEST_F(PrivacyWindowScreenTest, FontAndBlocksFollowTheRecord) {
    struct Row {
        const char* name;
        bool thai, hindi, longName;
        IFontEngine* font;
        // Exactly one of these is true in each row: English and Thai show the plain description,
        // while Hindi replaces it with the short or the long company name block.
        bool description, shortBlock, longBlock;
    };
    for (Row r : {Row{"english", false, false, false, &defaultFont, true, false, false},
                  Row{"thai", true, false, false, &thaiFont, true, false, false},
                  Row{"hindi short name", false, true, false, &hindiFont, false, true, false},
                  Row{"hindi long name", false, true, true, &hindiFont, false, false, true}}) {
        PrivacyWindowContent c = Content();
        c.isThai = r.thai;
        c.isHindi = r.hindi;
        c.hindiLongCompanyName = r.longName;
        Show(c);
        auto* window = Find("PrivacyWindow")->GetComponent<GDPRWindowController>();
        ASSERT_NE(window, nullptr) << r.name;
        // Compares addresses, so the canvas must use the very font object handed to the
        // constructor.
        EXPECT_EQ(&Find("PrivacyWindow")->GetComponent<Canvas>()->Font(), r.font) << r.name;
        EXPECT_EQ(window->gdprText->gameObject().ActiveInHierarchy(), r.description) << r.name;
        EXPECT_EQ(window->shortCompanyNameBlock->ActiveInHierarchy(), r.shortBlock) << r.name;
        EXPECT_EQ(window->longCompanyNameBlock->ActiveInHierarchy(), r.longBlock) << r.name;
        if (r.hindi) {
            Text* view =
                (r.longName ? window->longCompanyNameTextView : window->shortCompanyNameTextView)
                    .Get();
            EXPECT_EQ(view->GetText(), "Hop") << r.name;
        }
        // Without the close and the tick, the next row's lookup could find this row's window under
        // the same path.
        screen.Close();
        h.engine.Tick();
    }
}

TEST_F(PrivacyWindowScreenTest, ATapOnTheDimmedBackdropReachesNothingElse) {
    // A button of the game under the window must not see the tap.
    GameObject& canvasObject = CreateUiObject(h.scene, "Game", nullptr);
    canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<EventSystem>();
    GameObject& play = CreateUiObject(h.scene, "Play", &canvasObject.transform());
    // Stretched over the canvas so that the point (20, 20) lies on this button; otherwise zero
    // plays would prove nothing.
    play.GetComponent<RectTransform>()->Stretch();
    play.AddComponent<Image>();
    int plays = 0;
    Connection c = play.AddComponent<Button>().onClick.Add([&] { ++plays; });
    ScreenInfo s;
    s.width = 540;
    s.height = 960;
    s.safeWidth = 540;
    s.safeHeight = 960;
    h.engine.GetInput().SetScreen(s);

    Show(Content());
    // The scene's event system is kept; the window adds none of its own.
    EXPECT_EQ(h.scene.FindObjectsOfType<EventSystem>().size(), 1u);
    // Press and release at the same point form a complete click, and both are queued before the
    // single tick.
    h.engine.GetInput().QueuePointer({PointerPhase::Down, {20, 20}});
    h.engine.GetInput().QueuePointer({PointerPhase::Up, {20, 20}});
    h.engine.Tick();
    EXPECT_EQ(plays, 0);
    // The backdrop also does not count as an answer: only the accept button runs the callback.
    EXPECT_EQ(accepts, 0);
    // Confirms that the tap was blocked and did not simply miss: the topmost graphic at that point
    // is the backdrop.
    EXPECT_EQ(SceneUi::RaycastTop(h.scene, {20, 20}).graphic->gameObject().Name(), "Dim");
}

// Right-to-left text arrives as short visual-order lines, the first line read first. The
// window lays it out at the size of the other languages, wrapping it itself, and mirrors the
// row of link buttons.
TEST_F(PrivacyWindowScreenTest, RightToLeftTextIsWrappedAtFullSizeAndTheButtonRowIsMirrored) {
    PrivacyWindowContent english = Content();
    // Holds the same twelve words as the right-to-left sample below, so the font sizes of the two
    // runs can be compared.
    english.description = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll";
    Show(english);
    auto* window = Find("PrivacyWindow")->GetComponent<GDPRWindowController>();
    // The size and the positions are copied out as values because the window object is gone after
    // the close and the tick.
    const int englishSize = window->gdprText->UsedFontSize();
    const float termsX = window->termsButton->GetComponent<RectTransform>()->AnchoredPosition().x;
    const float privacyX =
        window->privacyButton->GetComponent<RectTransform>()->AnchoredPosition().x;
    // If both buttons had the same x, the swap checked at the end would pass without any
    // mirroring.
    ASSERT_LT(termsX, privacyX);
    screen.Close();
    h.engine.Tick();

    PrivacyWindowContent rtl = english;
    rtl.overflow = true;
    // The same words broken into four visual-order lines: the first line holds the last words
    // read on it at its left.
    rtl.description = "cccc bbbb aaaa\nffff eeee dddd\niiii hhhh gggg\nllll kkkk jjjj\n";
    Show(rtl);
    window = Find("PrivacyWindow")->GetComponent<GDPRWindowController>();
    Text& text = *window->gdprText;
    EXPECT_TRUE(text.Settings().rightToLeft);
    EXPECT_EQ(text.Settings().horizontalOverflow, HorizontalWrapMode::Wrap);
    // The lines are joined with spaces in reverse order and the trailing break is dropped. "cccc
    // bbbb aaaa" was first and ends up last, so reading from the right end still begins with aaaa.
    EXPECT_EQ(text.GetText(), "llll kkkk jjjj iiii hhhh gggg ffff eeee dddd cccc bbbb aaaa");
    EXPECT_EQ(text.UsedFontSize(), englishSize);
    EXPECT_TRUE(text.Layout().fits);
    // Mirroring swaps the two measured positions exactly: each button stands where the other stood
    // in the English run.
    EXPECT_EQ(window->termsButton->GetComponent<RectTransform>()->AnchoredPosition().x, privacyX);
    EXPECT_EQ(window->privacyButton->GetComponent<RectTransform>()->AnchoredPosition().x, termsX);
}

TEST(ConsentLayerScreenTest, ARightToLeftLayerMirrorsItsButtonsAndWrapsItsBody) {
    test::SceneHarness h;
    ConsentLayerTexts texts;
    texts.rightToLeft = true;
    texts.body = "cccc bbbb aaaa\nffff eeee dddd";
    ConsentLayerScreen layer(h.scene, texts);
    layer.Show([](bool) {});
    h.engine.Tick();
    auto x = [&](const char* path) {
        return h.scene.Find(path)->GetComponent<RectTransform>()->AnchoredPosition().x;
    };
    // Only the mirrored layout is built here, so the order is checked directly: accept lies to the
    // left of deny.
    EXPECT_LT(x("ConsentLayer/AcceptButton"), x("ConsentLayer/DenyButton"));
    Text* body = h.scene.Find("ConsentLayer/Body")->GetComponent<Text>();
    EXPECT_EQ(body->GetText(), "ffff eeee dddd cccc bbbb aaaa");
    EXPECT_TRUE(body->Settings().rightToLeft);
    EXPECT_EQ(body->Settings().horizontalOverflow, HorizontalWrapMode::Wrap);
}

TEST(ConsentLayerScreenTest, TheFirstAnswerWinsAndTheLayerCloses) {
    test::SceneHarness h;
    ConsentLayerScreen layer(h.scene, ConsentLayerTexts{});
    // Collects every call, so the final comparison checks both that the answer was a denial and
    // that the callback ran once.
    std::vector<bool> answers;
    layer.Show([&](bool accepted) { answers.push_back(accepted); });
    h.engine.Tick();
    GameObject* deny = h.scene.Find("ConsentLayer/DenyButton");
    GameObject* accept = h.scene.Find("ConsentLayer/AcceptButton");
    ASSERT_TRUE(deny && accept);
    // The scene had no event system: the layer brought its own.
    EXPECT_EQ(h.scene.FindObjectsOfType<EventSystem>().size(), 1u);
    Button* denyButton = deny->GetComponent<Button>();
    Button* acceptButton = accept->GetComponent<Button>();
    denyButton->OnClick();
    acceptButton->OnClick();  // same frame, the layer not yet gone
    h.engine.Tick();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(h.scene.Find("ConsentLayer"), nullptr);
}

}  // namespace
}  // namespace bh
