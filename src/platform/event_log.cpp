/*
 * Counts each event by type and, when an output or observer is set, turns it into one line of
 * JSON. Write counts first, then builds the text once and hands the same string to both. Opening
 * and closing change only the output, so the counts carry on across them.
 */
#include "platform/event_log.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/log.h"

namespace bh {

EventLog::~EventLog() {
    Close();
}

bool EventLog::Open(const std::string& path) {
    Close();
    if (path == "-") {
        out_ = stdout;
        // Not owned: Close flushes standard output but must leave it open for the rest of the
        // process.
        ownsFile_ = false;
        return true;
    }
    out_ = std::fopen(path.c_str(), "w");
    if (!out_) {
        Log::Error("event log: cannot open '{}': {}", path, std::strerror(errno));
        return false;
    }
    ownsFile_ = true;
    return true;
}

void EventLog::Close() {
    if (out_) {
        std::fflush(out_);
        if (ownsFile_) {
            std::fclose(out_);
        }
    }
    out_ = nullptr;
    ownsFile_ = false;
}

void EventLog::SetClock(std::function<double()> seconds, std::function<uint64_t()> frame) {
    seconds_ = std::move(seconds);
    frame_ = std::move(frame);
}

void EventLog::Tally(std::string_view type) {
    ++total_;
    if (auto it = counts_.find(type); it != counts_.end()) {
        ++it->second;
    } else {
        counts_.emplace(std::string(type), 1);
    }
}

void EventLog::Write(std::string_view type, const Fields& fields) {
    Tally(type);
    if (!out_ && !observer_) {
        return;
    }
    Fields line = Fields::object();
    // Milliseconds, rounded, so the text does not depend on how the seconds were summed.
    double t = seconds_ ? seconds_() : 0.0;
    line["t"] = std::round(t * 1000.0) / 1000.0;
    line["frame"] = frame_ ? frame_() : 0;
    line["type"] = type;
    if (fields.is_object()) {
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            // A field named t, frame or type replaces the value set above, yet keeps its place in
            // the line.
            line[it.key()] = it.value();
        }
    }
    // Invalid UTF-8 in a string becomes a replacement character; the default handler would throw
    // here.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (observer_) {
        observer_(text);
    }
    if (out_) {
        std::fputs(text.c_str(), out_);
        std::fputc('\n', out_);
    }
}

}  // namespace bh
