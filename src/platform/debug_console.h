// The in-game debug console: named panels that game code registers and the desktop front end
// draws inside one console window (Dear ImGui, toggled with F1). Headless runs keep the panels
// and never draw them.
//
// Owns: the panel list. A panel lives as long as the Connection returned by AddPanel (hold it as
// a ScopedConnection member), so the console never calls into a destroyed owner. Panels are
// drawn in the order they were added; one added or removed while drawing takes effect at the
// next draw. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/event.h"

namespace bh {

class DebugConsole {
  public:
    // `draw` runs inside the console window, between the panel's header and the next one; it
    // may call the immediate-mode UI of the desktop front end.
    [[nodiscard("hold the connection as long as the panel should show")]] Connection AddPanel(
        std::string name, std::function<void()> draw);

    bool IsVisible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    void Toggle() { visible_ = !visible_; }

    // Calls each live panel; `header` runs before a panel's draw with its name (the front end
    // opens a collapsible section there and returns whether it is open).
    void DrawPanels(const std::function<bool(const std::string&)>& header);
    std::vector<std::string> PanelNames() const;

  private:
    struct Panel : detail::SlotBase {
        std::string name;
        std::function<void()> draw;
    };
    std::vector<std::shared_ptr<Panel>> panels_;
    bool visible_ = false;
};

}  // namespace bh
