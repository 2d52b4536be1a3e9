/*
 * Feeds argument lists to desktop::parseCommandLine and checks what comes back: filled options for
 * a good line, an error text for a bad one. One table pairs arguments with the changes they make
 * to default options, the other with text the error must hold. The last two tests cover what the
 * tables leave out: a failed parse keeps the caller's options as they were, and the argc/argv form
 * drops the program name.
 */
#include "desktop/CommandLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using desktop::Options;
using desktop::StartPoint;

namespace {

// Puts the arguments back into one command line for the failure trace: {"--size", "12"} becomes
// "vantu-viror --size 12". Nothing is quoted, so an argument holding a space looks like two.
std::string joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) {
        text += (text.empty() ? "" : " ") + arg;
    }
    return "vantu-viror " + text;
}

// The arguments are parsed into fresh options and compared with defaults that expect has altered,
// so a row can also fail when its option changes a field it does not list.
struct GoodCase {
    std::vector<std::string> args;
    std::function<void(Options&)> expect; // what changes from the defaults
};

struct BadCase {
    std::vector<std::string> args;
    std::string error; // the error line must contain this
};

} // namespace

TEST(CommandLine, AcceptsEveryOptionInBothForms) {
    // Expects startGiven along with the point: the splash row expects a value-initialised
    // StartPoint, so the flag is what shows that the option was given.
    const auto startAt = [](StartPoint point) {
        // Captured by value: the returned function runs after startAt has returned, when a
        // reference to its parameter would dangle.
        return [point](Options& o) {
            o.start = point;
            o.startGiven = true;
        };
    };
    const GoodCase cases[] = {
        {{}, [](Options&) {}},
        {{"--windowed"}, [](Options&) {}},
        {{"--fullscreen"}, [](Options& o) { o.windowMode = Options::WindowMode::FULLSCREEN; }},
        {{"--size", "1920x1080"},
         [](Options& o) {
             o.width = 1920;
             o.height = 1080;
             o.sizeGiven = true;
         }},
        {{"--size=800X600"},
         [](Options& o) {
             o.width = 800;
             o.height = 600;
             o.sizeGiven = true;
         }},
        {{"--size", "64x16384"},
         [](Options& o) {
             // Both ends of the allowed range, 64 and 16384, are accepted; the refusal table tries
             // 63 and 16385.
             o.width = 64;
             o.height = 16384;
             o.sizeGiven = true;
         }},
        {{"--size", "100x100", "--size", "300x200"},
         [](Options& o) {
             // A repeated option is no error: the later value replaces the earlier, so 300x200
             // stands.
             o.width = 300;
             o.height = 200;
             o.sizeGiven = true;
         }},
        {{"--headless", "--frames", "600"},
         [](Options& o) {
             o.headless = true;
             o.frames = 600;
         }},
        {{"--frames=1"}, [](Options& o) { o.frames = 1; }},
        {{"--script", "my run.txt", "--record=out/rec.txt"},
         [](Options& o) {
             o.scriptFile = "my run.txt";
             o.recordFile = "out/rec.txt";
         }},
        {{"--script=--odd-name"}, [](Options& o) { o.scriptFile = "--odd-name"; }},
        {{"--shots", "my shots"}, [](Options& o) { o.shotsDir = "my shots"; }},
        {{"--script", "-"}, [](Options& o) { o.scriptFile = "-"; }},
        {{"--autopilot", "--mute", "--debug-draw"},
         [](Options& o) {
             o.autopilot = true;
             o.mute = true;
             o.debugDraw = true;
         }},
        {{"--help"}, [](Options& o) { o.help = true; }},
        {{"--version"}, [](Options& o) { o.version = true; }},
        {{"--start", "splash"}, startAt({})},
        {{"--start", "menu"}, startAt({StartPoint::Kind::MENU, 0, 0})},
        {{"--start=levels"}, startAt({StartPoint::Kind::LEVELS, 0, 0})},
        {{"--start", "map:2"}, startAt({StartPoint::Kind::MAP, 2, 0})},
        {{"--start=run:3:13"}, startAt({StartPoint::Kind::RUN, 3, 13})},
        {{"--start", "run:0:0"}, startAt({StartPoint::Kind::RUN, 0, 0})},
        {{"--data-dir", "/tmp/vv data", "--assets=/opt/vv/Resources"},
         [](Options& o) {
             o.dataDir = "/tmp/vv data";
             o.assetsDir = "/opt/vv/Resources";
         }},
        {{"--log-level", "debug"}, [](Options& o) { o.logLevel = engine::LogLevel::DEBUG; }},
        {{"--log-level=none"}, [](Options& o) { o.logLevel = engine::LogLevel::NONE; }},
        // Without a window the window options do not matter, so they cannot conflict.
        {{"--headless", "--windowed", "--fullscreen"},
         [](Options& o) {
             o.headless = true;
             o.windowMode = Options::WindowMode::FULLSCREEN;
         }},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(joined(c.args));
        Options expected;
        c.expect(expected);
        Options parsed;
        std::string error;
        // A failed parse ends the test here, since comparing the options after it would tell
        // nothing; the remaining rows are then not tried.
        ASSERT_TRUE(desktop::parseCommandLine(c.args, parsed, error)) << error;
        EXPECT_EQ(parsed, expected);
    }
}

TEST(CommandLine, RefusesABadCommandLineWithALineNamingTheOption) {
    // A size of the wrong shape, or with a side as long as 99999999999, gets the WxH complaint,
    // while well-formed numbers outside 64..16384 get the range one. A separate next word such as
    // "--mute" is not taken as a value, so "--script --mute" lacks its FILE, yet "--frames -1"
    // does take "-1" and refuses it as a number. A file name with two leading dashes needs the "="
    // form, as in "--script=--odd-name" in the other table.
    const BadCase cases[] = {
        {{"--size", "12"}, "--size: expected WxH, got '12'"},
        {{"--size=10x"}, "--size: expected WxH, got '10x'"},
        {{"--size", "x10"}, "--size: expected WxH"},
        {{"--size", "10x10x10"}, "--size: expected WxH"},
        {{"--size", "-64x64"}, "--size: expected WxH"},
        {{"--size", "+64x64"}, "--size: expected WxH"},
        {{"--size", "1280 x720"}, "--size: expected WxH"},
        {{"--size", "63x100"}, "--size: each side must be 64..16384, got '63x100'"},
        {{"--size", "100x16385"}, "--size: each side must be 64..16384"},
        {{"--size", "0x0"}, "--size: each side must be"},
        {{"--size", "99999999999x720"}, "--size: expected WxH"},
        {{"--size"}, "--size: missing WxH"},
        {{"--frames", "0"}, "--frames: expected a whole number of at least 1, got '0'"},
        {{"--frames", "-1"}, "--frames: expected a whole number"},
        {{"--frames=1.5"}, "--frames: expected a whole number"},
        {{"--frames", "ten"}, "--frames: expected a whole number"},
        {{"--frames", "99999999999999999999999"}, "--frames: expected a whole number"},
        {{"--frames"}, "--frames: missing N"},
        {{"--script"}, "--script: missing FILE"},
        {{"--script", "--mute"}, "--script: missing FILE"},
        {{"--record="}, "--record: missing FILE"},
        {{"--data-dir"}, "--data-dir: missing DIR"},
        {{"--assets="}, "--assets: missing DIR"},
        {{"--start", "nowhere"},
         "--start: expected splash, menu, levels, map:D or run:D:S, got 'nowhere'"},
        {{"--start", "MENU"}, "--start: expected"},
        {{"--start", "map:"}, "--start: expected"},
        {{"--start", "map:-1"}, "--start: expected"},
        {{"--start", "map:x"}, "--start: expected"},
        {{"--start", "map:1:2"}, "--start: expected"},
        {{"--start", "run:1"}, "--start: expected"},
        {{"--start", "run:1:"}, "--start: expected"},
        {{"--start", "run::2"}, "--start: expected"},
        {{"--start", "run:1:2:3"}, "--start: expected"},
        {{"--start"}, "--start: missing WHERE"},
        {{"--log-level", "loud"},
         "--log-level: expected debug, info, warn, error or none, got 'loud'"},
        {{"--log-level", "INFO"}, "--log-level: expected"},
        {{"--mute=yes"}, "--mute: takes no value, got 'yes'"},
        {{"--headless="}, "--headless: takes no value"},
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=1"}, "unknown option '--bogus'"},
        {{"-h"}, "unknown option '-h'"},
        {{"--"}, "unknown option '--'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--frames", "10", "20"}, "unexpected argument '20'"},
        {{"--windowed", "--fullscreen"}, "--windowed and --fullscreen: choose one"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(joined(c.args));
        Options parsed;
        std::string error;
        EXPECT_FALSE(desktop::parseCommandLine(c.args, parsed, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << "error was: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
}

TEST(CommandLine, LeavesTheOptionsUntouchedWhenALaterArgumentIsBad) {
    Options parsed;
    // Set beforehand so that a parse that resets the options before failing would show, as would
    // one that leaves headless and mute set from the words before "--frames 0".
    parsed.frames = 42;
    const Options before = parsed;
    std::string error;
    EXPECT_FALSE(
        desktop::parseCommandLine({"--headless", "--mute", "--frames", "0"}, parsed, error));
    EXPECT_EQ(parsed, before);
}

TEST(CommandLine, SkipsTheProgramNameOfArgv) {
    // Strings, because argv needs writable char pointers, which literals do not give.
    std::string words[] = {"vantu-viror", "--headless", "--frames", "3"};
    char* argv[] = {words[0].data(), words[1].data(), words[2].data(), words[3].data()};
    Options parsed;
    std::string error;
    // There is no null entry after the last word, so this form has to stop at the count of 4. Were
    // words[0] not dropped, it would be refused as a stray argument, like 'stray' in the refusal
    // table.
    ASSERT_TRUE(desktop::parseCommandLine(4, argv, parsed, error)) << error;
    EXPECT_TRUE(parsed.headless);
    EXPECT_EQ(parsed.frames, 3);
}
