// Scripted input for headless and desktop runs: a text file of timed actions, one per line.
//   <seconds> tap <x> <y>        pointer down and up at screen pixels (origin bottom-left)
//   <seconds> click <path>       a click on the UI element at that scene path
//   <seconds> key <name>         a key press ("Escape" is the back button)
//   <seconds> clock <ISO local>  sets the device clock ("2026-03-29T01:59:00")
//   <seconds> shot <file>        saves the frame as a PNG (desktop front end only)
//   <seconds> quit               ends the run (a focus loss, then quit)
//   <seconds> debug <option> [v] uses a debug-console option: runs an action, sets a value
//                                (true/false, a whole number or a number) or, without one, reads
//                                it; the runner refuses an unknown option or a bad value with
//                                file:line before the run starts
//   <seconds> wait <condition>   holds the script until the condition holds:
//       wait screen <EScreenType name>   that window is shown
//       wait object <path>               an active object is at that scene path
//       wait event <type>                an event of that type is logged after the wait began
//       wait tap-gate                    taps during play count (the consent flow has ended)
// Times are seconds from 0 to kMaxScriptSeconds; tap positions finite numbers of pixels (NaN,
// infinity and larger values are refused with file:line). Blank lines and lines starting with
// '#' are ignored. An action runs in the first frame whose start time is at or after its time;
// actions of one frame run in file order. The script's clock stands still while it waits: an
// action's time counts the script time, so "2 wait tap-gate" followed by "2.5 tap 270 480" taps
// half a second after the gate opened. A wait that is still unmet after kScriptWaitLimitSeconds
// of run time ends the run as failed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/math.h"

namespace bh {

struct ScriptAction {
    enum class Kind { Tap, Click, Key, Clock, Shot, Quit, Wait, Debug };
    enum class WaitFor { Screen, Object, Event, TapGate };
    double at = 0;
    Kind kind = Kind::Quit;
    Vector2 position;   // Tap
    std::string text;   // Click: path; Key: key name; Shot: file; Wait: screen, path or type;
                        // Debug: the option's name
    std::string value;  // Debug: the value to set (empty: none)
    WaitFor waitFor = WaitFor::TapGate;  // Wait
    LocalTime clock{};                   // Clock
    int line = 0;                        // 1-based line in the file
};

// How long a wait may hold a run, in seconds of run time.
inline constexpr double kScriptWaitLimitSeconds = 120.0;

struct ScriptParseResult {
    std::vector<ScriptAction> actions;  // sorted by time, stable
    std::string error;                  // empty on success; names the line
};

ScriptParseResult ParseScript(const std::string& text, const std::string& fileName);

// Reads and parses the script file at `path`; an unreadable file is an error that names it.
ScriptParseResult ReadScriptFile(const std::string& path);

// A script's place in a run. Time is counted in ticks of the runner's choosing (frames headless,
// microseconds on the desktop); `due` gives the tick at which an action falls due while nothing
// waited. A wait is handed out once when due and then holds every later action until Resume;
// the ticks spent waiting push every later action back by as much.
class ScriptCursor {
  public:
    using DueTick = std::function<uint64_t(const ScriptAction&)>;
    ScriptCursor(std::vector<ScriptAction> actions, DueTick due)
        : actions_(std::move(actions)), due_(std::move(due)) {}

    // The next action due at `now`, or null while a wait holds or nothing is due yet.
    const ScriptAction* Next(uint64_t now);
    // The wait that holds the script (null when none).
    const ScriptAction* Waiting() const { return waiting_; }
    // Ticks the current wait has lasted.
    uint64_t WaitedFor(uint64_t now) const { return waiting_ ? now - waitStart_ : 0; }
    // The current wait's condition holds at `now`: later actions go on.
    void Resume(uint64_t now);

  private:
    std::vector<ScriptAction> actions_;
    DueTick due_;
    size_t next_ = 0;
    uint64_t offset_ = 0;
    const ScriptAction* waiting_ = nullptr;
    uint64_t waitStart_ = 0;
};

// The longest time a script or a run limit may name (about three years). Script times and
// --seconds outside 0..kMaxScriptSeconds, NaN or infinity are refused where they are read.
inline constexpr double kMaxScriptSeconds = 1e8;
inline bool IsScriptTime(double seconds) {
    return seconds >= 0 && seconds <= kMaxScriptSeconds;  // false for NaN
}

// The frame (0-based) in which an action at `seconds` runs, at a fixed frame time. Times outside
// 0..kMaxScriptSeconds are clamped into it, so the conversion is always defined.
inline uint64_t FrameForTime(double seconds, double frameTime) {
    if (!(seconds > 0)) {
        return 0;
    }
    seconds = seconds < kMaxScriptSeconds ? seconds : kMaxScriptSeconds;
    double f = seconds / frameTime;
    auto whole = uint64_t(f);
    // 0.5 s at 1/60 s is frame 30 even when the division lands a hair below 30.
    return (f - double(whole) > 1e-6) ? whole + 1 : whole;
}

}  // namespace bh
