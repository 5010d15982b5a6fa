// Minimal logger: info and warnings only while enabled, errors always, all to stderr; a sink
// sees every message that was written.
#include "platform/log.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace bh {

namespace {
bool g_enabled = false;
Log::Sink g_sink;
AssertHandler g_assertHandler;

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

namespace Log {
void SetEnabled(bool enabled) {
    g_enabled = enabled;
}
bool Enabled() {
    return g_enabled;
}
void Write(LogLevel level, std::string_view message) {
    if (level != LogLevel::Error && !g_enabled) {
        return;
    }
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(message.size()), message.data());
    if (g_sink) {
        g_sink(level, message);
    }
}
Sink SetSink(Sink sink) {
    return std::exchange(g_sink, std::move(sink));
}
}  // namespace Log

AssertHandler SetAssertHandler(AssertHandler handler) {
    return std::exchange(g_assertHandler, std::move(handler));
}

void AssertFailed(const char* expr, const char* file, int line, const char* msg) {
    if (g_assertHandler) {
        g_assertHandler(expr, file, line, msg);
    }
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, expr, msg);
    std::abort();
}

}  // namespace bh
