// The input-script format read by --script and written by --record: one command a line,
// "FRAME tap X Y", "FRAME swipe up", "FRAME touch down X Y", "FRAME key back", "FRAME screenshot
// FILE", "FRAME autopilot on|off", "FRAME quit". ScriptPlayer turns the commands into input;
// ScriptRecorder writes them.
#pragma once

#include "engine/base/Vec2.h"
#include "engine/events/KeyCode.h"

#include <string>
#include <string_view>
#include <vector>

namespace desktop {

struct ScriptCommand {
    enum class Kind { TAP, SWIPE, TOUCH, KEY, SCREENSHOT, AUTOPILOT, QUIT };
    enum class Direction { UP, DOWN, LEFT, RIGHT };
    enum class Phase { DOWN, MOVE, UP };

    long frame = 0; // frames since start, the first frame is 0
    Kind kind = Kind::QUIT;
    engine::Vec2 point;                          // TAP, TOUCH: design points, y up
    Direction direction = Direction::UP;         // SWIPE
    Phase phase = Phase::DOWN;                   // TOUCH
    engine::KeyCode key = engine::KeyCode::NONE; // KEY: one of the keys scriptKeyName() knows
    std::string file; // SCREENSHOT: a name under the screenshot folder, may contain spaces
    bool on = false;  // AUTOPILOT: hands the rider to it, or back
    int line = 0;     // where it was read, 1-based; 0 if not read

    bool operator==(const ScriptCommand&) const = default;
};

// Frames above this are refused: years of play, and room for a gesture's later steps.
inline constexpr long kMaxScriptFrame = 1'000'000'000;

// Scripts longer than this are refused unread: no hand-written or recorded script comes near.
inline constexpr long kMaxScriptBytes = 16L * 1024 * 1024;

// Reads a script file into `text`. Only a regular file of at most kMaxScriptBytes is read; a
// folder, FIFO, device or socket is refused without waiting on it. On failure returns false with
// `error` as the reason, for the caller to put after the file name.
bool readInputScriptFile(const std::string& path, std::string& text, std::string& error);

// Parses a whole script. Blank lines and lines starting with '#' are skipped; frames must not
// decrease; a screenshot's name must pass checkScreenshotName(). On failure returns false with
// `error` as "LINE: reason" (the caller puts the file name in front), the line's own text shown
// escaped, and `commands` holds what was read before the bad line.
bool parseInputScript(const std::string& text, std::vector<ScriptCommand>& commands,
                      std::string& error);

// A screenshot's name stays inside the screenshot folder: relative, no ".." part, no control
// character, ending in ".png" ("shots/after the jump.png"). False with `error` saying why.
bool checkScreenshotName(const std::string& name, std::string& error);

// `text` with control characters, backslashes and bytes that are not UTF-8 written as \xNN, so
// an error line shows what a file holds and nothing the terminal would act on.
std::string escapedText(std::string_view text);

// One script line without the newline, e.g. "12 touch move 960.0 590.0" (X Y to 1 decimal).
std::string formatScriptCommand(const ScriptCommand& command);

// The script's name for a key ("back", "backspace", "up", "down", "space", "p", "1".."3"), or
// nullptr for a key a script cannot name.
const char* scriptKeyName(engine::KeyCode key);

} // namespace desktop
