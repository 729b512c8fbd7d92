/*
 * Formats printf-style lines and hands them to the installed sink, or to stderr when there is
 * none. Each logging call ends in logAtV(), which checks the thread's mute flag, then the minimum
 * level, and formats only what passes. Sink and level are shared by the threads under one mutex,
 * while muting is per thread and needs no lock.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace zv {
namespace {

struct LogState {
    std::mutex mutex;
    LogSink sink;
    LogLevel minLevel = LogLevel::Debug;
};

LogState& state() {
    static LogState* s = new LogState();  // never destroyed: logging may happen at exit
    return *s;
}

}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warn: return "warn";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().sink = std::move(sink);
}

void setMinLogLevel(LogLevel level) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().minLevel = level;
}

LogLevel getMinLogLevel() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().minLevel;
}

std::string formatV(const char* fmt, va_list args) {
    if (!fmt) return {};
    va_list copy;
    // vsnprintf uses up the list it is given, so the first try works on a copy and args stays
    // fresh for the second.
    va_copy(copy, args);
    char small[256];
    const int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0) return {};
    // n leaves out the terminating zero: 255 characters still fit in small, 256 need the 257-byte
    // buffer.
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), fmt, args);
    return std::string(big.data(), static_cast<size_t>(n));
}

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string s = formatV(fmt, args);
    va_end(args);
    return s;
}

namespace {
thread_local bool mutedHere = false;
}

// Saving the earlier state lets these nest: when an inner one ends, the thread stays muted until
// the outer one does.
LogMutedOnThisThread::LogMutedOnThisThread() : wasMuted_(mutedHere) { mutedHere = true; }
LogMutedOnThisThread::~LogMutedOnThisThread() { mutedHere = wasMuted_; }

void logAtV(LogLevel level, const char* fmt, va_list args) {
    if (mutedHere) return;
    LogSink sink;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        if (static_cast<int>(level) < static_cast<int>(state().minLevel)) return;
        // The sink is copied and called after the lock is gone, so it may itself log or change the
        // sink without deadlocking. A replaced sink can therefore still receive a line already on
        // its way.
        sink = state().sink;
    }
    const std::string line = formatV(fmt, args);
    if (sink) {
        sink(level, line);
    } else {
        std::fprintf(stderr, "[%s] %s\n", logLevelName(level), line.c_str());
    }
}

void logAt(LogLevel level, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    logAtV(level, fmt, args);
    va_end(args);
}

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    logAtV(LogLevel::Debug, fmt, args);
    va_end(args);
}

}  // namespace zv
