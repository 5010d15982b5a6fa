// ScrollRect: a viewport that scrolls its content up and down with drags (a finger, or the mouse
// on the desktop) and glides on for a moment after a flick.
//
// Owns: nothing but its scroll state; the content is a child the layout gives it.
// Rules:
//  - The content hangs from the viewport's top edge (pivot at its top); the scroll position is
//    how far it is moved up, in canvas units, from 0 (its top at the viewport's top) to the
//    content's height minus the viewport's (0 when the content fits). It never leaves that range.
//  - A drag that starts on the viewport or on anything inside it that does not take drags itself
//    (buttons do not) moves the content with the pointer; a press that turns into a drag clicks
//    nothing. On release the content keeps the speed it had in the last frames and slows down
//    (it keeps decelerationRate of its speed per second) until it stops or meets an end; a new
//    press stops it.
//  - The clipping of what lies outside the viewport is the RectMask2D the layout adds with it.
//  - Main thread only.
#pragma once

#include "platform/scene.h"
#include "platform/ui_event_system.h"

namespace bh {

class RectTransform;

class ScrollRect : public Component, public IDragHandler, public IPointerDownHandler {
  public:
    Handle<RectTransform> content;
    float decelerationRate = 0.135f;

    void Update() override;

    float ScrollPosition() const { return position_; }
    void SetScrollPosition(float position);
    // The content's height beyond the viewport's, at least 0.
    float ScrollSize() const;
    // Dragged or gliding.
    bool IsMoving() const { return dragging_ || velocity_ != 0; }
    float Velocity() const { return velocity_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

  private:
    void Apply();

    float position_ = 0;
    float velocity_ = 0;      // canvas units per second
    float lastPosition_ = 0;  // at the previous frame of a drag
    bool dragging_ = false;
};

}  // namespace bh
