/*
 * Checks a console that keeps panels to draw and named options to read, set or run. Both are added
 * through calls that return a connection, and they stay listed only while that connection is held.
 * Panels are drawn in the order they were added, each after an optional callback has decided
 * whether its section is open. Options reach the caller's variables through small functions, and a
 * text value is checked before any of them is called.
 */
#include "platform/debug_console.h"

#include <gtest/gtest.h>

namespace bh {
namespace {

TEST(DebugConsoleTest, PanelsDrawInOrderWhileTheirOwnerHoldsThem) {
    DebugConsole console;
    std::vector<std::string> drawn;
    // The connection has to be kept in a variable: dropped at once, it would take the panel away
    // again.
    ScopedConnection a = console.AddPanel("A", [&] { drawn.push_back("A"); });
    ScopedConnection b = console.AddPanel("B", [&] { drawn.push_back("B"); });
    std::vector<std::string> headers;
    console.DrawPanels([&](const std::string& name) {
        headers.push_back(name);
        return name != "A";  // a collapsed section skips its panel's draw
    });
    EXPECT_EQ(headers, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(drawn, (std::vector<std::string>{"B"}));

    b.Disconnect();  // the owner is gone
    drawn.clear();
    // Without a header callback no section can be collapsed, so each remaining panel is drawn.
    console.DrawPanels(nullptr);
    EXPECT_EQ(drawn, (std::vector<std::string>{"A"}));
    EXPECT_EQ(console.PanelNames(), (std::vector<std::string>{"A"}));
}

TEST(DebugConsoleTest, APanelRemovedWhileDrawingIsNotDrawnAfterwards) {
    DebugConsole console;
    std::vector<std::string> drawn;
    // Declared before the first panel because that panel's function refers to it. It is still
    // empty here and is filled once the second panel exists.
    ScopedConnection second;
    ScopedConnection first = console.AddPanel("first", [&] {
        drawn.push_back("first");
        // Changes the list of panels while DrawPanels is walking through it. The walk must survive
        // this and skip the removed panel in the same pass.
        second.Disconnect();
    });
    second = console.AddPanel("second", [&] { drawn.push_back("second"); });
    console.DrawPanels(nullptr);
    EXPECT_EQ(drawn, (std::vector<std::string>{"first"}));
    // DrawPanels has just drawn while the console was hidden: visibility is a flag for the caller
    // to ask about, not a condition of drawing.
    EXPECT_FALSE(console.IsVisible());
    console.Toggle();
    EXPECT_TRUE(console.IsVisible());
}

}  // namespace
}  // namespace bh

namespace bh {
namespace {

// The options hold references to the three arguments, so these must outlive the table. The tests
// declare them before the connection, which is therefore destroyed first.
std::vector<DebugOption> SampleOptions(int& count, float& slider, bool& pressed) {
    std::vector<DebugOption> t(4);
    t[0].name = "Count";
    t[0].group = "Numbers";
    t[0].kind = DebugOption::Kind::Int;
    t[0].getInt = [&count] { return count; };
    t[0].setInt = [&count](int v) { count = v; };
    t[1].name = "Press";
    t[1].kind = DebugOption::Kind::Action;
    t[1].action = [&pressed] { pressed = true; };
    t[2].name = "Slider";
    t[2].group = "Numbers";
    t[2].kind = DebugOption::Kind::Float;
    t[2].minValue = 5;
    t[2].maxValue = 50;
    t[2].getFloat = [&slider] { return slider; };
    t[2].setFloat = [&slider](float v) { slider = v; };
    t[3].name = "ReadOnly";
    t[3].kind = DebugOption::Kind::Int;
    // With a getter but no setter the option can be read, and any value given to it is refused.
    t[3].getInt = [] { return 7; };
    return t;
}

TEST(DebugConsoleTest, OptionsAreListedByGroupWhileTheirTableLives) {
    DebugConsole console;
    int count = 0;
    float slider = 5;
    bool pressed = false;
    ScopedConnection table = console.AddOptions(SampleOptions(count, slider, pressed));
    auto groups = console.Groups();
    ASSERT_EQ(groups.size(), 2u);
    // Options with the same group are gathered even when another stands between them, as Press
    // does between Count and Slider. Those without a group go to the default one.
    EXPECT_EQ(groups[0].name, "Numbers");
    ASSERT_EQ(groups[0].options.size(), 2u);
    EXPECT_EQ(groups[0].options[1]->name, "Slider");
    EXPECT_EQ(groups[1].name, DebugConsole::kDefaultGroup);

    {
        // A second table may not take a name that is listed; its other options are kept.
        std::vector<DebugOption> more(2);
        more[0].name = "Count";
        more[1].name = "Other";
        ScopedConnection second = console.AddOptions(std::move(more));
        EXPECT_NE(console.Find("Other"), nullptr);
        // The newcomer set no group, so finding "Numbers" proves that the first table's Count kept
        // the name.
        EXPECT_EQ(console.Find("Count")->group, "Numbers");
    }
    EXPECT_EQ(console.Find("Other"), nullptr);  // its owner is gone
    table.Disconnect();
    EXPECT_TRUE(console.Groups().empty());
    EXPECT_EQ(console.Find("Count"), nullptr);
}

TEST(DebugConsoleTest, ValuesAreCheckedBeforeAnOptionRuns) {
    DebugConsole console;
    int count = 0;
    float slider = 5;
    bool pressed = false;
    ScopedConnection table = console.AddOptions(SampleOptions(count, slider, pressed));
    // The rows share one table and run in order: the read of Count expects the -4 set just before
    // it. 99999999999 is a whole number but too large for a 32-bit int. "nan" needs care because
    // it compares as neither below 5 nor above 50, so testing only for those two would let it
    // through.
    const struct {
        const char* option;
        const char* value;
        const char* error;  // empty: accepted
        const char* after;
    } cases[] = {
        {"Count", "12", "", "12"},
        {"Count", "-4", "", "-4"},
        {"Count", "", "", "-4"},  // a read
        {"Count", "1.5", "needs a whole number", ""},
        {"Count", "99999999999", "needs a whole number", ""},
        {"Count", "x", "needs a whole number", ""},
        {"Slider", "12.5", "", "12.5"},
        {"Slider", "4.9", "from 5 to 50", ""},
        {"Slider", "inf", "from 5 to 50", ""},
        {"Slider", "nan", "from 5 to 50", ""},
        {"ReadOnly", "", "", "7"},
        {"ReadOnly", "3", "takes no value", ""},
        {"Press", "now", "takes no value", ""},
        {"Missing", "", "no debug option 'Missing'", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.value);
        // A marker that shows whether Run wrote to its output, which it must leave alone when it
        // refuses a value.
        std::string after = "unchanged";
        const std::string error = console.Run(c.option, c.value, after);
        // Check gives the same verdict as Run but without running the option, so a value can be
        // tested beforehand.
        EXPECT_EQ(console.Check(c.option, c.value), error);
        if (*c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_EQ(after, "unchanged");
        } else {
            EXPECT_EQ(error, "");
            EXPECT_EQ(after, c.after);
        }
    }
    // The last accepted values are still in place, so none of the refused rows reached a setter or
    // the action.
    EXPECT_EQ(count, -4);
    EXPECT_FLOAT_EQ(slider, 12.5f);
    EXPECT_FALSE(pressed);
    std::string after;
    EXPECT_EQ(console.Run("Press", "", after), "");
    EXPECT_TRUE(pressed);
}

}  // namespace
}  // namespace bh
