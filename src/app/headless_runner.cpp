/*
 * Runs the game frame by frame on a simulated clock. Setup goes script, start time, app, and a
 * failure there returns 2 before a frame has run. Each turn of the loop checks the frame limit, a
 * pending script wait, the actions due and a quit, in that order, and only then simulates the
 * frame and advances the clock. A wait that runs out returns 1; the other ways out of the loop
 * return the app's own exit status.
 */
#include "app/headless_runner.h"

#include <cstdio>

#include "app/game_app.h"
#include "platform/headless/script.h"
#include "platform/log.h"

namespace bh {

namespace {

constexpr const char* kDefaultHeadlessClock = "2026-06-01T12:00:00";

}  // namespace

int RunHeadless(const AppOptions& options) {
    std::vector<ScriptAction> script;
    if (!options.scriptPath.empty()) {
        ScriptParseResult parsed = ReadScriptFile(options.scriptPath);
        if (!parsed.error.empty()) {
            std::fprintf(stderr, "bottlehop: %s\n", parsed.error.c_str());
            return 2;
        }
        script = std::move(parsed.actions);
    }

    LocalTime start{};
    const std::string& startText = options.clock.empty() ? kDefaultHeadlessClock : options.clock;
    if (!ParseLocalIso(startText, start)) {
        std::fprintf(stderr, "bottlehop: --clock needs a local time like %s\n",
                     kDefaultHeadlessClock);
        return 2;
    }
    auto clock = std::make_unique<TestClock>(UtcTime{}, CreateSystemClock()->TimeZoneName());
    clock->SetLocal(start);
    // Taken before the move into the app, so that scripted clock actions and the step after each
    // frame can still change the clock the app now owns.
    TestClock& deviceClock = *clock;

    GameApp app(options, std::move(clock));
    if (std::string error = app.Init(); !error.empty()) {
        std::fprintf(stderr, "bottlehop: %s\n", error.c_str());
        return 2;
    }
    if (std::string error = app.CheckDebugActions(script, options.scriptPath); !error.empty()) {
        std::fprintf(stderr, "bottlehop: %s\n", error.c_str());
        app.Shutdown("script-error");
        return 2;
    }

    Engine& engine = app.GetEngine();
    const double frameTime = engine.Options().fixedDeltaTime;
    // Rounded to whole microseconds: a 1/60 s frame becomes 16667, so 60 frames move the clock by
    // 1.00002 s.
    const auto frameMicros =
        std::chrono::microseconds(static_cast<int64_t>(std::llround(frameTime * 1'000'000.0)));
    std::optional<uint64_t> frameLimit = options.frames;
    if (options.seconds) {
        uint64_t bySeconds = FrameForTime(*options.seconds, frameTime);
        // With both limits given the smaller wins; with neither, the loop runs until a quit or a
        // failed wait.
        frameLimit = frameLimit ? std::min(*frameLimit, bySeconds) : bySeconds;
    }

    ScriptCursor cursor(std::move(script), [frameTime](const ScriptAction& a) {
        return FrameForTime(a.at, frameTime);
    });
    const auto waitLimit = FrameForTime(kScriptWaitLimitSeconds, frameTime);
    for (uint64_t frame = 0;; ++frame) {
        // Tested before the frame runs, so a limit of 3 simulates frames 0, 1 and 2, and actions
        // due at frame 3 are not reached.
        if (frameLimit && frame >= *frameLimit) {
            app.Events().Write("frame-limit", {{"frames", frame}});
            app.Shutdown("frame-limit");
            return app.ExitStatus();
        }
        if (const ScriptAction* w = cursor.Waiting()) {
            // The condition is tested before the time limit, so a wait met on its last allowed
            // frame still passes.
            if (app.ScriptWaitMet(*w)) {
                cursor.Resume(frame);
            } else if (cursor.WaitedFor(frame) >= waitLimit) {
                Log::Error("script line {}: still waiting for '{}' after {} s", w->line, w->text,
                           kScriptWaitLimitSeconds);
                app.Shutdown("script-wait");
                return 1;
            }
        }
        bool quit = false;
        while (const ScriptAction* a = cursor.Next(frame)) {
            switch (a->kind) {
                case ScriptAction::Kind::Clock:
                    deviceClock.SetLocal(a->clock);
                    break;
                case ScriptAction::Kind::Shot:
                    Log::Warning("script line {}: no screenshot without a window", a->line);
                    break;
                case ScriptAction::Kind::Quit:
                    quit = true;
                    break;
                case ScriptAction::Kind::Wait:
                    app.BeginScriptWait(*a);
                    // Tested in the frame the wait begins, so a condition that already holds does
                    // not keep the script waiting for the next frame's check.
                    if (app.ScriptWaitMet(*a)) {
                        cursor.Resume(frame);
                    }
                    break;
                default:
                    app.RunInputAction(*a);
                    break;
            }
            if (quit) {
                break;
            }
        }
        if (quit || engine.QuitRequested()) {
            app.Shutdown(quit ? "script" : "game");
            return app.ExitStatus();
        }
        app.Frame(frameTime);
        deviceClock.Advance(frameMicros);
    }
}

}  // namespace bh
