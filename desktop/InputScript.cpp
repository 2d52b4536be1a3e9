/*
 * Reads a script file into text, turns its lines into ScriptCommands and writes commands back as
 * lines. readInputScriptFile() only fetches bytes within a size limit; parseInputScript() then
 * cuts them into lines, checks the frame numbers and hands the rest of each line to
 * parseCommand(). The tables of names serve both directions, parsing through lookUp() and writing
 * through nameOf(). Failures are reported as false with a reason in error, and outer functions put
 * their context in front of the inner reason. Words are views into the caller's text, so that text
 * must outlive the parsing; what a command keeps is copied.
 */
#include "desktop/InputScript.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace desktop {

namespace {

using engine::KeyCode;

// The keys a script can name. The error text for "key" in parseCommand() lists these names by
// hand, so a new entry has to be added there as well.
constexpr std::pair<const char*, KeyCode> kKeys[] = {
    {"back", KeyCode::BACK},       {"backspace", KeyCode::BACKSPACE}, {"up", KeyCode::UP_ARROW},
    {"down", KeyCode::DOWN_ARROW}, {"space", KeyCode::SPACE},         {"p", KeyCode::P},
    {"1", KeyCode::DIGIT_1},       {"2", KeyCode::DIGIT_2},           {"3", KeyCode::DIGIT_3},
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

// Exact, case-sensitive match; out is left alone when the name is not in the table.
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

// The reverse of lookUp(). The "?" for a value without an entry is not a name that lookUp() would
// find in these tables.
template <typename Value, size_t N>
const char* nameOf(const std::pair<const char*, Value> (&table)[N], Value value) {
    for (const auto& [text, entry] : table) {
        if (entry == value) {
            return text;
        }
    }
    return "?";
}

// Newline is left out because lines are split before they are trimmed. Carriage return counts as
// space, so lines ending in CR LF parse like the others.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Moves only the ends of the view; text made of blanks alone comes back empty.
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
    // Needs rest without leading blanks, or the word comes out empty. Since rest is trimmed again
    // at the end, calls can follow one another: "tap 10 20" gives "tap" and leaves "10 20".
    size_t end = 0;
    while (end < rest.size() && !isSpace(rest[end])) {
        ++end;
    }
    std::string_view word = rest.substr(0, end);
    rest = trim(rest.substr(end));
    return word;
}

std::vector<std::string_view> words(std::string_view rest) {
    std::vector<std::string_view> result;
    while (!rest.empty()) {
        result.push_back(nextWord(rest));
    }
    return result;
}

// The whole word has to be a finite number. "12px" fails because parsing stops before its end,
// "inf" and "nan" are read by from_chars but refused by isfinite, and a leading plus sign is not
// accepted. out is written only on success.
bool parseNumber(std::string_view text, float& out) {
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

// When only y is bad, out.x has already been changed; callers drop the command then.
bool parsePoint(std::string_view x, std::string_view y, engine::Vec2& out) {
    return parseNumber(x, out.x) && parseNumber(y, out.y);
}

// The length of the well-formed UTF-8 sequence at the start of `text`, 0 if it is not one.
size_t utf8Length(std::string_view text) {
    // Reads the first byte unconditionally, so text must not be empty.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    unsigned char low = 0x80; // the second byte's range: overlong forms and surrogates are out
    unsigned char high = 0xbf;
    // Leads from 0x80 to 0xc1 match no branch and keep length 0: they are continuation bytes, or
    // could only start an overlong form.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        // Narrower second bytes for the edge cases: e0 9f bf would be U+07FF, which fits in two
        // bytes.
        low = lead == 0xe0 ? 0xa0 : 0x80;
        // ed a0 80 would be U+D800, the first surrogate, so after 0xed the second byte ends at
        // 0x9f.
        high = lead == 0xed ? 0x9f : 0xbf;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        low = lead == 0xf0 ? 0x90 : 0x80;
        // f4 90 80 80 would lie just past U+10FFFF, the last code point.
        high = lead == 0xf4 ? 0x8f : 0xbf;
    }
    // The size test has to come before byte(1), which would otherwise read past the end of a cut
    // sequence.
    if (length == 0 || text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xbf) {
            return 0;
        }
    }
    // U+0080..U+009F are control characters too.
    return lead == 0xc2 && byte(1) <= 0x9f ? 0 : length;
}

// Quotes script text for an error line: escaped, and cut short if it runs on.
std::string quoted(std::string_view text) {
    // Counted in bytes before escaping, so the quoted text can grow longer, four characters for
    // each escaped byte. A character split by the cut shows up as escaped bytes.
    constexpr size_t kShown = 80;
    if (text.size() > kShown) {
        return "'" + escapedText(text.substr(0, kShown)) + "'...";
    }
    return "'" + escapedText(text) + "'";
}

// Reads the part of a line after the frame number into `command`; false with `error` set.
bool parseCommand(std::string_view rest, ScriptCommand& command, std::string& error) {
    const std::string_view name = nextWord(rest);
    if (name.empty()) {
        error = "missing command after the frame number";
        return false;
    }
    // Handled before the rest is split into words, because a file name may hold spaces; those
    // inside it are kept as written.
    if (name == "screenshot") {
        command.kind = ScriptCommand::Kind::SCREENSHOT;
        command.file = std::string(rest);
        if (command.file.empty()) {
            error = "screenshot: missing file name";
            return false;
        }
        if (!checkScreenshotName(command.file, error)) {
            // checkScreenshotName() leaves a reason without a subject, such as "holds a control
            // character"; the name is put in front of it here.
            error = "screenshot: " + quoted(command.file) + " " + error;
            return false;
        }
        return true;
    }
    const std::vector<std::string_view> args = words(rest);
    if (name == "tap") {
        command.kind = ScriptCommand::Kind::TAP;
        // The count is tested first, so the arguments exist by the time they are read.
        if (args.size() != 2 || !parsePoint(args[0], args[1], command.point)) {
            error = "tap: expected 'tap X Y' with X and Y numbers, got " +
                    quoted("tap " + std::string(rest));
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
        // The phase is judged before the coordinates, so "touch sideways" is told which phases
        // exist rather than that numbers are needed.
        if (args.empty() || !lookUp(kPhases, args[0], command.phase)) {
            error = "touch: expected down, move or up, got " +
                    quoted(args.empty() ? std::string_view() : args[0]);
            return false;
        }
        if (args.size() != 3 || !parsePoint(args[1], args[2], command.point)) {
            error = "touch: expected 'touch " + std::string(args[0]) +
                    " X Y' with X and Y numbers, got " + quoted("touch " + std::string(rest));
            return false;
        }
        return true;
    }
    if (name == "key") {
        command.kind = ScriptCommand::Kind::KEY;
        if (args.size() != 1 || !lookUp(kKeys, args[0], command.key)) {
            error =
                "key: expected back, backspace, up, down, space, p, 1, 2 or 3, got " + quoted(rest);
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

// One decimal is kept, so a point does not always survive being written and read again unchanged:
// 12.34 becomes 12.3.
std::string formatPoint(engine::Vec2 point) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %.1f", static_cast<double>(point.x),
                  static_cast<double>(point.y));
    return text;
}

} // namespace

// Makes text fit to print on one line: control characters, backslashes and bytes that are not
// valid UTF-8 become \xNN, the rest passes through. A tab turns into \x09. Backslash is escaped
// too, as \x5c, so an escape in the result cannot be mistaken for the same characters in the
// source.
std::string escapedText(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    while (!text.empty()) {
        const unsigned char c = static_cast<unsigned char>(text.front());
        size_t length = c < 0x80 ? 1 : utf8Length(text);
        if (c < 0x20 || c == 0x7f || c == '\\' || length == 0) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            result += hex;
            // Only the one bad byte is skipped, so reading picks up again at the next character.
            // For c2 85, a control character, first c2 and then the stray 85 are escaped.
            length = 1;
        } else {
            result.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return result;
}

// Accepts a relative path ending in a .png name, folders allowed. error completes a sentence that
// the caller starts with the name.
bool checkScreenshotName(const std::string& name, std::string& error) {
    std::string_view rest(name);
    if (rest.starts_with('/')) {
        error = "is an absolute path; give a name inside the screenshot folder (--shots)";
        return false;
    }
    for (char c : name) {
        // The cast matters where char is signed: bytes of UTF-8 names would be negative and count
        // as below 0x20.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            error = "holds a control character";
            return false;
        }
    }
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        // Whole parts are compared, so "a/../b.png" is refused while "a..b.png" passes. Without a
        // slash, substr() takes all that is left.
        if (rest.substr(0, slash) == "..") {
            error = "has a '..' part; it must stay inside the screenshot folder";
            return false;
        }
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    const size_t lastPart = name.rfind('/') + 1; // 0 without a slash
    // The last part needs more than the four characters of the ending: "a.png" passes, "x/.png"
    // does not. An empty name fails here as well.
    if (!name.ends_with(".png") || name.size() - lastPart <= 4) {
        error = "must be a file name ending in .png";
        return false;
    }
    return true;
}

bool readInputScriptFile(const std::string& path, std::string& text, std::string& error) {
    text.clear();
    // Non-blocking, so a FIFO with no writer or a device is refused instead of waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // Saved at once, because the stat() below may overwrite errno.
    const int openError = errno;
    // Every failure leaves through here, which closes the descriptor if there is one and empties
    // text, so no half-read script is handed back.
    const auto fail = [&](std::string reason) {
        if (fd >= 0) {
            ::close(fd);
        }
        text.clear();
        error = std::move(reason);
        return false;
    };
    // What a failed open was (a socket cannot be opened) says more than why it failed.
    struct stat info;
    // An open file is examined through its descriptor, so the answer is about the very file that
    // will be read; the path is looked up again only when opening failed.
    if (fd >= 0 ? ::fstat(fd, &info) != 0 : ::stat(path.c_str(), &info) != 0) {
        return fail(std::string("cannot be read: ") + std::strerror(fd >= 0 ? errno : openError));
    }
    if (S_ISDIR(info.st_mode)) {
        return fail("is a folder, not a script file");
    }
    if (S_ISFIFO(info.st_mode)) {
        return fail("is a FIFO, not a regular file");
    }
    if (!S_ISREG(info.st_mode)) {
        return fail("is a device or socket, not a regular file");
    }
    // Checked only after the file's kind: a regular file that would not open, for lack of
    // permission for instance, gets the reason saved from open().
    if (fd < 0) {
        return fail(std::string("cannot be read: ") + std::strerror(openError));
    }
    const std::string tooLarge = "is larger than " +
                                 std::to_string(kMaxScriptBytes / (1024 * 1024)) +
                                 " MiB, too large for a script";
    // Refuses a file already too large before reading any of it.
    if (info.st_size > kMaxScriptBytes) {
        return fail(tooLarge);
    }
    // Up to one byte past the limit, for a file that grows while it is read.
    char buffer[64 * 1024];
    // Each read adds at most 64 KiB, which bounds how far text can run over the limit before the
    // loop stops.
    while (static_cast<long>(text.size()) <= kMaxScriptBytes) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0) {
            break;
        }
        if (count < 0 && errno != EINTR) {
            return fail(std::string("cannot be read: ") + std::strerror(errno));
        }
        // An interrupted read gives -1 with EINTR; max() turns that into nothing appended, and the
        // loop reads again.
        text.append(buffer, static_cast<size_t>(std::max<ssize_t>(count, 0)));
    }
    if (static_cast<long>(text.size()) > kMaxScriptBytes) {
        return fail(tooLarge);
    }
    ::close(fd);
    return true;
}

// Stops at the first bad line. commands then still holds those from the lines before it, so the
// result counts only when this returns true.
bool parseInputScript(const std::string& text, std::vector<ScriptCommand>& commands,
                      std::string& error) {
    commands.clear();
    std::string_view rest(text);
    int lineNumber = 0;
    long lastFrame = 0;
    while (!rest.empty()) {
        // Blank and comment lines are counted too, so the number in an error matches the line in
        // the file.
        ++lineNumber;
        size_t newline = rest.find('\n');
        std::string_view line = trim(rest.substr(0, newline));
        rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
        // A # starts a comment only at the beginning of a line; after a command it is read as one
        // more argument.
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::string where = std::to_string(lineNumber) + ": ";
        ScriptCommand command;
        command.line = lineNumber;
        const std::string_view frameText = nextWord(line);
        auto [end, ec] =
            std::from_chars(frameText.data(), frameText.data() + frameText.size(), command.frame);
        // The digit test refuses a minus sign, which from_chars would accept. The word cannot be
        // empty here, since the line was trimmed and is not blank. "12x" fails because end stops
        // at the x, and a number too big for the type comes back as an error in ec.
        if (frameText.front() < '0' || frameText.front() > '9' || ec != std::errc() ||
            end != frameText.data() + frameText.size() || command.frame > kMaxScriptFrame) {
            error = where + "expected a frame number 0.." + std::to_string(kMaxScriptFrame) +
                    " first, got " + quoted(frameText);
            return false;
        }
        // Equal frames are allowed, so several commands can share one frame and stay in the order
        // of their lines.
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

// Writes the line that parseInputScript() would read back as this command, without a newline. The
// source line number is not part of it.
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
    return text + "quit";
}

// Null for a key that scripts cannot name, so callers must test before using the result. The names
// are string literals and stay valid for the whole run.
const char* scriptKeyName(engine::KeyCode key) {
    for (const auto& [name, code] : kKeys) {
        if (code == key) {
            return name;
        }
    }
    return nullptr;
}

} // namespace desktop
