/*
 * Turns the command line into AppOptions and holds the usage and help texts. ParseAppOptions reads
 * the arguments once from left to right and stops at the first error; the checks that combine
 * several options come after the loop, so the order of the options does not matter to them. The
 * returned text carries the outcome: empty for success, "help" for a help request, otherwise an
 * error message. Fields set before an error keep their new values.
 */
#include "app/app_options.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/headless/script.h"

namespace bh {

namespace {

// Succeeds only when the whole text is a number that fits T: "12" passes, while "12x" and an empty
// text fail. from_chars takes no leading space or plus sign, and no minus sign for an unsigned T,
// so "-1" fails as a frame count.
template <class T>
bool ParseNumber(std::string_view s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

const char* AppUsage() {
    return "usage: bottlehop [--data-dir DIR] [--verbose] [--frame-times] [--desktop-script FILE]\n"
           "       bottlehop --headless [--frames N | --seconds S] [--seed N] [--data-dir DIR]\n"
           "                 [--script FILE] [--events FILE|-] [--clock YYYY-MM-DDTHH:MM:SS]\n"
           "                 [--autoplay]\n"
           "  outside services: [--offline] [--locale LL-CC] [--consent-scenario S]\n"
           "                    [--identity ANSWER] [--fetch-result RESULT]\n"
           "                    [--open-notification ID]\n"
           "  bottlehop --help describes every option\n";
}

// Adjacent literals join into one string, so a printed line ends only at a newline escape and may
// span two literals, as the --script entry does.
const char* AppHelp() {
    return "Bottle Hop: tap to kick the bottle, tap again in the air for a second kick; land it "
           "on\n"
           "the furniture, room after room. Without --headless it opens a portrait window.\n"
           "\n"
           "  --data-dir DIR          where the save lives (default $XDG_DATA_HOME/bottlehop)\n"
           "  --verbose               the engine's log lines (always on in debug builds)\n"
           "  --frame-times           window: print the frame times (min, median, max) at the end\n"
           "  --desktop-script FILE   window: timed input and screenshots (the actions of "
           "--script\n"
           "                          and 'shot FILE.png')\n"
           "  --headless              no window: fixed 1/60 s frames, one physics step each\n"
           "  --frames N              headless: stop after N frames\n"
           "  --seconds S             headless: stop after S seconds of game time\n"
           "  --seed N                headless: the seed of the run's randomness\n"
           "  --script FILE           headless: timed input, one action a line: tap X Y, click "
           "PATH,\n"
           "                          key NAME, clock TIME, wait CONDITION, quit\n"
           "  --events FILE|-         headless: one JSON line per observable event (- is stdout)\n"
           "  --clock TIME            headless: the device's local start time, "
           "YYYY-MM-DDTHH:MM:SS\n"
           "  --autoplay              headless: the bot plays, level after level\n"
           "  --offline               the outside services find no network\n"
           "  --locale LL-CC          the device's locale (ar-EG, th-TH, iw-IL, ...)\n"
           "  --consent-scenario S    consent platform: must-collect, need-not-collect, error,\n"
           "                          never-ready or layer-error\n"
           "  --identity ANSWER       identity provider: success, error, error-null, empty, never\n"
           "  --fetch-result RESULT   remote configuration: success, error, cancelled or stale\n"
           "  --open-notification ID  the game starts as if that shown notification was tapped\n"
           "  --help, -h              this text\n"
           "\n"
           "Exit status: 0 done, 1 the window or a script step failed, 2 a bad option or script,\n"
           "3 the data folder could not be written (the run's progress was not kept).\n";
}

// Options that are not given leave their fields in out as they were, and a repeated option
// overwrites the earlier value: "--seed 3 --seed 5" leaves 5.
std::string ParseAppOptions(int argc, char** argv, AppOptions& out) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it as an option. It returns false when the command line ends there. A leading dash
        // is accepted, which "--events -" depends on.
        auto value = [&](std::string_view& v) {
            if (i + 1 >= argc) {
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string_view v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--verbose") {
            out.verbose = true;
        } else if (a == "--frames") {
            // Parsed into a local because ParseNumber can write a number and still fail: "12x"
            // stores 12 before the leftover text is noticed. This way out.frames stays unset on an
            // error.
            uint64_t n = 0;
            if (!value(v) || !ParseNumber(v, n)) {
                return "--frames needs a whole number of frames";
            }
            out.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            // ParseNumber puts no limit on a double, and both "-5" and "inf" parse, so the range
            // is left to IsScriptTime.
            if (!value(v) || !ParseNumber(v, s) || !IsScriptTime(s)) {
                return "--seconds needs a number of seconds from 0 to 100000000";
            }
            out.seconds = s;
        } else if (a == "--seed") {
            uint64_t n = 0;
            if (!value(v) || !ParseNumber(v, n)) {
                return "--seed needs a whole number";
            }
            out.seed = n;
        } else if (a == "--data-dir") {
            // An empty value is refused because an empty dataDir already stands for an option that
            // was not given. The other text options that refuse an empty value follow the same
            // rule.
            if (!value(v) || v.empty()) {
                return "--data-dir needs a directory";
            }
            out.dataDir = v;
        } else if (a == "--script") {
            if (!value(v) || v.empty()) {
                return "--script needs a file";
            }
            out.scriptPath = v;
        } else if (a == "--events") {
            if (!value(v) || v.empty()) {
                return "--events needs a file or -";
            }
            out.eventsPath = v;
        } else if (a == "--clock") {
            // Only the presence of a value is checked here; the time itself is passed on as text
            // without being parsed.
            if (!value(v) || v.empty()) {
                return "--clock needs a local time like 2026-06-01T12:00:00";
            }
            out.clock = v;
        } else if (a == "--offline") {
            out.offline = true;
        } else if (a == "--locale") {
            if (!value(v) || v.empty()) {
                return "--locale needs a locale like pt-BR";
            }
            out.locale = v;
        } else if (a == "--consent-scenario") {
            // The accepted words are written out in this test, in the message below and in
            // AppHelp, so a new scenario has to be added to all three. The same holds for
            // --identity and --fetch-result.
            if (!value(v) || (v != "must-collect" && v != "need-not-collect" && v != "error" &&
                              v != "never-ready" && v != "layer-error")) {
                return "--consent-scenario needs must-collect, need-not-collect, error, "
                       "never-ready or layer-error";
            }
            out.consentScenario = v;
        } else if (a == "--identity") {
            if (!value(v) || (v != "success" && v != "error" && v != "error-null" && v != "empty" &&
                              v != "never")) {
                return "--identity needs success, error, error-null, empty or never";
            }
            out.identityAnswer = v;
        } else if (a == "--fetch-result") {
            if (!value(v) || (v != "success" && v != "error" && v != "cancelled" && v != "stale")) {
                return "--fetch-result needs success, error, cancelled or stale";
            }
            out.fetchResult = v;
        } else if (a == "--open-notification") {
            uint64_t n = 0;
            // The upper limit fits a 32-bit int, so the cast below cannot overflow.
            if (!value(v) || !ParseNumber(v, n) || n < 1 || n > 1'000'000'000) {
                return "--open-notification needs the id of a notification (a whole number)";
            }
            out.openNotification = int(n);
        } else if (a == "--autoplay") {
            out.autoplay = true;
        } else if (a == "--frame-times") {
            out.frameTimes = true;
        } else if (a == "--desktop-script") {
            if (!value(v) || v.empty()) {
                return "--desktop-script needs a file";
            }
            out.desktopScript = v;
        } else if (a == "--help" || a == "-h") {
            // Returns at once, so later arguments are not looked at, while a bad option before
            // this one is reported instead. The caller has to tell this word from an error
            // message.
            return "help";
        } else {
            return "unknown option '" + std::string(a) + "'";
        }
    }
    // frames and seconds are tested for being present, not for their value, so "--frames 0"
    // without --headless is refused too.
    if (!out.headless && (out.frames || out.seconds || !out.scriptPath.empty() || out.autoplay)) {
        return "--frames, --seconds, --script and --autoplay need --headless";
    }
    if (out.headless && (out.frameTimes || !out.desktopScript.empty())) {
        return "--frame-times and --desktop-script need the window (no --headless)";
    }
    return "";
}

// An empty variable counts as unset. XDG_DATA_HOME=/d gives /d/bottlehop; with neither variable
// the result is a relative path, which depends on the working directory. The path is only put
// together here, not created.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::string(xdg) + "/bottlehop";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/bottlehop";
    }
    return "bottlehop-data";
}

}  // namespace bh
