// Minimal logger: errors always go to stderr, info and warnings only while enabled; a sink
// sees every written message.
#include "platform/log.h"

#include <cstdio>
#include <cstdlib>

namespace bh {

namespace {
bool g_enabled = false;
Log::Sink g_sink;
AssertHandler g_assert;
}  // namespace

namespace Log {
void SetEnabled(bool enabled) {
    g_enabled = enabled;
}
bool Enabled() {
    return g_enabled;
}
void Write(LogLevel level, std::string_view message) {
    if (level == LogLevel::Error || g_enabled) {
        std::fprintf(stderr, "%s%.*s\n",
                     level == LogLevel::Error     ? "error: "
                     : level == LogLevel::Warning ? "warning: "
                                                  : "",
                     static_cast<int>(message.size()), message.data());
    }
    if (g_sink) {
        g_sink(level, message);
    }
}
Sink SetSink(Sink sink) {
    Sink old = std::move(g_sink);
    g_sink = std::move(sink);
    return old;
}
}  // namespace Log

AssertHandler SetAssertHandler(AssertHandler handler) {
    AssertHandler old = std::move(g_assert);
    g_assert = std::move(handler);
    return old;
}

void AssertFailed(const char* expr, const char* file, int line, const char* msg) {
    if (g_assert) {
        g_assert(expr, file, line, msg);
    }
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, expr, msg);
    std::abort();
}

}  // namespace bh
