/*
 * Formats each message that passes the threshold, then, under one mutex, counts it if it is an
 * error and hands it to stderr and an optional sink. The threshold test comes first, so dropped
 * lines cost no formatting and dropped errors are not counted.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {

namespace {
LogLevel threshold = LogLevel::INFO;
bool echo = true;
long errors = 0;
// A function-local static is built on first use, so logging also works while other globals are
// still being initialised.
Log::Sink& sink() {
    static Log::Sink s;
    return s;
}
std::mutex& lock() {
    static std::mutex m;
    return m;
}
const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::DEBUG:
        return "debug";
    case LogLevel::INFO:
        return "info";
    case LogLevel::WARN:
        return "warn";
    case LogLevel::ERROR:
        return "error";
    default:
        return "none";
    }
}
} // namespace

void Log::write(LogLevel level, const char* tag, const char* format, ...) {
    if (level < threshold) {
        return;
    }
    va_list args;
    va_start(args, format);
    // The measuring pass uses up its argument list, so it works on a copy and leaves the original
    // for the real pass.
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A failed format gives a negative length, and the line is then written with empty text.
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) {
        // The extra byte is the string's own terminator: "ab" has length 2 and needs 3.
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    }
    va_end(args);

    // Held while the sink runs and not recursive, so a sink must not call errorCount(), setSink()
    // or log a line that passes the threshold.
    std::lock_guard<std::mutex> guard(lock());
    if (level == LogLevel::ERROR) {
        ++errors;
    }
    if (echo) {
        std::fprintf(stderr, "[%s] %s: %s\n", levelName(level), tag, text.c_str());
    }
    if (sink()) {
        sink()(level, tag, text);
    }
}

void Log::setLevel(LogLevel level) {
    threshold = level;
}

LogLevel Log::getLevel() {
    return threshold;
}

bool Log::parseLevel(const std::string& name, LogLevel& level) {
    static const std::pair<const char*, LogLevel> names[] = {{"debug", LogLevel::DEBUG},
                                                             {"info", LogLevel::INFO},
                                                             {"warn", LogLevel::WARN},
                                                             {"error", LogLevel::ERROR},
                                                             {"none", LogLevel::NONE}};
    for (const auto& [text, value] : names) {
        if (name == text) {
            level = value;
            return true;
        }
    }
    // The caller's level is left unchanged for an unknown name.
    return false;
}

void Log::setSink(Sink s) {
    std::lock_guard<std::mutex> guard(lock());
    sink() = std::move(s);
}

void Log::setEchoToStderr(bool e) {
    echo = e;
}

long Log::errorCount() {
    std::lock_guard<std::mutex> guard(lock());
    return errors;
}

} // namespace engine
