// The in-game debug console: tables of options and named panels that game code registers, and
// the desktop front end draws inside one console window (Dear ImGui, toggled with F1). Headless
// runs keep them and never draw them; scripts use the options by name (`debug <option> [value]`).
//
// Owns: the option tables and the panel list. A table or a panel lives as long as the Connection
// returned by AddOptions or AddPanel (hold it as a ScopedConnection member), so the console never
// calls into a destroyed owner. Options are listed by group, groups in the order they first
// appear, options in registration order; an option without a group is in kDefaultGroup. Panels
// are drawn after the option groups, in the order they were added; anything added or removed
// while drawing takes effect at the next draw. Option names are unique across live tables (a
// second table naming a live option is refused with a logged error). Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/event.h"

namespace bh {

// One entry of the console: a read-out, a value that can be set, or a button.
struct DebugOption {
    enum class Kind { Text, Bool, Int, Float, Action };
    std::string name;
    std::string group;  // empty: the console's default group
    Kind kind = Kind::Text;
    // Text: read-only. Bool, Int, Float: settable when their setter is set. Action: `action`.
    std::function<std::string()> getText;
    std::function<bool()> getBool;
    std::function<void(bool)> setBool;
    std::function<int()> getInt;
    std::function<void(int)> setInt;
    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    float minValue = 0;  // Float: the slider's range, which a value from outside must respect
    float maxValue = 1;
    std::function<void()> action;

    bool Settable() const;
    // The current value as text ("true"/"false", a decimal integer, a number); empty for actions.
    std::string ValueText() const;
};

class DebugConsole {
  public:
    static constexpr const char* kDefaultGroup = "General";

    [[nodiscard("hold the connection as long as the options should show")]] Connection AddOptions(
        std::vector<DebugOption> options);
    // `draw` runs inside the console window, between the panel's header and the next one; it
    // may call the immediate-mode UI of the desktop front end.
    [[nodiscard("hold the connection as long as the panel should show")]] Connection AddPanel(
        std::string name, std::function<void()> draw);

    bool IsVisible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    void Toggle() { visible_ = !visible_; }

    // The live options by group, for drawing: the group's name and its options.
    struct Group {
        std::string name;
        std::vector<const DebugOption*> options;
    };
    std::vector<Group> Groups() const;
    const DebugOption* Find(const std::string& name) const;

    // Whether `value` is something option `name` accepts (empty on success, else why not): an
    // action and a read-out take no value; a value for Bool is true/false, for Int a whole number,
    // for Float a number within the option's range; no value reads a settable option.
    std::string Check(const std::string& name, const std::string& value) const;
    // Runs option `name` as a script line does: the action, the setter with `value`, or a read.
    // Returns the error of Check (nothing runs then), else empty with `after` set to the option's
    // value once it ran.
    std::string Run(const std::string& name, const std::string& value, std::string& after);

    // Calls each live panel; `header` runs before a panel's draw with its name (the front end
    // opens a collapsible section there and returns whether it is open).
    void DrawPanels(const std::function<bool(const std::string&)>& header);
    std::vector<std::string> PanelNames() const;

  private:
    struct Table : detail::SlotBase {
        std::vector<DebugOption> options;
    };
    struct Panel : detail::SlotBase {
        std::string name;
        std::function<void()> draw;
    };
    std::vector<std::shared_ptr<Table>> tables_;
    std::vector<std::shared_ptr<Panel>> panels_;
    bool visible_ = false;
};

}  // namespace bh
