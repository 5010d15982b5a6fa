/*
 * Turns script text into a time-sorted list of actions and then plays that list back against a
 * tick count. Parsing is all or nothing: the first bad line ends it with an error and no actions.
 * The cursor hands out one action per call, and a wait stops it until Resume, which shifts
 * everything later by the ticks spent waiting.
 */
#include "platform/headless/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace bh {

namespace {

// The whole string must be a number, so "1.5s" and an empty string fail. "nan" and "inf" do parse,
// so callers check the range themselves.
bool ParseDouble(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

// Stripping the carriage return lets files with Windows line ends parse like others.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) {
        return "";
    }
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

ScriptParseResult ParseScript(const std::string& text, const std::string& fileName) {
    ScriptParseResult result;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // Reads lineNo and raw by reference, so it reports the line being parsed. Actions already
    // collected are dropped, so a failed result never holds half a script.
    auto fail = [&](const std::string& why) {
        result.actions.clear();
        result.error =
            fileName + ":" + std::to_string(lineNo) + ": " + why + " (line: '" + Trim(raw) + "')";
        return result;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream words(line);
        std::string timeText, verb;
        words >> timeText >> verb;
        ScriptAction a;
        a.line = lineNo;
        if (!ParseDouble(timeText, a.at) || !IsScriptTime(a.at)) {
            return fail("the line must start with a time in seconds, from 0 to 100000000");
        }
        // Takes the remainder of the line whole, so spaces inside a click path or file name
        // survive.
        std::string rest;
        std::getline(words, rest);
        rest = Trim(rest);
        if (verb == "tap") {
            a.kind = ScriptAction::Kind::Tap;
            std::istringstream xy(rest);
            std::string xs, ys, extra;
            xy >> xs >> ys >> extra;
            double x = 0, y = 0;
            // Pixels: anything beyond a million is no screen position (and no float).
            auto pixel = [](double v) { return std::fabs(v) <= 1e6; };  // false for NaN
            if (!ParseDouble(xs, x) || !ParseDouble(ys, y) || !extra.empty() || !pixel(x) ||
                !pixel(y)) {
                return fail("'tap' needs two numbers: tap <x> <y>");
            }
            a.position = {float(x), float(y)};
        } else if (verb == "click") {
            a.kind = ScriptAction::Kind::Click;
            if (rest.empty()) {
                return fail("'click' needs an object path");
            }
            a.text = rest;
        } else if (verb == "key") {
            a.kind = ScriptAction::Kind::Key;
            if (rest.empty() || rest.find(' ') != std::string::npos) {
                return fail("'key' needs one key name");
            }
            a.text = rest;
        } else if (verb == "clock") {
            a.kind = ScriptAction::Kind::Clock;
            if (!ParseLocalIso(rest, a.clock)) {
                return fail("'clock' needs a local time like 2026-03-29T01:59:00");
            }
        } else if (verb == "shot") {
            a.kind = ScriptAction::Kind::Shot;
            if (rest.empty()) {
                return fail("'shot' needs a file name for the PNG");
            }
            a.text = rest;
        } else if (verb == "quit") {
            a.kind = ScriptAction::Kind::Quit;
            if (!rest.empty()) {
                return fail("'quit' takes nothing after it");
            }
        } else if (verb == "wait") {
            a.kind = ScriptAction::Kind::Wait;
            // Splits at the first space: "object Menu/Play Button" gives "object" and "Menu/Play
            // Button". Without a space, find returns npos and the whole text is the condition.
            // Only object accepts an argument with spaces.
            std::string what = rest.substr(0, rest.find(' '));
            std::string arg = what.size() < rest.size() ? Trim(rest.substr(what.size())) : "";
            const bool oneWord = arg.find(' ') == std::string::npos;
            if (what == "tap-gate" && arg.empty()) {
                a.waitFor = ScriptAction::WaitFor::TapGate;
            } else if (what == "screen" && !arg.empty() && oneWord) {
                a.waitFor = ScriptAction::WaitFor::Screen;
            } else if (what == "object" && !arg.empty()) {
                a.waitFor = ScriptAction::WaitFor::Object;
            } else if (what == "event" && !arg.empty() && oneWord) {
                a.waitFor = ScriptAction::WaitFor::Event;
            } else {
                return fail(
                    "'wait' needs a condition: screen <name>, object <path>, "
                    "event <type> or tap-gate");
            }
            a.text = arg;
        } else if (verb == "debug") {
            a.kind = ScriptAction::Kind::Debug;
            std::istringstream args(rest);
            std::string extra;
            // A missing value leaves a.value empty, which stands for no value given; a third word
            // lands in extra and is refused.
            args >> a.text >> a.value >> extra;
            if (a.text.empty() || !extra.empty()) {
                return fail(
                    "'debug' needs an option and at most one value: debug <option> [value]");
            }
        } else {
            return fail("unknown action '" + verb +
                        "' (tap, click, key, clock, shot, quit, wait, debug)");
        }
        result.actions.push_back(std::move(a));
    }
    // Lines may be out of time order in the file. The sort must be stable so that equal times keep
    // file order: times 2, 1, 2 run as the second, first, then third line.
    std::stable_sort(result.actions.begin(), result.actions.end(),
                     [](const ScriptAction& x, const ScriptAction& y) { return x.at < y.at; });
    return result;
}

// Returns at most one action, so several due on the same tick take repeated calls until null. The
// pointer refers into actions_ and is valid only as long as the cursor's list.
const ScriptAction* ScriptCursor::Next(uint64_t now) {
    if (waiting_ || next_ >= actions_.size() || due_(actions_[next_]) + offset_ > now) {
        return nullptr;
    }
    const ScriptAction* a = &actions_[next_++];
    // The wait starts at the tick it is handed out, not the tick it was due, so a late call does
    // not count as waiting.
    if (a->kind == ScriptAction::Kind::Wait) {
        waiting_ = a;
        waitStart_ = now;
    }
    return a;
}

// Offsets add up over successive waits. With a wait handed out at tick 120 and resumed at 200,
// offset_ grows by 80, and an action due at 150 comes out at 230. Without a current wait this does
// nothing.
void ScriptCursor::Resume(uint64_t now) {
    if (waiting_) {
        offset_ += now - waitStart_;
        waiting_ = nullptr;
    }
}

ScriptParseResult ReadScriptFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ScriptParseResult result;
        result.error = "cannot read the script '" + path + "'";
        return result;
    }
    std::stringstream text;
    text << in.rdbuf();
    return ParseScript(text.str(), path);
}

}  // namespace bh
