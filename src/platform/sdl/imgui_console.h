// The debug console window on the desktop: Dear ImGui over SDL2 and OpenGL 3, drawing the
// option groups and panels of platform/debug_console.h after the game's frame. While the console is
// visible it takes the mouse and keyboard events ImGui wants, so clicks on it do not reach the
// game.
#pragma once

#include "platform/debug_console.h"

struct SDL_Window;
union SDL_Event;

namespace bh {

class ImGuiConsole {
  public:
    ImGuiConsole() = default;
    ~ImGuiConsole();
    ImGuiConsole(const ImGuiConsole&) = delete;
    ImGuiConsole& operator=(const ImGuiConsole&) = delete;

    // Needs the window's GL context current. Returns false when ImGui cannot start.
    bool Init(SDL_Window* window, void* glContext, DebugConsole& console);
    // F1 toggles the console; returns true when the event must not reach the game.
    bool ProcessEvent(const SDL_Event& event);
    // Draws the console when it is visible (after the game's frame, before the swap).
    void Draw();

  private:
    void DrawOptions();

    DebugConsole* console_ = nullptr;
    bool started_ = false;
};

}  // namespace bh
