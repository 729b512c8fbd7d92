#pragma once
// The engine's log: printf-style lines with a level. Lines go to stderr unless a
// sink is installed (tests capture them); lines below the minimum level are dropped.

#include <cstdarg>
#include <functional>
#include <string>

namespace zv {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3 };

const char* logLevelName(LogLevel level);

// Receives every line that passes the minimum level, without a trailing newline.
using LogSink = std::function<void(LogLevel, const std::string&)>;

// An empty sink restores the default (stderr).
void setLogSink(LogSink sink);
void setMinLogLevel(LogLevel level);
LogLevel getMinLogLevel();

void logAt(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logAtV(LogLevel level, const char* format, va_list args);
// A debug line, as the game's own debug output.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// While one lives, lines logged on its thread are dropped: work done ahead on a
// helper thread that the game's own thread repeats, and reports, when it fails.
class LogMutedOnThisThread {
public:
    LogMutedOnThisThread();
    ~LogMutedOnThisThread();
    LogMutedOnThisThread(const LogMutedOnThisThread&) = delete;
    LogMutedOnThisThread& operator=(const LogMutedOnThisThread&) = delete;

private:
    bool wasMuted_;
};

// printf into a std::string.
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatV(const char* format, va_list args);

}  // namespace zv

#define ZV_LOG_DEBUG(...) ::zv::logAt(::zv::LogLevel::Debug, __VA_ARGS__)
#define ZV_LOG_INFO(...) ::zv::logAt(::zv::LogLevel::Info, __VA_ARGS__)
#define ZV_LOG_WARN(...) ::zv::logAt(::zv::LogLevel::Warn, __VA_ARGS__)
#define ZV_LOG_ERROR(...) ::zv::logAt(::zv::LogLevel::Error, __VA_ARGS__)
