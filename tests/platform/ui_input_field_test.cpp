/*
 * Drives a text field with taps, typed text and keys, and checks its text, the label and
 * placeholder that go with it, and the events it raises. SetUp builds the field and connects
 * handlers that record changed texts and finished edits. Typed input reaches the field only while
 * it has focus, gained by a tap or by Focus.
 */
#include "platform/ui_input_field.h"

#include <gtest/gtest.h>

#include "platform/ui_fixture.h"
#include "platform/utf8.h"

namespace bh {
namespace {

class InputFieldTest : public test::UiFixture {
  protected:
    void SetUp() override {
        // Must run first: Box with a null parent hangs the object under the canvas, which this
        // call creates.
        UiFixture::SetUp();
        GameObject& go = Box("Nick", nullptr, {0, 0}, {600, 120});
        go.AddComponent<Image>();
        field = &go.AddComponent<InputField>();
        label = &Box("Text", &go.transform(), {0, 0}, {580, 100}).AddComponent<Text>();
        placeholder = &Box("Placeholder", &go.transform(), {0, 0}, {580, 100}).AddComponent<Text>();
        placeholder->SetText("Nickname");
        field->SetTextComponent(label);
        field->SetPlaceholder(placeholder);
        conns.Add(
            field->onValueChanged.Add([this](const std::string& s) { changes.push_back(s); }));
        conns.Add(field->onEndEdit.Add([this](const std::string& s) { ends.push_back(s); }));
    }
    void Type(const std::string& s) {
        h.engine.GetInput().QueueText({s});
        h.engine.Tick();
    }
    void Key(const std::string& k) {
        // Queues the key down alone; Backspace and Return act without a release.
        h.engine.GetInput().QueueKey({k, true});
        h.engine.Tick();
    }
    InputField* field = nullptr;
    Text* label = nullptr;
    Text* placeholder = nullptr;
    std::vector<std::string> changes, ends;
    ConnectionBag conns;
};

TEST_F(InputFieldTest, LimitCountsCharactersAndNeverSplitsMultiByteOnes) {
    field->SetCharacterLimit(5);
    struct Row {
        std::string input;
        std::string expected;
    };
    // Six two-byte characters are cut to five, ten bytes in all, and the mixed row keeps 2 + 4 + 3
    // + 3 bytes. Some literals are split after an escape because a following letter from a to f
    // would be read as another hex digit.
    for (const Row& r : {
             Row{"abcdefg", "abcde"},
             Row{"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
                 "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
             Row{"ab\xF0\x9F\x8D\xBE\xE2\x82\xAC\xE6\x97\xA5\xE6\x9C\xAC",
                 "ab\xF0\x9F\x8D\xBE\xE2\x82\xAC\xE6\x97\xA5"},
             Row{"a\x80"
                 "b\nc\xE2\x82",
                 "abc"},  // malformed bytes and control characters dropped
         }) {
        field->SetText(r.input);
        EXPECT_EQ(field->GetText(), r.expected);
        EXPECT_LE(Utf8::Length(field->GetText()), 5u);
        EXPECT_EQ(label->GetText(), r.expected);
    }
}

TEST_F(InputFieldTest, TypingWhileFocusedHonoursTheLimitAndReportsChangesAndTheEnd) {
    field->SetCharacterLimit(4);
    Type("ignored");  // not focused yet
    EXPECT_EQ(field->GetText(), "");
    EXPECT_TRUE(placeholder->Enabled());

    Tap({0, 0});
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(h.engine.GetInput().TextInputActive());
    Type("\xC3\xBC");             // ü
    Type("ber\xC3\xA9\xC3\xA9");  // only "ber" fits
    EXPECT_EQ(field->GetText(),
              "\xC3\xBC"
              "ber");
    EXPECT_FALSE(placeholder->Enabled());
    Key("Backspace");
    Key("Backspace");
    Key("Backspace");
    EXPECT_EQ(field->GetText(), "\xC3\xBC");
    Type("\xF0\x9F\x8D\xBE");
    // One entry per change, not per character: the three letters accepted from one Type call
    // arrive together, while each Backspace reports its own removal. Text typed before the focus
    // is absent, so it was not kept for later.
    EXPECT_EQ(changes, (std::vector<std::string>{"\xC3\xBC",
                                                 "\xC3\xBC"
                                                 "ber",
                                                 "\xC3\xBC"
                                                 "be",
                                                 "\xC3\xBC"
                                                 "b",
                                                 "\xC3\xBC", "\xC3\xBC\xF0\x9F\x8D\xBE"}));
    EXPECT_TRUE(ends.empty());

    Tap({0, 800});  // a press elsewhere ends the edit
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(h.engine.GetInput().TextInputActive());
    EXPECT_EQ(ends, (std::vector<std::string>{"\xC3\xBC\xF0\x9F\x8D\xBE"}));
    Type("x");
    EXPECT_EQ(field->GetText(), "\xC3\xBC\xF0\x9F\x8D\xBE");

    Tap({0, 0});
    // The second edit changes nothing, yet Return still ends it and adds another entry to ends.
    Key("Return");
    EXPECT_EQ(ends.size(), 2u);
}

TEST_F(InputFieldTest, LoweringTheLimitCutsTheTextAndDestroyingTheFieldStopsListening) {
    field->SetText("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");  // three characters, nine bytes
    field->SetCharacterLimit(2);
    EXPECT_EQ(field->GetText(), "\xE6\x97\xA5\xE6\x9C\xAC");
    field->Focus();
    h.scene.Destroy(field->gameObject());
    // After this tick field dangles and must not be used, so the checks below go through the
    // engine's input alone.
    h.engine.Tick();
    Type("late");  // must not reach the freed field
    EXPECT_FALSE(h.engine.GetInput().TextInputActive());
}

}  // namespace
}  // namespace bh
