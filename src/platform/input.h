// Input as the game sees it: one pointer (the phone's single touch; the mouse on the desktop),
// the back key and a few development keys. Backends (SDL, headless scripts) queue events; the
// engine delivers them at the start of the frame, before anything else runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/event.h"
#include "platform/math.h"

namespace bh {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    Vector2 position;  // screen pixels, origin bottom-left
};

struct KeyEvent {
    std::string key;  // "Escape" (the back button), "F1", letters and digits by name
    bool down = true;
};

// Text typed on the keyboard (SDL text input on the desktop), UTF-8.
struct TextInputEvent {
    std::string text;
};

struct ScreenInfo {
    int width = 540;
    int height = 960;
    float dpi = 160;
    // Safe area in screen pixels, origin bottom-left.
    float safeX = 0, safeY = 0, safeWidth = 540, safeHeight = 960;
};

class Input {
  public:
    // Called by backends, from the main thread.
    void QueuePointer(const PointerEvent& e) {
        Pending& p = pending_.emplace_back();
        p.pointer = true;
        p.p = e;
    }
    void QueueKey(const KeyEvent& e) { pending_.emplace_back().k = e; }
    void QueueText(const TextInputEvent& e) {
        Pending& p = pending_.emplace_back();
        p.text = true;
        p.t = e;
    }
    void SetScreen(const ScreenInfo& s) { screen_ = s; }

    // Called by the engine at the start of a frame: delivers queued events in order.
    void DeliverQueued();

    const ScreenInfo& Screen() const { return screen_; }
    Vector2 PointerPosition() const { return pointer_; }
    bool PointerHeld() const { return held_; }
    // True during the frame in which the key went down (development shortcuts).
    bool GetKeyDown(std::string_view key) const;

    Event<const PointerEvent&> OnPointer;
    Event<const KeyEvent&> OnKey;
    Event<const TextInputEvent&> OnText;

    // Set by a focused text field; the window starts or stops the platform's text input (and the
    // on-screen keyboard on a phone) when this changes.
    void SetTextInputActive(bool active) { textInputActive_ = active; }
    bool TextInputActive() const { return textInputActive_; }

  private:
    struct Pending {
        bool pointer = false;
        PointerEvent p;
        KeyEvent k;
        bool text = false;
        TextInputEvent t;
    };
    std::vector<Pending> pending_;
    std::vector<std::string> keysDownThisFrame_;
    ScreenInfo screen_;
    Vector2 pointer_;
    bool held_ = false;
    bool textInputActive_ = false;
};

}  // namespace bh
