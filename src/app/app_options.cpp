#include "app/app_options.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/headless/script.h"

namespace bh {

namespace {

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
           "                    [--identity ANSWER] [--fetch-result RESULT]\n";
}

std::string ParseAppOptions(int argc, char** argv, AppOptions& out) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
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
            uint64_t n = 0;
            if (!value(v) || !ParseNumber(v, n)) {
                return "--frames needs a whole number of frames";
            }
            out.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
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
            return "help";
        } else {
            return "unknown option '" + std::string(a) + "'";
        }
    }
    if (!out.headless && (out.frames || out.seconds || !out.scriptPath.empty() || out.autoplay)) {
        return "--frames, --seconds, --script and --autoplay need --headless";
    }
    if (out.headless && (out.frameTimes || !out.desktopScript.empty())) {
        return "--frame-times and --desktop-script need the window (no --headless)";
    }
    return "";
}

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
