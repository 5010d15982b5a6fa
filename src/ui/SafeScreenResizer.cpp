#include "ui/SafeScreenResizer.h"

#include "platform/engine.h"
#include "platform/ui.h"

namespace bh {

void SafeScreenResizer::Start() {
    RectTransform* rt = screenRoot ? screenRoot.Get() : GetComponent<RectTransform>();
    if (!rt) {
        return;
    }
    const ScreenInfo& screen = GetEngine().GetInput().Screen();
    float band = float(screen.height) - (screen.safeY + screen.safeHeight);
    // The safe area is in screen pixels, the offsets in canvas units.
    if (Canvas* canvas = rt->GetCanvas()) {
        float scale = Canvas::ComputeScaleFactor(float(screen.width), float(screen.height),
                                                 canvas->MatchWidthOrHeight());
        if (scale > 0) {
            band /= scale;
        }
    }
    // offsetMin.y := band, keeping offsetMax (the top edge) where it is.
    const Vector2 pivot = rt->Pivot();
    Vector2 size = rt->SizeDelta();
    Vector2 pos = rt->AnchoredPosition();
    const float offsetMinY = pos.y - size.y * pivot.y;
    const float change = band - offsetMinY;
    size.y -= change;
    pos.y += change * (1 - pivot.y);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
}

}  // namespace bh
