// Scripted input for headless and desktop runs: a text file of timed actions, one per line.
//   <seconds> tap <x> <y>        pointer down and up at screen pixels (origin bottom-left)
//   <seconds> click <path>       a click on the UI element at that scene path
//   <seconds> key <name>         a key press ("Escape" is the back button)
//   <seconds> clock <ISO local>  sets the device clock ("2026-03-29T01:59:00")
//   <seconds> shot <file>        saves the frame as a PNG (desktop front end only)
//   <seconds> quit               ends the run (a focus loss, then quit)
// Times are seconds from 0 to kMaxScriptSeconds; tap positions finite numbers of pixels (NaN,
// infinity and larger values are refused with file:line). Blank lines and lines starting with
// '#' are ignored. An action runs in the first frame whose
// start time is at or after its time; actions of one frame run in file order.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/math.h"

namespace bh {

struct ScriptAction {
    enum class Kind { Tap, Click, Key, Clock, Shot, Quit };
    double at = 0;
    Kind kind = Kind::Quit;
    Vector2 position;   // Tap
    std::string text;   // Click: path; Key: key name; Shot: file
    LocalTime clock{};  // Clock
    int line = 0;       // 1-based line in the file
};

struct ScriptParseResult {
    std::vector<ScriptAction> actions;  // sorted by time, stable
    std::string error;                  // empty on success; names the line
};

ScriptParseResult ParseScript(const std::string& text, const std::string& fileName);

// Reads and parses the script file at `path`; an unreadable file is an error that names it.
ScriptParseResult ReadScriptFile(const std::string& path);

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
