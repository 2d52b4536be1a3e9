/*
 * Turns script text into a list of commands and commands back into text. Each line is trimmed, its
 * frame number is split off and checked, and the remainder goes to parseCommand, which chooses by
 * the first word. The word tables serve both directions, so a word that is written can also be
 * read. Parsing works on views into the caller's text and stops at the first bad line.
 */
#include "desktop/InputScript.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>

namespace desktop {

namespace {

using engine::KeyCode;

// A key added here is accepted and written at once, but the error text in parseCommand lists the
// words separately and must be kept in step.
constexpr std::pair<const char*, KeyCode> kKeys[] = {
    {"back", KeyCode::BACK},       {"backspace", KeyCode::BACKSPACE}, {"up", KeyCode::UP_ARROW},
    {"down", KeyCode::DOWN_ARROW}, {"space", KeyCode::SPACE},         {"p", KeyCode::P},
};

constexpr std::pair<const char*, ScriptCommand::Direction> kDirections[] = {
    {"up", ScriptCommand::Direction::UP},
    {"down", ScriptCommand::Direction::DOWN},
    {"left", ScriptCommand::Direction::LEFT},
    {"right", ScriptCommand::Direction::RIGHT},
};

constexpr std::pair<const char*, ScriptCommand::Phase> kPhases[] = {
    {"down", ScriptCommand::Phase::DOWN},
    {"move", ScriptCommand::Phase::MOVE},
    {"up", ScriptCommand::Phase::UP},
};

// The array size is deduced, so a table can grow without other changes. `out` keeps its value when
// the name is not found.
template <typename Value, size_t N>
bool lookUp(const std::pair<const char*, Value> (&table)[N], std::string_view name, Value& out) {
    for (const auto& [text, value] : table) {
        if (name == text) {
            out = value;
            return true;
        }
    }
    return false;
}

template <typename Value, size_t N>
const char* nameOf(const std::pair<const char*, Value> (&table)[N], Value value) {
    for (const auto& [text, entry] : table) {
        if (entry == value) {
            return text;
        }
    }
    return "?";
}

// Includes '\r', so lines ending in "\r\n" parse like the others. The newline itself is missing
// because parseInputScript splits on it first.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Splits off the first word of `rest`, leaving what follows it (trimmed) in `rest`.
std::string_view nextWord(std::string_view& rest) {
    // Expects `rest` without leading space, or the word comes back empty. "120 tap 5 6" gives
    // "120" and leaves "tap 5 6".
    size_t end = 0;
    while (end < rest.size() && !isSpace(rest[end])) {
        ++end;
    }
    std::string_view word = rest.substr(0, end);
    rest = trim(rest.substr(end));
    return word;
}

// Takes its own copy of the view, so the caller's `rest` stays whole for error messages. The words
// point into the script text and must not outlive it.
std::vector<std::string_view> words(std::string_view rest) {
    std::vector<std::string_view> result;
    while (!rest.empty()) {
        result.push_back(nextWord(rest));
    }
    return result;
}

bool parseNumber(std::string_view text, float& out) {
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole word must be used up, so "12px" fails. from_chars also reads "inf" and "nan",
    // which the finite test turns away. `out` is written only on success.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

// A good X is stored even when Y fails; callers then give up the command.
bool parsePoint(std::string_view x, std::string_view y, engine::Vec2& out) {
    return parseNumber(x, out.x) && parseNumber(y, out.y);
}

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Reads the part of a line after the frame number into `command`; false with `error` set.
bool parseCommand(std::string_view rest, ScriptCommand& command, std::string& error) {
    const std::string_view name = nextWord(rest);
    if (name.empty()) {
        error = "missing command after the frame number";
        return false;
    }
    // Handled before the split into words, so a file name may hold spaces: "30 screenshot my
    // shot.png" asks for "my shot.png".
    if (name == "screenshot") {
        command.kind = ScriptCommand::Kind::SCREENSHOT;
        command.file = std::string(rest);
        if (command.file.empty()) {
            error = "screenshot: missing file name";
            return false;
        }
        return true;
    }
    const std::vector<std::string_view> args = words(rest);
    if (name == "tap") {
        command.kind = ScriptCommand::Kind::TAP;
        if (args.size() != 2 || !parsePoint(args[0], args[1], command.point)) {
            error =
                "tap: expected 'tap X Y' with X and Y numbers, got 'tap " + std::string(rest) + "'";
            return false;
        }
        return true;
    }
    if (name == "swipe") {
        command.kind = ScriptCommand::Kind::SWIPE;
        if (args.size() != 1 || !lookUp(kDirections, args[0], command.direction)) {
            error = "swipe: expected up, down, left or right, got " + quoted(rest);
            return false;
        }
        return true;
    }
    if (name == "touch") {
        command.kind = ScriptCommand::Kind::TOUCH;
        // The phase is checked before the count, so the message names what is wrong: "touch side 1
        // 2" is told about the phase, "touch down 5" about the coordinates.
        if (args.empty() || !lookUp(kPhases, args[0], command.phase)) {
            error = "touch: expected down, move or up, got " +
                    quoted(args.empty() ? std::string_view() : args[0]);
            return false;
        }
        if (args.size() != 3 || !parsePoint(args[1], args[2], command.point)) {
            error = "touch: expected 'touch " + std::string(args[0]) +
                    " X Y' with X and Y numbers, got 'touch " + std::string(rest) + "'";
            return false;
        }
        return true;
    }
    if (name == "key") {
        command.kind = ScriptCommand::Kind::KEY;
        if (args.size() != 1 || !lookUp(kKeys, args[0], command.key)) {
            error = "key: expected back, backspace, up, down, space or p, got " + quoted(rest);
            return false;
        }
        return true;
    }
    if (name == "autopilot") {
        command.kind = ScriptCommand::Kind::AUTOPILOT;
        if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) {
            error = "autopilot: expected on or off, got " + quoted(rest);
            return false;
        }
        // Just "on" and "off" get this far, so anything but "on" is "off".
        command.on = args[0] == "on";
        return true;
    }
    if (name == "quit") {
        command.kind = ScriptCommand::Kind::QUIT;
        if (!args.empty()) {
            error = "quit: takes nothing after it, got " + quoted(rest);
            return false;
        }
        return true;
    }
    error = "unknown command " + quoted(name) +
            " (expected tap, swipe, touch, key, screenshot, autopilot or quit)";
    return false;
}

// Keeps one decimal: 512.34 is written as 512.3, so a point read back can differ slightly from the
// one formatted.
std::string formatPoint(engine::Vec2 point) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %.1f", static_cast<double>(point.x),
                  static_cast<double>(point.y));
    return text;
}

} // namespace

// On failure `error` starts with the line number and `commands` holds what was read before the bad
// line. An empty text succeeds with no commands.
bool parseInputScript(const std::string& text, std::vector<ScriptCommand>& commands,
                      std::string& error) {
    commands.clear();
    std::string_view rest(text);
    int lineNumber = 0;
    long lastFrame = 0;
    while (!rest.empty()) {
        // Counts blank and comment lines too, so the numbers match an editor's.
        ++lineNumber;
        size_t newline = rest.find('\n');
        std::string_view line = trim(rest.substr(0, newline));
        // A last line without a newline is still parsed, and then empties `rest` to end the loop.
        rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::string where = std::to_string(lineNumber) + ": ";
        ScriptCommand command;
        command.line = lineNumber;
        const std::string_view frameText = nextWord(line);
        auto [end, ec] =
            std::from_chars(frameText.data(), frameText.data() + frameText.size(), command.frame);
        // The line is trimmed and not empty, so front() is valid. The digit test refuses "-5",
        // which from_chars can read for a signed type; a number too large for the type is caught
        // through `ec`.
        if (frameText.front() < '0' || frameText.front() > '9' || ec != std::errc() ||
            end != frameText.data() + frameText.size() || command.frame > kMaxScriptFrame) {
            error = where + "expected a frame number 0.." + std::to_string(kMaxScriptFrame) +
                    " first, got " + quoted(frameText);
            return false;
        }
        // Equal frames are allowed, so several commands can share one: 10, 10, 12 passes, while
        // 10, 10, 9 fails at the third.
        if (command.frame < lastFrame) {
            error = where + "frame " + std::to_string(command.frame) + " comes after frame " +
                    std::to_string(lastFrame) + "; frames must not decrease";
            return false;
        }
        if (!parseCommand(line, command, error)) {
            error = where + error;
            return false;
        }
        lastFrame = command.frame;
        commands.push_back(std::move(command));
    }
    return true;
}

// Gives one line without a newline, in the form parseInputScript reads. `line` is not written.
std::string formatScriptCommand(const ScriptCommand& command) {
    std::string text = std::to_string(command.frame) + " ";
    switch (command.kind) {
    case ScriptCommand::Kind::TAP:
        return text + "tap " + formatPoint(command.point);
    case ScriptCommand::Kind::SWIPE:
        return text + "swipe " + nameOf(kDirections, command.direction);
    case ScriptCommand::Kind::TOUCH:
        return text + "touch " + nameOf(kPhases, command.phase) + " " + formatPoint(command.point);
    case ScriptCommand::Kind::KEY:
        return text + "key " + nameOf(kKeys, command.key);
    case ScriptCommand::Kind::SCREENSHOT:
        return text + "screenshot " + command.file;
    case ScriptCommand::Kind::AUTOPILOT:
        return text + (command.on ? "autopilot on" : "autopilot off");
    case ScriptCommand::Kind::QUIT:
        return text + "quit";
    }
    // Reached only by a kind outside the cases above.
    return text + "quit";
}

// nullptr means the script language has no word for the key, so callers must check before using
// the name.
const char* scriptKeyName(engine::KeyCode key) {
    for (const auto& [name, code] : kKeys) {
        if (code == key) {
            return name;
        }
    }
    return nullptr;
}

} // namespace desktop
