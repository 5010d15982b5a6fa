/*
 * Runs the game in a window: it reads the script, claims the data folder, opens window, renderer
 * and sound, then loops until something asks to quit. Each turn pumps window events, feeds the due
 * script actions, advances the game by the measured time, draws the console, saves screenshots and
 * presents. Quit requests from the window, a signal, the game or the script meet in one test, so
 * they share one shutdown. The locals refer to one another and are destroyed in reverse order of
 * declaration, so moving one changes the teardown.
 */
#include "app/desktop_runner.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>

#include <SDL.h>

#include "app/game_app.h"
#include "platform/headless/script.h"
#include "platform/log.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/imgui_console.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_window.h"
#include "platform/ui_canvas.h"

namespace bh {

namespace {

// The handler does nothing but set this flag, as little else is allowed inside a signal handler;
// the loop reads it once per turn and does the saving.
volatile std::sig_atomic_t gTerminate = 0;
void OnTerminate(int) {
    gTerminate = 1;
}

// Takes its own copy because it sorts. For an even count the median is the upper of the two middle
// values: with 4 frames it is the third smallest.
void ReportFrameTimes(std::vector<double> ms) {
    if (ms.empty()) {
        std::printf("frame-times: n=0\n");
        return;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("frame-times: n=%zu min=%.2f median=%.2f max=%.2f ms\n", ms.size(), ms.front(),
                ms[ms.size() / 2], ms.back());
    std::fflush(stdout);
}

}  // namespace

// Returns 2 for a script that cannot be used, 1 for a failed start, an expired wait or a failed
// screenshot, and otherwise the app's exit status.
int RunDesktop(const AppOptions& options) {
    std::vector<ScriptAction> script;
    if (!options.desktopScript.empty()) {
        ScriptParseResult parsed = ReadScriptFile(options.desktopScript);
        if (!parsed.error.empty()) {
            std::fprintf(stderr, "bottlehop: %s\n", parsed.error.c_str());
            return 2;
        }
        script = std::move(parsed.actions);
    }

    // A second game on the same data folder is refused before its window opens.
    std::string claimError;
    // Success is judged by the error text and not by the pointer, because a null lock with no
    // error is a valid answer.
    std::unique_ptr<DataFolderLock> folder = ClaimDataFolder(options, claimError);
    if (!claimError.empty()) {
        std::fprintf(stderr, "bottlehop: %s\n", claimError.c_str());
        return 1;
    }

    SdlWindow window;
    if (std::string error = window.Open("Bottle Hop", 540, 960); !error.empty()) {
        std::fprintf(stderr, "bottlehop: %s\n", error.c_str());
        return 1;
    }
    GlRenderer renderer;
    if (std::string error = renderer.Init(); !error.empty()) {
        std::fprintf(stderr, "bottlehop: %s\n", error.c_str());
        return 1;
    }
    // No sound device is no reason to stop: the game then plays silently.
    std::unique_ptr<IAudioBackend> audio;
    {
        auto sdlAudio = std::make_unique<SdlAudioBackend>();
        if (std::string error = sdlAudio->Open(); !error.empty()) {
            std::fprintf(stderr, "bottlehop: %s; playing without sound\n", error.c_str());
        } else {
            // On failure `audio` stays null, and Init then uses its silent backend.
            audio = std::move(sdlAudio);
        }
    }
    // SIGTERM is a close: the game loses focus (and saves), then quits.
    std::signal(SIGTERM, OnTerminate);
    std::signal(SIGINT, OnTerminate);

    GameApp app(options, CreateSystemClock());
    // Has to come before Init, which would otherwise try to claim the same folder a second time.
    app.AdoptDataFolderLock(std::move(folder));
    if (std::string error = app.Init(std::move(audio)); !error.empty()) {
        std::fprintf(stderr, "bottlehop: %s\n", error.c_str());
        return 1;
    }
    // The debug options exist only after Init, so these lines cannot be checked when the script is
    // read. The app is already running by now, hence the Shutdown on failure.
    if (std::string error = app.CheckDebugActions(script, options.desktopScript); !error.empty()) {
        std::fprintf(stderr, "bottlehop: %s\n", error.c_str());
        app.Shutdown("script-error");
        return 2;
    }
    Engine& engine = app.GetEngine();
    // The game's portrait area of the window, in drawable pixels (high-density displays have
    // more pixels than window units).
    auto applyScreen = [&] {
        // On a display with two pixels per unit, a 540 x 960 area gives scale 2 and a viewport of
        // 1080 x 1920, and an offset of 100 units becomes 200 pixels. A height of zero falls back
        // to scale 1, and the width is kept at 1 or more.
        ScreenInfo screen = window.Screen();
        int dw = 0, dh = 0;
        window.DrawableSize(dw, dh);
        const float scale = screen.height > 0 ? float(dh) / float(screen.height) : 1.0f;
        const int areaW = std::max(1, int(std::lround(float(screen.width) * scale)));
        const int areaX = int(std::lround(float(window.AreaOffsetX()) * scale));
        engine.GetInput().SetScreen(screen);
        renderer.SetWindow(dw, dh, areaX, 0);
        renderer.SetViewport(areaW, dh, screen.width, screen.height);
    };
    applyScreen();
    engine.SetRenderer(&renderer);
    // The UI's canvases, drawn over the 3D scene.
    SceneUi sceneUi(engine.GetScene());
    renderer.SetUiSource(&sceneUi);

    ImGuiConsole console;
    if (!console.Init(window.Handle(), window.GlContext(), app.Console())) {
        // Not fatal: the game goes on without a working console.
        std::fprintf(stderr, "bottlehop: the debug console cannot start\n");
    }
    window.SetEventFilter([&console](const SDL_Event& e) { return console.ProcessEvent(e); });

    std::vector<double> frameTimes;
    int exitCode = 0;
    // Script time in microseconds of real time since the loop started.
    ScriptCursor cursor(std::move(script),
                        [](const ScriptAction& a) { return uint64_t(std::llround(a.at * 1e6)); });
    // In microseconds like the cursor's times, so that the two can be compared directly.
    const auto waitLimit = uint64_t(kScriptWaitLimitSeconds * 1e6);
    std::string quitReason = "window-closed";
    const double frequency = double(SDL_GetPerformanceFrequency());
    const uint64_t started = SDL_GetPerformanceCounter();
    uint64_t last = started;
    while (true) {
        SdlWindow::PumpResult pumped = window.Pump(engine.GetInput());
        if (pumped.resized) {
            applyScreen();
        }
        if (pumped.focusChanged) {
            engine.SetApplicationFocus(pumped.hasFocus);
        }
        // Scripted input at real time since the loop started.
        const auto elapsed =
            uint64_t(double(SDL_GetPerformanceCounter() - started) / frequency * 1e6);
        std::vector<std::string> shots;
        bool scriptQuit = false;
        // A pending wait is settled before further actions are fetched, so actions behind it can
        // still run in this same turn. An expired wait skips them and takes the normal quit path
        // with exit code 1.
        if (const ScriptAction* w = cursor.Waiting()) {
            if (app.ScriptWaitMet(*w)) {
                cursor.Resume(elapsed);
            } else if (cursor.WaitedFor(elapsed) >= waitLimit) {
                std::fprintf(stderr,
                             "bottlehop: script line %d: still waiting for '%s' after %g s\n",
                             w->line, w->text.c_str(), kScriptWaitLimitSeconds);
                exitCode = 1;
                scriptQuit = true;
            }
        }
        // Runs everything due by now in script order; a quit ends the loop, so actions behind it
        // are not run.
        while (!scriptQuit) {
            const ScriptAction* a = cursor.Next(elapsed);
            if (!a) {
                break;
            }
            switch (a->kind) {
                case ScriptAction::Kind::Clock:
                    Log::Warning("script line {}: the desktop runs on the system clock", a->line);
                    break;
                case ScriptAction::Kind::Shot:
                    // Only collected here: the picture is saved after this turn's frame is drawn,
                    // and so shows the effect of input fed in the same turn.
                    shots.push_back(a->text);
                    break;
                case ScriptAction::Kind::Quit:
                    scriptQuit = true;
                    break;
                case ScriptAction::Kind::Wait:
                    // Must precede the test, because it stores the event count that an event wait
                    // is compared with. A screen or object that is already there lets the script
                    // go on at once.
                    app.BeginScriptWait(*a);
                    if (app.ScriptWaitMet(*a)) {
                        cursor.Resume(elapsed);
                    }
                    break;
                default:
                    app.RunInputAction(*a);
                    break;
            }
        }
        const bool quitting =
            pumped.closeRequested || gTerminate || engine.QuitRequested() || scriptQuit;
        if (quitting) {
            // Several causes can hold at once and the first in this order is logged: a script quit
            // during a signal is reported as "script".
            quitReason = scriptQuit               ? "script"
                         : gTerminate             ? "signal"
                         : engine.QuitRequested() ? "game"
                                                  : "window-closed";
            // A slow frame can bring a shot and the quit after it due at once: draw the
            // frame and keep the shot before leaving.
            if (shots.empty()) {
                break;
            }
        }
        uint64_t now = SDL_GetPerformanceCounter();
        // Measured from the start of the previous frame, so it includes that frame's work,
        // presenting and sleep.
        double dt = double(now - last) / frequency;
        last = now;
        app.Frame(dt);
        if (options.frameTimes) {
            // Finish lies inside the measured span, while the console, screenshots, presenting and
            // sleep lie outside it.
            renderer.Finish();
            frameTimes.push_back(double(SDL_GetPerformanceCounter() - now) / frequency * 1000.0);
        }
        // The console is part of the picture a screenshot keeps.
        console.Draw();
        for (const std::string& shot : shots) {
            if (std::string error = renderer.SaveScreenshot(shot); !error.empty()) {
                std::fprintf(stderr, "bottlehop: %s\n", error.c_str());
                // A failed screenshot does not stop the run but shows in the exit code.
                exitCode = 1;
            } else {
                std::printf("screenshot: %s\n", shot.c_str());
                std::fflush(stdout);
                app.Events().Write("shot", {{"file", shot}});
            }
        }
        window.Present();
        if (quitting) {
            break;
        }
        // Sleep off the rest of 1/60 s when the display does not pace the frames.
        double spent = double(SDL_GetPerformanceCounter() - now) / frequency;
        if (spent < 1.0 / 60.0) {
            // The cast drops the fraction: after 5 ms of work, 11.67 ms remain and the delay asked
            // for is 11 ms.
            SDL_Delay(Uint32((1.0 / 60.0 - spent) * 1000.0));
        }
    }
    app.Shutdown(quitReason);
    if (options.frameTimes) {
        ReportFrameTimes(std::move(frameTimes));
    }
    // `sceneUi` is destroyed before the renderer, and the renderer outlives the app, so both links
    // are cut while both ends still exist.
    renderer.SetUiSource(nullptr);
    engine.SetRenderer(nullptr);
    // An error from the loop takes precedence over the app's own status, such as progress not
    // kept.
    return exitCode != 0 ? exitCode : app.ExitStatus();
}

}  // namespace bh
