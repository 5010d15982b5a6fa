// Command-line options of the bottlehop binary.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace bh {

struct AppOptions {
    bool headless = false;
    std::optional<uint64_t> frames;  // headless: stop after this many frames
    std::optional<double> seconds;   // headless: stop after this much game time
    uint64_t seed = 1;
    std::string dataDir;     // empty: desktop uses the XDG data directory, headless keeps nothing
    std::string scriptPath;  // headless input script
    std::string eventsPath;  // event log file, "-" for standard output
    std::string clock;       // headless start time (ISO local); default 2026-06-01T12:00:00
    bool verbose = false;    // the engine's log in any build
    std::string desktopScript;  // desktop: timed taps, keys and screenshots
    bool frameTimes = false;    // desktop: report min/median/max frame times at exit
    bool autoplay = false;      // headless: the bot plays

    // Stand-ins of the outside services (override <data-dir>/services.json).
    bool offline = false;         // network unreachable
    std::string locale;           // device locale like "pt-BR" (default: $LANG)
    std::string consentScenario;  // must-collect, need-not-collect, error, never-ready, layer-error
    std::string identityAnswer;   // success, error, error-null, empty, never
    std::string fetchResult;      // success, error, cancelled, stale
    std::optional<int> openNotification;  // the game starts as if this notification was tapped
};

// Returns an empty string on success, else a message for the user.
std::string ParseAppOptions(int argc, char** argv, AppOptions& out);
const char* AppUsage();
// Every option, one line each, with the exit statuses (--help).
const char* AppHelp();

// $XDG_DATA_HOME/bottlehop, else ~/.local/share/bottlehop.
std::string DefaultDataDir();

}  // namespace bh
