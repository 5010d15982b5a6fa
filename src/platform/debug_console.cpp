#include "platform/debug_console.h"

namespace bh {

Connection DebugConsole::AddPanel(std::string name, std::function<void()> draw) {
    auto panel = std::make_shared<Panel>();
    panel->name = std::move(name);
    panel->draw = std::move(draw);
    panels_.push_back(panel);
    return Connection{panel};
}

void DebugConsole::DrawPanels(const std::function<bool(const std::string&)>& header) {
    std::erase_if(panels_, [](const auto& p) { return !p->connected; });
    auto snapshot = panels_;
    for (const auto& p : snapshot) {
        if (!p->connected) {
            continue;
        }
        if (!header || header(p->name)) {
            if (p->draw) {
                p->draw();
            }
        }
    }
}

std::vector<std::string> DebugConsole::PanelNames() const {
    std::vector<std::string> names;
    for (const auto& p : panels_) {
        if (p->connected) {
            names.push_back(p->name);
        }
    }
    return names;
}

}  // namespace bh
