/*
 * A one-shot override: it replaces just the anchored y, keeps the layout's x, and needs the
 * UIManager alive by Awake.
 */
#include "ui/NarrowScreenPositioner.h"

#include "platform/ui.h"
#include "ui/UIManager.h"

namespace bh {

void NarrowScreenPositioner::Awake() {
    UIManager* manager = UIManager::Instance();
    RectTransform* rt = levelProgress.Get();
    if (!manager || !rt || !manager->IsNarrowScreen()) {
        return;
    }
    Vector2 pos = rt->AnchoredPosition();
    rt->SetAnchoredPosition({pos.x, kNarrowY});
}

}  // namespace bh
