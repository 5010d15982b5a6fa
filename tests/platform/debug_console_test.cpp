#include "platform/debug_console.h"

#include <gtest/gtest.h>

namespace bh {
namespace {

TEST(DebugConsoleTest, PanelsDrawInOrderWhileTheirOwnerHoldsThem) {
    DebugConsole console;
    std::vector<std::string> drawn;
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
    console.DrawPanels(nullptr);
    EXPECT_EQ(drawn, (std::vector<std::string>{"A"}));
    EXPECT_EQ(console.PanelNames(), (std::vector<std::string>{"A"}));
}

TEST(DebugConsoleTest, APanelRemovedWhileDrawingIsNotDrawnAfterwards) {
    DebugConsole console;
    std::vector<std::string> drawn;
    ScopedConnection second;
    ScopedConnection first = console.AddPanel("first", [&] {
        drawn.push_back("first");
        second.Disconnect();
    });
    second = console.AddPanel("second", [&] { drawn.push_back("second"); });
    console.DrawPanels(nullptr);
    EXPECT_EQ(drawn, (std::vector<std::string>{"first"}));
    EXPECT_FALSE(console.IsVisible());
    console.Toggle();
    EXPECT_TRUE(console.IsVisible());
}

}  // namespace
}  // namespace bh
