/*
 * Pins down the text form of an input script in both directions: lines of text into ScriptCommand
 * values, and a command back into its line. The expected commands are built by hand with make and
 * at, then compared with what parseInputScript fills in, including the source line it records for
 * each command. Bad lines are checked through the error text, which opens with the line number,
 * and screenshot names also directly through checkScreenshotName. The last tests format commands
 * and read them back, so a change to the syntax has to be made in the parser and the formatter
 * together.
 */
#include "desktop/InputScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using desktop::ScriptCommand;
using engine::KeyCode;
using Kind = ScriptCommand::Kind;

namespace {

// Fields not passed here keep ScriptCommand's defaults, so a test sets only what its kind of
// command uses, and the comparison also shows that the parser left the rest alone.
ScriptCommand make(long frame, Kind kind, int line) {
    ScriptCommand command;
    command.frame = frame;
    command.kind = kind;
    command.line = line;
    return command;
}

// Takes the command by value and returns the changed copy, so it can wrap a make call inside a
// push_back.
ScriptCommand at(ScriptCommand command, float x, float y) {
    command.point = {x, y};
    return command;
}

} // namespace

TEST(InputScript, ReadsEveryCommandAndSkipsBlankAndCommentLines) {
    const std::string text = "# a new player's first run\n"
                             "\n"
                             "0 tap 960 540\r\n"
                             "  12\tswipe   down  \n"
                             "   # indented comment\n"
                             "12 touch down -20.5 1200\n"
                             "13 touch move 1e3 0.25\n"
                             "14 touch up 1000 0\n"
                             "30 key back\n"
                             "31 key backspace\n"
                             "32 key up\n"
                             "33 key down\n"
                             "34 key space\n"
                             "35 key p\n"
                             "36 key 1\n"
                             "37 key 2\n"
                             "38 key 3\n"
                             "40 screenshot shots/after the crash #1.png  \n"
                             "40 autopilot on\n"
                             "40 autopilot  off \n"
                             "40 quit";
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(desktop::parseInputScript(text, commands, error)) << error;

    std::vector<ScriptCommand> expected;
    expected.push_back(at(make(0, Kind::TAP, 3), 960, 540));
    expected.push_back(make(12, Kind::SWIPE, 4));
    // back() is the command pushed just before, so each of these field settings must directly
    // follow its own push_back.
    expected.back().direction = ScriptCommand::Direction::DOWN;
    // In the order of the script's touch lines. The negative x and the exponent form 1e3 are
    // expected as plain numbers, -20.5 and 1000, with no clamping.
    const struct {
        ScriptCommand::Phase phase;
        engine::Vec2 point;
    } touches[] = {{ScriptCommand::Phase::DOWN, {-20.5f, 1200}},
                   {ScriptCommand::Phase::MOVE, {1000, 0.25f}},
                   {ScriptCommand::Phase::UP, {1000, 0}}};
    for (int i = 0; i < 3; ++i) {
        expected.push_back(
            at(make(12 + i, Kind::TOUCH, 6 + i), touches[i].point.x, touches[i].point.y));
        expected.back().phase = touches[i].phase;
    }
    const KeyCode keys[] = {KeyCode::BACK,       KeyCode::BACKSPACE, KeyCode::UP_ARROW,
                            KeyCode::DOWN_ARROW, KeyCode::SPACE,     KeyCode::P,
                            KeyCode::DIGIT_1,    KeyCode::DIGIT_2,   KeyCode::DIGIT_3};
    for (int i = 0; i < 9; ++i) {
        expected.push_back(make(30 + i, Kind::KEY, 9 + i));
        expected.back().key = keys[i];
    }
    expected.push_back(make(40, Kind::SCREENSHOT, 18));
    expected.back().file = "shots/after the crash #1.png";
    expected.push_back(make(40, Kind::AUTOPILOT, 19));
    expected.back().on = true;
    // "autopilot off" is expected as the untouched default of the on field, so this check relies
    // on that default being false.
    expected.push_back(make(40, Kind::AUTOPILOT, 20));
    expected.push_back(make(40, Kind::QUIT, 21));

    // Stops the test on a wrong count, since the loop below indexes commands by the size of
    // expected and would read past the end of a shorter list.
    ASSERT_EQ(commands.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(commands[i], expected[i]) << "command " << i << ", line " << expected[i].line;
    }
}

// A script without commands is valid input: parsing succeeds with an empty list instead of
// reporting an error.
TEST(InputScript, AnEmptyOrCommentOnlyScriptHasNoCommands) {
    for (const char* text : {"", "\n\n", "# nothing to do\n   \n"}) {
        std::vector<ScriptCommand> commands;
        std::string error;
        EXPECT_TRUE(desktop::parseInputScript(text, commands, error)) << error;
        EXPECT_TRUE(commands.empty());
    }
}

TEST(InputScript, RefusesABadLineWithItsLineNumberAndReason) {
    const struct {
        const char* text;
        const char* error; // the error must start with this
    } cases[] = {
        {"10 jump", "1: unknown command 'jump'"},
        {"10 TAP 1 2", "1: unknown command 'TAP'"},
        {"10tap 1 2", "1: expected a frame number"},
        {"-1 quit", "1: expected a frame number"},
        {"+1 quit", "1: expected a frame number"},
        {"1.5 quit", "1: expected a frame number"},
        {"tap 1 2", "1: expected a frame number"},
        {"1000000001 quit", "1: expected a frame number 0..1000000000"},
        {"99999999999999999999 quit", "1: expected a frame number"},
        {"10", "1: missing command"},
        {"10 quit\n5 quit", "2: frame 5 comes after frame 10"},
        {"\n# comment\n\n20 tap 1 2\r\n10 tap 1 2", "5: frame 10 comes after frame 20"},
        {"10 tap 5", "1: tap: expected 'tap X Y'"},
        {"10 tap 1 2 3", "1: tap: expected 'tap X Y'"},
        {"10 tap a b", "1: tap: expected 'tap X Y'"},
        {"10 tap 1,5 2", "1: tap: expected 'tap X Y'"},
        {"10 tap nan 1", "1: tap: expected 'tap X Y'"},
        {"10 tap 1 inf", "1: tap: expected 'tap X Y'"},
        {"10 swipe north", "1: swipe: expected up, down, left or right, got 'north'"},
        {"10 swipe", "1: swipe: expected up, down, left or right"},
        {"10 swipe up up", "1: swipe: expected up"},
        {"10 touch press 1 2", "1: touch: expected down, move or up, got 'press'"},
        {"10 touch", "1: touch: expected down, move or up"},
        {"10 touch down 1", "1: touch: expected 'touch down X Y'"},
        {"10 touch move x 1", "1: touch: expected 'touch move X Y'"},
        {"10 key q", "1: key: expected back, backspace, up, down, space, p, 1, 2 or 3, got 'q'"},
        {"10 key P", "1: key: expected"},
        {"10 key", "1: key: expected"},
        {"10 key 4", "1: key: expected"},
        {"10 key up down", "1: key: expected"},
        {"10 screenshot", "1: screenshot: missing file name"},
        {"10 screenshot   \t", "1: screenshot: missing file name"},
        // A screenshot stays inside the screenshot folder and is a PNG.
        {"10 screenshot /tmp/x.png", "1: screenshot: '/tmp/x.png' is an absolute path"},
        {"10 screenshot ../x.png", "1: screenshot: '../x.png' has a '..' part"},
        {"10 screenshot shots/../../x.png", "1: screenshot: 'shots/../../x.png' has a '..' part"},
        {"10 screenshot shots/..", "1: screenshot: 'shots/..' has a '..' part"},
        {"10 screenshot x.PNG", "1: screenshot: 'x.PNG' must be a file name ending in .png"},
        {"10 screenshot shots/", "1: screenshot: 'shots/' must be a file name ending in .png"},
        {"10 screenshot shots/.png", "1: screenshot: 'shots/.png' must be a file name"},
        {"10 screenshot a\x01"
         "b.png",
         "1: screenshot: 'a\\x01b.png' holds a control character"},
        // What a line holds is shown escaped: control characters, backslashes, bytes that are
        // not UTF-8 (an overlong '/', a lone continuation byte, a cut sequence, a C1 control).
        {"10 jump\x1b[2J\x7f", "1: unknown command 'jump\\x1b[2J\\x7f'"},
        {"10 swipe \xc3\xa9\xc0\xaf\x80\xe2\x82", "1: swipe: expected up, down, left or right, "
                                                  "got '\xc3\xa9\\xc0\\xaf\\x80\\xe2\\x82'"},
        {"10 key \xc2\x9b\\", "1: key: expected back, backspace, up, down, space, p, 1, 2 or 3, "
                              "got '\\xc2\\x9b\\x5c'"},
        {"\x01 quit", "1: expected a frame number 0..1000000000 first, got '\\x01'"},
        {"10 quit now", "1: quit: takes nothing after it"},
        {"10 autopilot", "1: autopilot: expected on or off, got ''"},
        {"10 autopilot yes", "1: autopilot: expected on or off, got 'yes'"},
        {"10 autopilot on off", "1: autopilot: expected on or off"},
    };
    for (const auto& c : cases) {
        // Adds the script text to a failure message, as the checks below do not say which case
        // they ran.
        SCOPED_TRACE(c.text);
        std::vector<ScriptCommand> commands;
        std::string error;
        EXPECT_FALSE(desktop::parseInputScript(c.text, commands, error));
        // rfind with position 0 can match only at the very start, so it gives 0 when the error
        // begins with the expected text and npos otherwise. This lets a case list just the part of
        // the message it cares about.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "error was: " << error;
    }
}

// Two dots are refused only when they form a whole path part, so "..hidden" and "a..png" pass. A
// leading "./", a doubled slash, spaces, # and valid UTF-8 letters pass too.
TEST(InputScript, TakesScreenshotNamesThatStayInsideTheFolder) {
    for (const char* name : {"a.png", "shots/after the crash #1.png", "./a.png", "..hidden/a.png",
                             "a..png", "shots//a.png", "l\xc3\xa9kki.png"}) {
        std::string error;
        EXPECT_TRUE(desktop::checkScreenshotName(name, error)) << name << ": " << error;
    }
}

// Frames must not decrease, but equal ones are fine: several commands can share frame 5 and keep
// the order they were written in.
TEST(InputScript, KeepsFramesThatRepeat) {
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(desktop::parseInputScript("5 key p\n5 key p\n5 quit\n", commands, error)) << error;
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[2].kind, Kind::QUIT);
}

// The coordinates have at most one decimal, because the formatter writes no more for touches and a
// finer value would not come back equal. The frames are in rising order, because the parser
// refuses the joined text otherwise.
TEST(InputScript, AFormattedCommandReadsBackTheSame) {
    std::vector<ScriptCommand> commands;
    commands.push_back(at(make(0, Kind::TAP, 0), 960, 540));
    commands.push_back(make(7, Kind::SWIPE, 0));
    commands.back().direction = ScriptCommand::Direction::LEFT;
    commands.push_back(at(make(8, Kind::TOUCH, 0), -3.5f, 1079.9f));
    commands.back().phase = ScriptCommand::Phase::MOVE;
    commands.push_back(at(make(8, Kind::TOUCH, 0), 0, 0));
    commands.back().phase = ScriptCommand::Phase::UP;
    commands.push_back(make(9, Kind::KEY, 0));
    commands.back().key = KeyCode::BACKSPACE;
    commands.push_back(make(9, Kind::SCREENSHOT, 0));
    commands.back().file = "out dir/frame 9.png";
    commands.push_back(make(9, Kind::AUTOPILOT, 0));
    commands.back().on = true;
    commands.push_back(make(10, Kind::AUTOPILOT, 0));
    commands.push_back(make(10, Kind::QUIT, 0));

    std::string text;
    for (const ScriptCommand& command : commands) {
        // The formatter returns the line without its newline, so the newline is added here to keep
        // the commands apart.
        text += desktop::formatScriptCommand(command) + "\n";
    }
    std::vector<ScriptCommand> read;
    std::string error;
    ASSERT_TRUE(desktop::parseInputScript(text, read, error)) << error << "\n" << text;
    ASSERT_EQ(read.size(), commands.size());
    for (size_t i = 0; i < read.size(); ++i) {
        read[i].line = 0;
        EXPECT_EQ(read[i], commands[i]) << desktop::formatScriptCommand(commands[i]);
    }
}

// Values are rounded, not cut: 590.04 becomes 590.0, -0.26 becomes -0.3, and 1080.96 carries over
// to 1081.0. A whole number still gets its decimal, as 960 becomes 960.0.
TEST(InputScript, WritesTouchPointsToOneDecimal) {
    ScriptCommand command = at(make(12, Kind::TOUCH, 0), 960, 590.04f);
    command.phase = ScriptCommand::Phase::MOVE;
    EXPECT_EQ(desktop::formatScriptCommand(command), "12 touch move 960.0 590.0");
    command.point = {-0.26f, 1080.96f};
    command.phase = ScriptCommand::Phase::DOWN;
    EXPECT_EQ(desktop::formatScriptCommand(command), "12 touch down -0.3 1081.0");
}
