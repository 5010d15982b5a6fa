#include "app/desktop_runner.h"

#include <csignal>
#include <cstdio>

#include <SDL.h>

#include "app/game_app.h"
#include "platform/sdl/sdl_window.h"

namespace bh {

namespace {

volatile std::sig_atomic_t gTerminate = 0;
void OnTerminate(int) {
    gTerminate = 1;
}

}  // namespace

int RunDesktop(const AppOptions& options) {
    SdlWindow window;
    if (std::string error = window.Open("Bottle Hop", 540, 960); !error.empty()) {
        std::fprintf(stderr, "bottlehop: %s\n", error.c_str());
        return 1;
    }
    // SIGTERM is a close: the game loses focus (and saves), then quits.
    std::signal(SIGTERM, OnTerminate);
    std::signal(SIGINT, OnTerminate);

    GameApp app(options, CreateSystemClock());
    if (std::string error = app.Init(); !error.empty()) {
        std::fprintf(stderr, "bottlehop: %s\n", error.c_str());
        return 1;
    }
    Engine& engine = app.GetEngine();
    engine.GetInput().SetScreen(window.Screen());

    uint64_t last = SDL_GetPerformanceCounter();
    const double frequency = double(SDL_GetPerformanceFrequency());
    while (true) {
        SdlWindow::PumpResult pumped = window.Pump(engine.GetInput());
        if (pumped.focusChanged) {
            engine.SetApplicationFocus(pumped.hasFocus);
        }
        if (pumped.closeRequested || gTerminate || engine.QuitRequested()) {
            break;
        }
        uint64_t now = SDL_GetPerformanceCounter();
        double dt = double(now - last) / frequency;
        last = now;
        app.Frame(dt);
        window.Present();
        // Until the renderer paces frames with the display, sleep off the rest of 1/60 s.
        double spent = double(SDL_GetPerformanceCounter() - now) / frequency;
        if (spent < 1.0 / 60.0) {
            SDL_Delay(Uint32((1.0 / 60.0 - spent) * 1000.0));
        }
    }
    app.Shutdown(gTerminate ? "signal" : "window-closed");
    return 0;
}

}  // namespace bh
