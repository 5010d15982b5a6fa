// The desktop window (SDL2): a portrait window, its events turned into the engine's input, focus
// and quit requests. The mouse is the single touch pointer; Escape is the phone's back button.
#pragma once

#include <string>

#include "platform/input.h"

struct SDL_Window;

namespace bh {

class SdlWindow {
  public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Returns an error message, empty on success.
    std::string Open(const char* title, int width, int height);

    struct PumpResult {
        bool closeRequested = false;
        bool focusChanged = false;
        bool hasFocus = true;
    };
    // Moves pending window events into input; reports a close request and focus changes.
    PumpResult Pump(Input& input);
    // Until the renderer draws the scene: clears the window to the background colour.
    void Present();

    ScreenInfo Screen() const;

  private:
    SDL_Window* window_ = nullptr;
    bool sdlStarted_ = false;
};

}  // namespace bh
