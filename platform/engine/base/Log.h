// printf-style log lines with a level and a tag, written to stderr as "[level] tag: text".
// Tests and the desktop program can install a sink to capture lines as well.
#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { DEBUG = 0, INFO = 1, WARN = 2, ERROR = 3, NONE = 4 };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string& tag, const std::string& text)>;

    static void write(LogLevel level, const char* tag, const char* format, ...)
        __attribute__((format(printf, 3, 4)));

    // Lines below this level are dropped (default INFO).
    static void setLevel(LogLevel level);
    static LogLevel getLevel();
    // Parses "debug", "info", "warn", "error" or "none"; false for anything else.
    static bool parseLevel(const std::string& name, LogLevel& level);
    // Receives every line that passes the level, in addition to stderr; an empty sink removes it.
    static void setSink(Sink sink);
    // Whether lines also go to stderr (default true).
    static void setEchoToStderr(bool echo);
    // Lines written at ERROR level since start (a soak run checks there were none).
    static long errorCount();
};

} // namespace engine

// The engine's own tag is "engine"; the game logs under its own tags.
#define ENGINE_LOG(...) ::engine::Log::write(::engine::LogLevel::INFO, "engine", __VA_ARGS__)
#define ENGINE_DEBUG(...) ::engine::Log::write(::engine::LogLevel::DEBUG, "engine", __VA_ARGS__)
#define ENGINE_WARN(...) ::engine::Log::write(::engine::LogLevel::WARN, "engine", __VA_ARGS__)
#define ENGINE_ERROR(...) ::engine::Log::write(::engine::LogLevel::ERROR, "engine", __VA_ARGS__)
