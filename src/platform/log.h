// One logger. Info and warnings are the engine's log and are written only when it is enabled
// (debug builds enable it at start; it starts disabled); errors are always written. Everything
// written goes to stderr with its level as a prefix ("info: ", "warning: ", "error: ") and to the
// sink, if one is set (the event log records errors as "log-error").
//
// Rules: thread-safe. Messages are written one at a time under one lock, so the sink may be called
// from any thread (the preference writer logs from its own thread) but never concurrently. A
// message logged from inside the sink goes to stderr only; the sink must not call SetSink.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace bh {

enum class LogLevel { Info, Warning, Error };

namespace Log {
void SetEnabled(bool enabled);
bool Enabled();
// Info and warnings are dropped while the log is disabled.
void Write(LogLevel level, std::string_view message);
// Receives every message that was written (errors always); returns the previous sink.
using Sink = std::function<void(LogLevel, std::string_view)>;
Sink SetSink(Sink sink);
// Tests that expect errors silence stderr while a sink collects them; returns the previous value.
bool SetStderrEnabled(bool enabled);

template <class... A>
void Info(fmt::format_string<A...> f, A&&... a) {
    if (Enabled()) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
}
template <class... A>
void Warning(fmt::format_string<A...> f, A&&... a) {
    if (Enabled()) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
}
template <class... A>
void Error(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
}
}  // namespace Log

// Contract checks through one hook, so tests can turn a failed check into a failure with file
// and line. The default handler prints the check to stderr and aborts; a handler may throw. When a
// handler returns, the process aborts all the same. Returns the previous handler; an empty handler
// restores the default.
using AssertHandler =
    std::function<void(const char* expr, const char* file, int line, const char* msg)>;
AssertHandler SetAssertHandler(AssertHandler handler);
[[noreturn]] void AssertFailed(const char* expr, const char* file, int line, const char* msg);

}  // namespace bh

#define BH_ASSERT(cond, msg)                                    \
    do {                                                        \
        if (!(cond)) {                                          \
            ::bh::AssertFailed(#cond, __FILE__, __LINE__, msg); \
        }                                                       \
    } while (0)
