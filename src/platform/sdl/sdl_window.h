// The desktop window (SDL2): a resizable portrait window with an OpenGL 3.3 core context, its
// events turned into the engine's input, focus and quit requests. The mouse is the single touch
// pointer; Escape is the phone's back button; the screen saver is off while the game runs.
// An event filter (the debug console) sees every event first and may keep it from the game.
// The game is portrait: in a window wider than kPortraitAspect (a landscape or square one) it
// sees a centred area of that aspect and the full height (Screen() is that area, pointer
// positions are relative to it, and presses outside it are dropped); a narrower window is used
// whole.
#pragma once

#include <functional>
#include <string>

#include "platform/input.h"

struct SDL_Window;
union SDL_Event;

namespace bh {

class SdlWindow {
  public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Opens the window and makes its GL context current. Returns an error message, empty on
    // success.
    std::string Open(const char* title, int width, int height);

    struct PumpResult {
        bool closeRequested = false;
        bool focusChanged = false;
        bool hasFocus = true;
        bool resized = false;
    };
    // Moves pending window events into input; reports a close request, focus changes and
    // resizes.
    PumpResult Pump(Input& input);
    // Returns true when the event must not reach the game.
    void SetEventFilter(std::function<bool(const SDL_Event&)> filter) {
        filter_ = std::move(filter);
    }
    // Shows the frame just drawn.
    void Present();

    // Width over height of the widest picture the game is drawn in.
    static constexpr float kPortraitAspect = 9.0f / 16.0f;

    // The game's area, in window units.
    ScreenInfo Screen() const;
    // The whole drawable in pixels.
    void DrawableSize(int& width, int& height) const;
    // Where the game's area starts from the window's left edge, in window units.
    int AreaOffsetX() const;
    SDL_Window* Handle() const { return window_; }
    void* GlContext() const { return context_; }

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool sdlStarted_ = false;
    std::function<bool(const SDL_Event&)> filter_;
};

}  // namespace bh
