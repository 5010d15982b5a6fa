/*
 * Opens an SDL window with an OpenGL context and turns its events into engine input. Open has to
 * succeed before Pump and Present are used; Pump then drains the event queue, offering each event
 * to the filter before translating it. Screen and AreaOffsetX derive the centred portrait area
 * from the current window size, and Pump uses both to map window positions into that area. A
 * failed Open leaves whatever it did create to the destructor.
 */
#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace bh {

namespace {

// Both Escape and the Android back key give "Escape", so the game handles one name. Other keys use
// SDL's own names.
std::string KeyName(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return "Escape";
        case SDLK_F1:
            return "F1";
        default: {
            const char* n = SDL_GetKeyName(key);
            return n ? n : "";
        }
    }
}

}  // namespace

// Releases in reverse order of creation. Each step is guarded because Open can fail after any of
// them.
SdlWindow::~SdlWindow() {
    if (context_) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    if (sdlStarted_) {
        SDL_Quit();
    }
}

std::string SdlWindow::Open(const char* title, int width, int height) {
    // One finger: touch events are not turned into extra pointers.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    // Under the hint above a finger arrives as mouse events, which Pump handles; this one keeps
    // the mouse from producing touch events as well.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Without a display SDL falls back to a video driver that draws nowhere, and the failure
    // shows later as a missing OpenGL; say what is missing instead.
    const char* noDisplay =
        "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); run with --headless to "
        "play without a window, or start it under a display server such as xvfb-run";
    // A variable that is set but empty counts as unset.
    const auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    // An explicit SDL_VIDEODRIVER skips this check and the one after SDL_Init, so a driver that
    // draws nowhere can still be chosen on purpose.
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
        return noDisplay;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return std::string("SDL could not start: ") + SDL_GetError();
    }
    sdlStarted_ = true;
    // The variables may be set while no display answers, so the driver SDL actually picked is
    // checked too.
    if (const char* driver = SDL_GetCurrentVideoDriver();
        !set("SDL_VIDEODRIVER") && driver &&
        (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy")) {
        return noDisplay;
    }
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Edges are smoothed with 4x multisampling; a display that cannot give it gets a window
    // without it.
    for (int samples : {4, 0}) {
        // Multisampling is part of the window's pixel format, so the second try needs a new window
        // and not just a new context.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        window_ =
            SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            continue;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            break;
        }
        SDL_DestroyWindow(window_);
        // Cleared so that neither the check after the loop nor the destructor sees a destroyed
        // window.
        window_ = nullptr;
    }
    if (!window_ || !context_) {
        return std::string("cannot open a window with an OpenGL 3.3 core context: ") +
               SDL_GetError();
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Frames are paced by the display where it can; the loop sleeps off the rest.
    SDL_GL_SetSwapInterval(1);
    // The screen stays awake while the game runs.
    SDL_DisableScreenSaver();
    return "";
}

namespace {

// The width of the portrait area of a window of that size.
int AreaWidth(int width, int height) {
    // Rounds to the nearest unit: a 1920x1080 window gives 1080 * 9 / 16 = 607.5, so 608. A
    // 400x1080 window keeps its 400. The lower bound of 1 keeps the width positive even for a
    // window of no height.
    const int widest = int(float(height) * SdlWindow::kPortraitAspect + 0.5f);
    return std::max(1, std::min(width, widest));
}

}  // namespace

int SdlWindow::AreaOffsetX() const {
    if (!window_) {
        return 0;
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // Half of the unused width: (1920 - 608) / 2 = 656, and 0 when the window is used whole.
    return (w - AreaWidth(w, h)) / 2;
}

ScreenInfo SdlWindow::Screen() const {
    ScreenInfo s;
    if (!window_) {
        return s;
    }
    SDL_GetWindowSize(window_, &s.width, &s.height);
    s.width = AreaWidth(s.width, s.height);
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    // If SDL cannot tell the density, dpi keeps the default of ScreenInfo.
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) {
        s.dpi = ddpi;
    }
    s.safeX = 0;
    s.safeY = 0;
    s.safeWidth = float(s.width);
    s.safeHeight = float(s.height);
    return s;
}

SdlWindow::PumpResult SdlWindow::Pump(Input& input) {
    PumpResult r;
    int height = 0;
    SDL_GetWindowSize(window_, nullptr, &height);
    int offsetX = AreaOffsetX();
    int areaWidth = Screen().width;
    // SDL counts y downwards from the top, the engine upwards from the bottom: in a window 1080
    // high, y = 0 becomes 1079 and y = 1079 becomes 0.
    auto toScreen = [&](int x, int y) {
        return Vector2{float(x - offsetX), float(height - 1 - y)};
    };
    auto inArea = [&](int x) { return x >= offsetX && x < offsetX + areaWidth; };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The filter runs for quit and window events too, but cannot hold them back; otherwise the
        // game could miss a close request, a focus change or a resize.
        if (filter_ && filter_(e) && e.type != SDL_QUIT && e.type != SDL_WINDOWEVENT) {
            continue;
        }
        switch (e.type) {
            case SDL_QUIT:
                r.closeRequested = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    r.focusChanged = true;
                    r.hasFocus = false;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    r.focusChanged = true;
                    r.hasFocus = true;
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // The cached geometry is refreshed at once, because events later in this same
                    // drain already refer to the new size.
                    input.SetScreen(Screen());
                    height = input.Screen().height;
                    offsetX = AreaOffsetX();
                    areaWidth = input.Screen().width;
                    r.resized = true;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && inArea(e.button.x)) {
                    input.QueuePointer({PointerPhase::Down, toScreen(e.button.x, e.button.y)});
                }
                break;
            case SDL_MOUSEBUTTONUP:
                // Unlike a press, a release counts outside the area too, so a drag that ends in
                // the side bars does not leave the pointer down.
                if (e.button.button == SDL_BUTTON_LEFT) {
                    input.QueuePointer({PointerPhase::Up, toScreen(e.button.x, e.button.y)});
                }
                break;
            case SDL_MOUSEMOTION:
                // Moves are not limited to the area either; left of it, x is negative.
                input.QueuePointer({PointerPhase::Move, toScreen(e.motion.x, e.motion.y)});
                break;
            case SDL_KEYDOWN:
                // Holding a key queues a single press, since the system's auto-repeat is dropped.
                if (!e.key.repeat) {
                    input.QueueKey({KeyName(e.key.keysym.sym), true});
                }
                break;
            case SDL_KEYUP:
                input.QueueKey({KeyName(e.key.keysym.sym), false});
                break;
            default:
                break;
        }
    }
    return r;
}

void SdlWindow::Present() {
    SDL_GL_SwapWindow(window_);
}

void SdlWindow::DrawableSize(int& width, int& height) const {
    // Without a window both sizes come back as 0.
    width = height = 0;
    if (window_) {
        SDL_GL_GetDrawableSize(window_, &width, &height);
    }
}

}  // namespace bh
