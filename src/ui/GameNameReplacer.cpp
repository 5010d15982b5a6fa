/*
 * Swaps a placeholder in a label for the product name in one left-to-right pass on Awake.
 */
#include "ui/GameNameReplacer.h"

#include "platform/container.h"
#include "platform/os_bridge.h"
#include "platform/ui_text.h"

namespace bh {

void GameNameReplacer::Awake() {
    Text* text = target ? target.Get() : GetComponent<Text>();
    Container* container = GetScene().GetContainer();
    auto* os = container ? container->TryResolve<IOperatingSystemBridge>() : nullptr;
    if (!text || !os || parameter.empty()) {
        return;
    }
    const std::string name = os->ProductName();
    std::string s = text->GetText();
    for (size_t p = s.find(parameter); p != std::string::npos; p = s.find(parameter, p)) {
        s.replace(p, parameter.size(), name);
        // Stepping past the inserted name keeps a name that itself contains the placeholder from
        // being replaced without end.
        p += name.size();
    }
    text->SetText(std::move(s));
}

}  // namespace bh
