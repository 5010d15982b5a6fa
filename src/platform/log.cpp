/*
 * Routes messages to stderr and an optional sink, and failed checks to a replaceable handler.
 * Write filters by level, then holds one mutex across both the print and the sink call; a
 * thread-local flag diverts messages logged by the sink itself before they reach that mutex. The
 * assert handler has its own mutex and is copied out before it runs, so it can log or replace the
 * handler without deadlock.
 */
#include "platform/log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace bh {
namespace {

std::atomic<bool> g_enabled{false};

// A function-local static is built on first use, so logging also works from another file's static
// initializers.
std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}

Log::Sink& SinkSlot() {
    static Log::Sink sink;
    return sink;
}

// Set while this thread is inside the sink, so a message the sink logs cannot re-enter it.
thread_local bool t_inSink = false;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info: ";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}

std::atomic<bool> g_toStderr{true};

void PrintToStderr(LogLevel level, std::string_view message) {
    if (!g_toStderr.load(std::memory_order_relaxed)) {
        return;
    }
    // One write per message so lines from different processes do not interleave mid-line.
    std::string line = Prefix(level);
    line.append(message);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void DefaultAssertHandler(const char* expr, const char* file, int line, const char* msg) {
    std::fprintf(stderr, "assertion failed: %s (%s:%d)%s%s\n", expr ? expr : "?", file ? file : "?",
                 line, msg ? ": " : "", msg ? msg : "");
    std::fflush(stderr);
    std::abort();
}

std::mutex& AssertMutex() {
    static std::mutex mutex;
    return mutex;
}

AssertHandler& AssertSlot() {
    static AssertHandler handler;
    return handler;
}

}  // namespace

namespace Log {

void SetEnabled(bool enabled) {
    g_enabled.store(enabled, std::memory_order_relaxed);
}

bool Enabled() {
    return g_enabled.load(std::memory_order_relaxed);
}

bool SetStderrEnabled(bool enabled) {
    return g_toStderr.exchange(enabled);
}

void Write(LogLevel level, std::string_view message) {
    if (level != LogLevel::Error && !Enabled()) {
        return;
    }
    // Checked before locking: this thread already holds the mutex, which is not recursive.
    if (t_inSink) {
        PrintToStderr(level, message);
        return;
    }
    std::lock_guard lock(LogMutex());
    PrintToStderr(level, message);
    if (const Sink& sink = SinkSlot()) {
        t_inSink = true;
        try {
            sink(level, message);
        } catch (...) {
            // Without this reset, a throwing sink would leave its thread's later messages on
            // stderr only.
            t_inSink = false;
            throw;
        }
        t_inSink = false;
    }
}

Sink SetSink(Sink sink) {
    std::lock_guard lock(LogMutex());
    // After the swap the parameter holds the previous sink, ready to return.
    std::swap(SinkSlot(), sink);
    return sink;
}

}  // namespace Log

AssertHandler SetAssertHandler(AssertHandler handler) {
    std::lock_guard lock(AssertMutex());
    std::swap(AssertSlot(), handler);
    return handler;
}

void AssertFailed(const char* expr, const char* file, int line, const char* msg) {
    AssertHandler handler;
    {
        std::lock_guard lock(AssertMutex());
        handler = AssertSlot();
    }
    if (handler) {
        handler(expr, file, line, msg);  // may throw
    } else {
        DefaultAssertHandler(expr, file, line, msg);
    }
    // Reached when a handler returns; a [[noreturn]] function must not fall through.
    std::abort();
}

}  // namespace bh
