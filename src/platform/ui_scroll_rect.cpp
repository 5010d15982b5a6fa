#include "platform/ui_scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/ui_canvas_group.h"
#include "platform/ui_rect_transform.h"

namespace bh {

namespace {

// Below this speed (canvas units per second) a glide stops.
constexpr float kStopSpeed = 1.0f;
// How quickly the drag's speed follows the pointer (per second).
constexpr float kSpeedFollow = 30.0f;

}  // namespace

float ScrollRect::ScrollSize() const {
    auto* view = GetComponent<RectTransform>();
    RectTransform* c = content.Get();
    if (!view || !c) {
        return 0;
    }
    return std::max(0.0f, c->ResolvedSize().y - view->ResolvedSize().y);
}

void ScrollRect::SetScrollPosition(float position) {
    position_ = std::clamp(position, 0.0f, ScrollSize());
    Apply();
}

void ScrollRect::Apply() {
    if (RectTransform* c = content.Get()) {
        Vector2 p = c->AnchoredPosition();
        if (p.y != position_) {
            c->SetAnchoredPosition({p.x, position_});
        }
    }
}

void ScrollRect::OnPointerDown(const PointerEventData&) {
    velocity_ = 0;
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
    if (!CanvasGroup::AllowsInteraction(gameObject())) {
        return;
    }
    dragging_ = true;
    velocity_ = 0;
    lastPosition_ = position_;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    auto* view = GetComponent<RectTransform>();
    Vector2 a, b;
    if (!dragging_ || !view || !view->ScreenToLocalPoint(e.position - e.delta, a) ||
        !view->ScreenToLocalPoint(e.position, b)) {
        return;
    }
    // Screen y grows upwards: a drag up moves the content up, towards its end.
    SetScrollPosition(position_ + (b.y - a.y));
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::Update() {
    const float dt = GetTime().unscaledDeltaTime;
    if (dt <= 0) {
        return;
    }
    if (dragging_) {
        // The speed of the last frames: a pointer held still before release glides nowhere.
        const float speed = (position_ - lastPosition_) / dt;
        velocity_ += (speed - velocity_) * std::min(1.0f, kSpeedFollow * dt);
        lastPosition_ = position_;
        return;
    }
    if (velocity_ == 0) {
        return;
    }
    velocity_ *= std::pow(decelerationRate, dt);
    const float before = position_;
    SetScrollPosition(position_ + velocity_ * dt);
    if (std::fabs(velocity_) < kStopSpeed || position_ == before) {
        velocity_ = 0;
    }
}

}  // namespace bh
