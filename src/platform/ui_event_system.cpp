/*
 * Turns the stream of pointer events into press, drag, click and selection calls on UI components.
 * Down does one hit test and stores the handlers it finds; Move and Up then work from those stored
 * handles, so a drag keeps its target even when the pointer leaves it. Up hits the screen again
 * only to report what lies under the release and to decide on the click. Handlers may destroy
 * objects or change the selection while they run, so targets are held as handles and read again
 * after such calls.
 */
#include "platform/ui_event_system.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/ui_canvas.h"

namespace bh {

void EventSystem::OnEnable() {
    Input& input = GetEngine().GetInput();
    pointerConn_ = input.OnPointer.Add([this](const PointerEvent& e) { ProcessPointer(e); });
    keyConn_ = input.OnKey.Add([this](const KeyEvent& k) {
        if (k.down && k.key == "Escape") {
            onBack.Invoke();
        }
    });
}

// The press is dropped without telling its handlers. The stored target handles may stay set, but
// with pressed_ false neither Move nor Up reads them, and the next Down overwrites them.
void EventSystem::OnDisable() {
    pointerConn_.Disconnect();
    keyConn_.Disconnect();
    pressed_ = false;
    dragging_ = false;
}

// At 320 dpi this gives 20 pixels; a dpi of zero or below counts as unknown and gives the plain
// 10.
float EventSystem::DragThreshold() const {
    float dpi = GetEngine().GetInput().Screen().dpi;
    return 10.0f * (dpi > 0 ? dpi / 160.0f : 1.0f);
}

// Within one object the first match in component order wins. The canvas test comes after the
// component loop, so handlers on the canvas's own object are still found before the climb stops. A
// null object gives null.
Component* EventSystem::FindHandlerComponent(GameObject* object, bool (*matches)(Component&)) {
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->Parent()) {
        GameObject& go = t->gameObject();
        for (const auto& c : go.Components()) {
            if (c->Enabled() && !c->IsDestroyed() && matches(*c)) {
                return c.get();
            }
        }
        if (go.GetComponent<Canvas>()) {
            break;
        }
    }
    return nullptr;
}

GameObject* EventSystem::HitObject(Vector2 screen) {
    // What changed since the last pass is laid out now; the rest already is where a whole pass
    // would put it.
    const ScreenInfo& now = GetEngine().GetInput().Screen();
    for (Canvas* c : Canvas::ActiveCanvases(GetScene())) {
        c->UpdateLayoutIfChanged(now);
    }
    UiHit hit = SceneUi::RaycastTop(GetScene(), screen);
    return hit.graphic ? &hit.graphic->gameObject() : nullptr;
}

void EventSystem::SetSelected(GameObject* object) {
    GameObject* old = selected_.Get();
    if (old == object) {
        return;
    }
    // Stored before the callbacks, so CurrentSelected() already returns the new object inside
    // OnDeselect. If OnDeselect selects something else, the check below skips the outdated
    // OnSelect.
    selected_ = object;
    if (old) {
        if (auto* h = FindHandler<ISelectHandler>(old)) {
            h->OnDeselect();
        }
    }
    if (object && selected_.Get() == object) {
        if (auto* h = FindHandler<ISelectHandler>(object)) {
            h->OnSelect();
        }
    }
}

void EventSystem::ProcessPointer(const PointerEvent& e) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    switch (e.phase) {
        case PointerPhase::Down:
            Down(e);
            break;
        case PointerPhase::Move:
            Move(e);
            break;
        case PointerPhase::Up:
            Up(e);
            break;
    }
}

void EventSystem::Tap(Vector2 screen) {
    ProcessPointer({PointerPhase::Down, screen});
    ProcessPointer({PointerPhase::Up, screen});
}

void EventSystem::Down(const PointerEvent& e) {
    if (pressed_) {
        Up({PointerPhase::Up, lastPos_});  // a lost up (focus change): finish the old press
    }
    GameObject* hit = HitObject(e.position);
    pressed_ = true;
    dragging_ = false;
    pressPos_ = e.position;
    lastPos_ = e.position;
    auto* downHandler = FindHandler<IPointerDownHandler>(hit);
    auto* clickHandler = FindHandler<IPointerClickHandler>(hit);
    auto* dragHandler = FindHandler<IDragHandler>(hit);
    // The handler interfaces do not derive from Component, so this casts across to the component
    // that implements them, which is what a handle can track. A null handler stays null.
    down_ = dynamic_cast<Component*>(downHandler);
    click_ = dynamic_cast<Component*>(clickHandler);
    drag_ = dynamic_cast<Component*>(dragHandler);
    Handle<GameObject> hitHandle = hit;

    auto* selectable = FindHandler<ISelectHandler>(hit);
    SetSelected(selectable ? &dynamic_cast<Component*>(selectable)->gameObject() : nullptr);

    // Read back through the handle because the selection callbacks above may have destroyed the
    // target.
    if (auto* c = down_.Get()) {
        PointerEventData d{e.position, pressPos_, {}, false, hitHandle.Get()};
        dynamic_cast<IPointerDownHandler*>(c)->OnPointerDown(d);
    }
}

void EventSystem::Move(const PointerEvent& e) {
    if (!pressed_) {
        lastPos_ = e.position;
        return;
    }
    Vector2 delta = e.position - lastPos_;
    lastPos_ = e.position;
    Component* dragTarget = drag_.Get();
    if (!dragTarget || dragTarget->IsDestroyed()) {
        return;
    }
    auto* handler = dynamic_cast<IDragHandler*>(dragTarget);
    if (!dragging_) {
        Vector2 moved = e.position - pressPos_;
        if (std::sqrt(moved.x * moved.x + moved.y * moved.y) < DragThreshold()) {
            return;
        }
        dragging_ = true;
        // A drag is not a click, unless the dragged element is the one that takes the click.
        if (click_.Get() != dragTarget) {
            click_.Reset();
        }
        PointerEventData begin{e.position, pressPos_, e.position - pressPos_, true, nullptr};
        handler->OnBeginDrag(begin);
        // OnBeginDrag may destroy its own component, which would leave handler dangling for the
        // OnDrag below.
        if (!drag_.IsAlive()) {
            return;
        }
        // At 160 dpi, a press at x = 100 followed by moves to 106 and 112 starts the drag on the
        // second move, with a delta of 12 instead of 6.
        delta = e.position - pressPos_;  // the first drag step carries the way to the threshold
    }
    PointerEventData d{e.position, pressPos_, delta, true, nullptr};
    handler->OnDrag(d);
}

void EventSystem::Up(const PointerEvent& e) {
    if (!pressed_) {
        return;
    }
    // A release away from the last position counts as a move first, so a jump past the threshold
    // still starts a drag and can cancel the click.
    if (e.position != lastPos_) {
        Move({PointerPhase::Move, e.position});
    }
    pressed_ = false;
    bool wasDragging = dragging_;
    dragging_ = false;
    // The gesture is copied out and cleared before any handler runs, so a handler that feeds in
    // another pointer event starts a fresh press instead of finishing this one twice.
    Handle<Component> down = down_;
    Handle<Component> click = click_;
    Handle<Component> drag = drag_;
    down_.Reset();
    click_.Reset();
    drag_.Reset();

    GameObject* hit = HitObject(e.position);
    Handle<GameObject> hitHandle = hit;
    PointerEventData d{e.position, pressPos_, {}, wasDragging, hit};
    if (auto* c = down.Get(); c && !c->IsDestroyed()) {
        if (auto* up = dynamic_cast<IPointerUpHandler*>(c)) {
            up->OnPointerUp(d);
        }
    }
    if (wasDragging) {
        if (auto* c = drag.Get(); c && !c->IsDestroyed()) {
            dynamic_cast<IDragHandler*>(c)->OnEndDrag(d);
        }
    }
    if (auto* c = click.Get(); c && !c->IsDestroyed()) {
        // Looked up only now, through the handle, since the up and end-drag calls may have
        // destroyed the hit object.
        auto* over = dynamic_cast<Component*>(FindHandler<IPointerClickHandler>(hitHandle.Get()));
        if (over == c) {
            d.hitObject = hitHandle.Get();
            dynamic_cast<IPointerClickHandler*>(c)->OnPointerClick(d);
        }
    }
}

}  // namespace bh
