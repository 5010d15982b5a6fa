// EventSystem: routes the pointer to the UI, and the back key to whoever listens.
//
// Owns: the press and drag in progress and the selected element (weak handles: a target
// destroyed mid-gesture is simply dropped).
// Rules:
//  - Pointer down hits the topmost raycast target under the pointer (Canvas draw order; canvas
//    groups that do not block raycasts let hits through; RectMask2D clips). Each kind of event
//    goes to the nearest component from the hit object up the hierarchy that handles it, within
//    the hit canvas: down to an IPointerDownHandler, the later click to an IPointerClickHandler,
//    drags to an IDragHandler.
//  - Pointer up goes to the component that got the down. A click follows on pointer up when the
//    pointer is over the same click handler it pressed and no drag started in between.
//  - A drag starts once the pointer has moved dragThreshold screen pixels (scaled with the dpi,
//    10 at 160 dpi) from the press; it goes to the drag handler found at the press.
//  - A press selects the nearest ISelectHandler up from the hit (or nothing), which deselects
//    the previous one.
//  - The back key ("Escape") raises onBack. Only one event system should be active.
//  - Everything hit is laid out first, so a press in the first frame meets the current layout.
#pragma once

#include "platform/event.h"
#include "platform/input.h"
#include "platform/scene.h"

namespace bh {

class Canvas;

struct PointerEventData {
    Vector2 position;       // screen pixels
    Vector2 pressPosition;  // where the pointer went down
    Vector2 delta;          // since the last event
    bool dragging = false;
    GameObject* hitObject = nullptr;  // under the pointer (may be null), valid during the call
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) {}
    virtual void OnDrag(const PointerEventData& e) = 0;
    virtual void OnEndDrag(const PointerEventData& e) {}
};
class ISelectHandler {
  public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
};

class EventSystem : public Component {
  public:
    void OnEnable() override;
    void OnDisable() override;

    // Handles one pointer event (the input subscription calls it; tests may too).
    void ProcessPointer(const PointerEvent& e);
    // Pointer down and up at one screen position.
    void Tap(Vector2 screen);

    GameObject* CurrentSelected() const { return selected_.Get(); }
    void SetSelected(GameObject* object);
    float DragThreshold() const;

    // The nearest enabled component from `object` up to its canvas that implements T.
    template <class T>
    static T* FindHandler(GameObject* object);

    Event<> onBack;

  private:
    void Down(const PointerEvent& e);
    void Move(const PointerEvent& e);
    void Up(const PointerEvent& e);
    static Component* FindHandlerComponent(GameObject* object, bool (*matches)(Component&));
    GameObject* HitObject(Vector2 screen);

    ScopedConnection pointerConn_;
    ScopedConnection keyConn_;
    Handle<Component> down_;
    Handle<Component> click_;
    Handle<Component> drag_;
    Handle<GameObject> selected_;
    bool pressed_ = false;
    bool dragging_ = false;
    Vector2 pressPos_;
    Vector2 lastPos_;
};

template <class T>
T* EventSystem::FindHandler(GameObject* object) {
    Component* c = FindHandlerComponent(
        object, [](Component& comp) { return dynamic_cast<T*>(&comp) != nullptr; });
    return c ? dynamic_cast<T*>(c) : nullptr;
}

}  // namespace bh
