// Temporary stand-in for the logger: stderr only.
#include "platform/log.h"

#include <cstdio>
#include <cstdlib>

namespace bh {

namespace {
bool gEnabled = false;
Log::Sink gSink;
AssertHandler gAssert;
}  // namespace

namespace Log {
void SetEnabled(bool enabled) {
    gEnabled = enabled;
}
bool Enabled() {
    return gEnabled;
}
void Write(LogLevel level, std::string_view message) {
    if (level == LogLevel::Error || gEnabled) {
        const char* tag = level == LogLevel::Error     ? "error"
                          : level == LogLevel::Warning ? "warning"
                                                       : "info";
        std::fprintf(stderr, "[%s] %.*s\n", tag, int(message.size()), message.data());
    }
    if (gSink) {
        gSink(level, message);
    }
}
Sink SetSink(Sink sink) {
    std::swap(gSink, sink);
    return sink;
}
}  // namespace Log

AssertHandler SetAssertHandler(AssertHandler handler) {
    std::swap(gAssert, handler);
    return handler;
}

void AssertFailed(const char* expr, const char* file, int line, const char* msg) {
    if (gAssert) {
        gAssert(expr, file, line, msg);
    }
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, expr, msg);
    std::abort();
}

}  // namespace bh
