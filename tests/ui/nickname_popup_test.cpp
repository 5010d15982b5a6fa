/*
 * Drives the nickname popup from typing to storing, with a word list written to a temporary
 * folder. OK passes the typed name through the word filter: a rejected name brings up the message
 * popup and leaves the nickname popup open, while an accepted one is stored in the preferences,
 * closes the popup and switches the game's screens through IGameplayScreens. The recording screens
 * and the in-memory preferences let the tests see both outcomes.
 */
#include "ui/NicknamePopUp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "gameplay/gameplay_seams.h"
#include "platform/container.h"
#include "platform/prefs.h"
#include "platform/probe.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "ui/ProfanityNicknamePopUp.h"

namespace bh {
namespace {

// Keeps the calls as text in the order they arrive, so a test can compare the whole sequence and
// not just the final state.
struct RecordingScreens final : IGameplayScreens {
    std::vector<std::string> calls;
    void ToggleEndlessLobby(bool on) override {
        calls.push_back(std::string("lobby ") + (on ? "on" : "off"));
    }
    void ToggleChallengesButton(bool on) override {
        calls.push_back(std::string("challenges ") + (on ? "on" : "off"));
    }
    void ToggleGameModes(bool on) override {
        calls.push_back(std::string("modes ") + (on ? "on" : "off"));
    }
};

struct NicknamePopUpTest : ::testing::Test {
    // The process id keeps test processes that run at the same time out of each other's folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("bh_nick_" + std::to_string(::getpid()));
    test::SceneHarness h;
    // Members are initialised in the order of declaration, so this has to stay below h, whose
    // scene it takes.
    Container container{h.scene};
    std::unique_ptr<IPreferenceStore> prefs = CreateMemoryPreferenceStore();
    std::unique_ptr<Resources> resources;
    RecordingScreens screens;
    NicknamePopUp* popup = nullptr;
    ProfanityNicknamePopUp* message = nullptr;

    void SetUp() override {
        std::filesystem::create_directories(dir);
        // A final line break: the list ends with an empty entry.
        std::ofstream(dir / "Words.txt") << "badword\nLOUD\n";
        // Created only now, when the folder and the word file exist.
        resources = std::make_unique<Resources>(dir.string());
        h.scene.SetContainer(&container);
        container.BindInstance<IPreferenceStore>(*prefs);
        container.BindInstance<Resources>(*resources);
        container.BindInstance<IGameplayScreens>(screens);
        message = &h.scene.CreateGameObject("ProfanityNicknamePopUp")
                       .AddComponent<ProfanityNicknamePopUp>();
        GameObject& go =
            container.InstantiateWith([&](Container&, Transform* parent) -> GameObject& {
                GameObject& o = h.scene.CreateGameObject("NicknamePopUp", parent);
                // Inactive while the file name is set, so that the popup already has "Words" when
                // it is activated.
                o.SetActive(false);
                o.AddComponent<NicknamePopUp>()._profanityFileName = "Words";
                return o;
            });
        go.SetActive(true);
        popup = go.GetComponent<NicknamePopUp>();
        popup->ToggleNicknamePopUp(true);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    InputField& Field() { return *popup->nicknameInputField.Get(); }
    Button& Ok() { return *popup->okBtn.Get(); }
};

TEST_F(NicknamePopUpTest, OkIsOfferedOnlyForTextAndTheLimitIsTenCharacters) {
    h.engine.Tick();
    EXPECT_FALSE(Ok().Interactable());
    Field().SetText(" ");
    h.engine.Tick();
    EXPECT_TRUE(Ok().Interactable());  // spaces count
    Field().SetText("abcdefghijklmno");
    // Fifteen letters are cut to the first ten; the rest is dropped, not refused as a whole.
    EXPECT_EQ(Field().GetText(), "abcdefghij");
}

TEST_F(NicknamePopUpTest, ARejectedNameShowsTheMessageAndTheAcceptedOneIsStoredAsTyped) {
    struct Row {
        const char* typed;
        bool accepted;
    };
    // Entries in one case reject every mix of cases; a name holding a listed word passes; the
    // empty last entry rejects a name of spaces only.
    for (Row r : {Row{"BadWord", false}, Row{"loud", false}, Row{"   ", false},
                  Row{"mybadword", true}, Row{"  Hopper ", true}}) {
        // The rows share one popup and one store, so everything an earlier row left behind is
        // cleared first.
        screens.calls.clear();
        prefs->DeleteKey(NicknamePopUp::kNicknameKey);
        message->ToggleNicknamePopUp(false);
        popup->ToggleNicknamePopUp(true);
        Field().SetText(r.typed);
        h.engine.Tick();
        Ok().OnClick();
        if (r.accepted) {
            // The fallback "-" is no row's name, so a missing key cannot pass. "  Hopper " must
            // come back with its spaces: any trimming for the word check does not reach the stored
            // name.
            EXPECT_EQ(prefs->GetString(NicknamePopUp::kNicknameKey, "-"), r.typed);
            EXPECT_FALSE(popup->IsShown()) << r.typed;
            EXPECT_FALSE(message->IsShown()) << r.typed;
            EXPECT_EQ(screens.calls,
                      (std::vector<std::string>{"modes off", "lobby on", "challenges off"}));
        } else {
            // A rejected name leaves the key unset and the screens untouched.
            EXPECT_FALSE(prefs->HasKey(NicknamePopUp::kNicknameKey)) << r.typed;
            EXPECT_TRUE(popup->IsShown()) << r.typed;
            EXPECT_TRUE(message->IsShown()) << r.typed;
            EXPECT_TRUE(screens.calls.empty()) << r.typed;
        }
    }
    // The message's own OK hides it; cancel hides the popup and stores nothing.
    message->ToggleNicknamePopUp(true);
    message->okBtn->OnClick();
    EXPECT_FALSE(message->IsShown());
    popup->ToggleNicknamePopUp(true);
    // The last row stored a name, so the key is removed before cancel is tried.
    prefs->DeleteKey(NicknamePopUp::kNicknameKey);
    Field().SetText("Someone");
    popup->cancelBtn->OnClick();
    EXPECT_FALSE(popup->IsShown());
    EXPECT_FALSE(prefs->HasKey(NicknamePopUp::kNicknameKey));
}

}  // namespace
}  // namespace bh
