// Test helper: collects what the logger writes inside a scope (info and warnings included; the
// log is enabled for the scope) instead of printing it, and restores the previous sink and
// switches afterwards.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/log.h"

namespace bh::test {

class LogCapture {
  public:
    struct Entry {
        LogLevel level;
        std::string message;
    };

    LogCapture() : wasEnabled_(Log::Enabled()), wasPrinting_(Log::SetStderrEnabled(false)) {
        Log::SetEnabled(true);
        previous_ = Log::SetSink([this](LogLevel level, std::string_view message) {
            std::lock_guard lock(mutex_);
            entries_.push_back({level, std::string(message)});
        });
    }
    ~LogCapture() {
        Log::SetSink(std::move(previous_));
        Log::SetEnabled(wasEnabled_);
        Log::SetStderrEnabled(wasPrinting_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Entry> Entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    // The messages of one level, in order.
    std::vector<std::string> Messages(LogLevel level) const {
        std::vector<std::string> out;
        for (const auto& e : Entries()) {
            if (e.level == level) {
                out.push_back(e.message);
            }
        }
        return out;
    }
    bool Contains(LogLevel level, const std::string& part) const { return Has(level, {part}); }
    // True when some message of this level contains every one of the parts.
    bool Has(LogLevel level, std::initializer_list<std::string> parts) const {
        for (const auto& m : Messages(level)) {
            bool all = true;
            for (const auto& p : parts) {
                all = all && m.find(p) != std::string::npos;
            }
            if (all) {
                return true;
            }
        }
        return false;
    }

  private:
    bool wasEnabled_;
    bool wasPrinting_;
    Log::Sink previous_;
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace bh::test
