/*
 * Checks that live input events recorded frame by frame become script text that plays back as the
 * same events. Events are made by hand or come from a ScriptPlayer, go into a ScriptRecorder
 * through record, and come out through text, which parseInputScript and a second player can read
 * again. The first tests never open the recorder and look only at its text in memory. The fixture
 * tests go through open, record, endFrame and finish in that order and compare the file on disk,
 * including when open refuses the path.
 */
#include "desktop/ScriptRecorder.h"

#include "EventTimeline.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

using desktop::ScriptCommand;
using desktop::ScriptPlayer;
using desktop::ScriptRecorder;
using engine::InputEvent;
using engine::KeyCode;
using testing_timeline::playerFor;
using testing_timeline::timeline;

namespace {

// The location is what the recorder prints, so the tests choose coordinates whose rounding shows;
// the fields not set here keep InputEvent's defaults.
InputEvent touchEvent(InputEvent::Type type, float x, float y) {
    InputEvent event;
    event.type = type;
    event.location = {x, y};
    return event;
}

InputEvent keyEvent(InputEvent::Type type, KeyCode key) {
    InputEvent event;
    event.type = type;
    event.key = key;
    return event;
}

// The script lines of a recording, without its comment lines.
std::vector<std::string> scriptLines(const std::string& text) {
    // Comment lines are dropped so that the tests do not depend on the wording of the recorder's
    // header, only on its commands and their order.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') {
            lines.push_back(line);
        }
    }
    return lines;
}

// Plays `player` frame by frame into `recorder`, as the main loop does with --script and --record.
void playInto(const ScriptPlayer& player, ScriptRecorder& recorder) {
    // The last frame is included because it can hold commands itself, such as the quit on frame 40
    // below.
    for (long frame = 0; frame <= player.lastFrame(); ++frame) {
        std::vector<InputEvent> events;
        const ScriptPlayer::Requests requests = player.play(frame, events);
        // Events are recorded before the quit is looked at, so input on the quitting frame is
        // kept.
        recorder.record(frame, events);
        if (requests.quit) {
            recorder.recordQuit(frame);
            return;
        }
    }
}

} // namespace

// The comparison is between event timelines, not texts: the recorder writes coordinates with one
// decimal, so "960 540" comes back as "960.0 540.0". The script crowds frames on purpose. A script
// key is down for one frame, so the back key pressed on frame 3 is released on frame 4, the same
// frame on which it is pressed again, and the recorder has to keep the two presses apart.
TEST(ScriptRecorder, ARecordedScriptReplaysToTheSameEvents) {
    const ScriptPlayer original = playerFor("# overlapping gestures and keys on shared frames\n"
                                            "0 tap 960 540\n"
                                            "1 key space\n"
                                            "2 swipe up\n"
                                            "3 tap 100.5 -20\n"
                                            "3 key back\n"
                                            "4 key back\n"
                                            "5 touch down 1919.9 1079.9\n"
                                            "5 key p\n"
                                            "6 touch move 5 5\n"
                                            "6 touch up 5 5\n"
                                            "9 swipe left\n"
                                            "9 key backspace\n"
                                            "10 key up\n"
                                            "10 key down\n"
                                            "40 quit\n");
    ScriptRecorder recorder("unused");
    playInto(original, recorder);

    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(desktop::parseInputScript(recorder.text(), commands, error)) << error << "\n"
                                                                             << recorder.text();
    // The replay is built from the recorded text alone, so anything the recorder lost or moved to
    // another frame shows up as a difference in the timelines.
    const ScriptPlayer replay(commands);
    EXPECT_EQ(timeline(replay), timeline(original)) << recorder.text();
    EXPECT_EQ(replay.lastFrame(), 40);
    std::vector<InputEvent> events;
    // The quit is a request that play returns, not an event in the list, so it is checked
    // separately.
    EXPECT_TRUE(replay.play(40, events).quit);
}

// Coordinates are rounded to one decimal: 123.44 becomes 123.4 and 80.06 becomes 80.1. The key
// gives one line for its press and release together: down on frame 5 and up on frame 6 is "5 key
// space", because playing that line releases the key a frame later.
TEST(ScriptRecorder, WritesTouchesAndNamedKeysAsScriptLines) {
    ScriptRecorder recorder("unused");
    recorder.record(3, touchEvent(InputEvent::Type::TOUCH_DOWN, 123.44f, 80.06f));
    recorder.record(4, touchEvent(InputEvent::Type::TOUCH_MOVE, 150, 80));
    recorder.record(5, std::vector<InputEvent>{
                           touchEvent(InputEvent::Type::TOUCH_UP, 150, 80),
                           keyEvent(InputEvent::Type::KEY_DOWN, KeyCode::SPACE),
                       });
    recorder.record(6, keyEvent(InputEvent::Type::KEY_UP, KeyCode::SPACE));
    EXPECT_EQ(scriptLines(recorder.text()),
              (std::vector<std::string>{"3 touch down 123.4 80.1", "4 touch move 150.0 80.0",
                                        "5 touch up 150.0 80.0", "5 key space"}));
}

// A cancelled touch, the keys W, F11 and NONE, and the application's own events must leave no line
// at all. A line the parser did not know would make the whole recording unreadable, so they are
// left out instead of written in some other form.
TEST(ScriptRecorder, SkipsInputAScriptCannotSay) {
    ScriptRecorder recorder("unused");
    recorder.record(1, std::vector<InputEvent>{
                           touchEvent(InputEvent::Type::TOUCH_CANCEL, 1, 1),
                           keyEvent(InputEvent::Type::KEY_DOWN, KeyCode::W),
                           keyEvent(InputEvent::Type::KEY_UP, KeyCode::W),
                           keyEvent(InputEvent::Type::KEY_DOWN, KeyCode::F11),
                           keyEvent(InputEvent::Type::KEY_UP, KeyCode::F11),
                           keyEvent(InputEvent::Type::KEY_UP, KeyCode::NONE),
                       });
    InputEvent other;
    for (InputEvent::Type type : {InputEvent::Type::ENTER_BACKGROUND,
                                  InputEvent::Type::ENTER_FOREGROUND, InputEvent::Type::QUIT}) {
        other.type = type;
        recorder.record(2, other);
    }
    EXPECT_TRUE(scriptLines(recorder.text()).empty()) << recorder.text();
}

// A key's line is placed one frame before its release: up on frame 20 gives "19 key back", which
// sorts after the touch on frame 15 although the key went down on frame 10. The repeated press on
// frame 12 adds no second line. A release on frame 0 has no earlier frame and stays at 0, and a
// key never released is written at its press, frame 30.
TEST(ScriptRecorder, AHeldKeyKeepsItsReleaseFrame) {
    // A script's key is down for one frame; the game acts on the release, so that frame stays.
    ScriptRecorder recorder("unused");
    recorder.record(10, keyEvent(InputEvent::Type::KEY_DOWN, KeyCode::BACK));
    recorder.record(12, keyEvent(InputEvent::Type::KEY_DOWN, KeyCode::BACK)); // key repeat
    recorder.record(15, touchEvent(InputEvent::Type::TOUCH_DOWN, 1, 2));
    recorder.record(20, keyEvent(InputEvent::Type::KEY_UP, KeyCode::BACK));
    recorder.record(0, keyEvent(InputEvent::Type::KEY_UP, KeyCode::P)); // pressed before recording
    recorder.record(30, keyEvent(InputEvent::Type::KEY_DOWN, KeyCode::SPACE)); // still held
    EXPECT_EQ(scriptLines(recorder.text()),
              (std::vector<std::string>{"0 key p", "15 touch down 1.0 2.0", "19 key back",
                                        "30 key space"}));

    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(desktop::parseInputScript(recorder.text(), commands, error)) << error;
    // Played back, the line on frame 19 must release the key on frame 20, as in the recorded
    // session.
    const std::vector<std::string> events = timeline(ScriptPlayer(commands));
    EXPECT_NE(std::find(events.begin(), events.end(), "20 KEY_UP 6"), events.end());
}

// Gives each test an empty folder of its own and collects the error lines logged meanwhile, so a
// test can also require that nothing was logged.
class ScriptRecorderFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vv-recorder-XXXXXX").string();
        // mkdtemp replaces the X's in the string it is given, so pattern holds the real folder
        // name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        engine::Log::setSink(
            [this](engine::LogLevel level, const std::string&, const std::string& text) {
                if (level == engine::LogLevel::ERROR) {
                    errors_.push_back(text);
                }
            });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it has to be removed before the fixture is
        // destroyed.
        engine::Log::setSink({});
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // Reads the bytes unchanged; a file that cannot be opened reads as an empty string.
    static std::string read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path dir_;
    std::vector<std::string> errors_;
};

// Follows one file from open to finish. The old contents are long so that a remainder would show
// if the file were overwritten without being cut, and the name has a space in it.
TEST_F(ScriptRecorderFile, WritesTheLinesAsTheSessionGoesAndTheWholeScriptAtTheEnd) {
    const std::filesystem::path path = dir_ / "my run.txt";
    std::ofstream(path) << "old contents that are much longer than the new script will be\n";
    ScriptRecorder recorder(path.string());
    std::string error;
    ASSERT_TRUE(recorder.open(error)) << error;
    EXPECT_EQ(read(path), recorder.text()) << "the old contents go at once";

    // A frame's lines are in the file once the next frame has ended.
    recorder.record(1, touchEvent(InputEvent::Type::TOUCH_DOWN, 1, 1));
    // Ending frame 1 does not yet write its line: a key released on frame 2 still becomes a line
    // of frame 1, so that frame is settled only when frame 2 ends.
    recorder.endFrame(1);
    EXPECT_TRUE(scriptLines(read(path)).empty()) << read(path);
    recorder.endFrame(2);
    EXPECT_EQ(scriptLines(read(path)), (std::vector<std::string>{"1 touch down 1.0 1.0"}));
    // While a key is held, its line's place is open, and the lines after its press wait.
    recorder.record(3, keyEvent(InputEvent::Type::KEY_DOWN, KeyCode::P));
    recorder.record(4, touchEvent(InputEvent::Type::TOUCH_UP, 1, 1));
    recorder.endFrame(4);
    recorder.endFrame(5);
    EXPECT_EQ(scriptLines(read(path)), (std::vector<std::string>{"1 touch down 1.0 1.0"}));
    // The release on frame 6 settles the key's line at frame 5, so the waiting touch of frame 4
    // and the key are written together, in frame order.
    recorder.record(6, keyEvent(InputEvent::Type::KEY_UP, KeyCode::P));
    recorder.endFrame(6);
    EXPECT_EQ(scriptLines(read(path)),
              (std::vector<std::string>{"1 touch down 1.0 1.0", "4 touch up 1.0 1.0", "5 key p"}));
    // With no release to place it, finish writes this key at its press, before the quit line.
    recorder.record(8, keyEvent(InputEvent::Type::KEY_DOWN, KeyCode::SPACE)); // still held
    recorder.recordQuit(9);
    ASSERT_TRUE(recorder.finish());

    EXPECT_EQ(read(path), recorder.text());
    EXPECT_EQ(scriptLines(read(path)),
              (std::vector<std::string>{"1 touch down 1.0 1.0", "4 touch up 1.0 1.0", "5 key p",
                                        "8 key space", "9 quit"}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left behind";
    EXPECT_TRUE(errors_.empty());
}

// Each path must be refused by open with its own reason, and nothing may change on disk. Both
// links matter: writing through the first would alter target.txt, and through the dangling one
// would create nowhere.txt.
TEST_F(ScriptRecorderFile, RefusesAnythingButARegularFileOrANewPathAndLeavesItAsItWas) {
    const std::filesystem::path target = dir_ / "target.txt";
    std::ofstream(target) << "keep\n";
    std::filesystem::create_symlink(target, dir_ / "link.txt");
    std::filesystem::create_symlink(dir_ / "nowhere.txt", dir_ / "dangling.txt");
    // Opening a FIFO for writing normally blocks until a reader appears, so a recorder that did
    // not check the file type first could hang here.
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    const struct {
        std::string path;
        std::string error; // the reason starts with this
    } cases[] = {
        {(dir_ / "no such dir" / "rec.txt").string(), "cannot be written"},
        {dir_.string(), "is a folder"},
        {(dir_ / "link.txt").string(), "is a symbolic link"},
        {(dir_ / "dangling.txt").string(), "is a symbolic link"},
        {(dir_ / "fifo").string(), "is not a regular file"},
        {"", "no file name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ScriptRecorder recorder(c.path);
        std::string error;
        EXPECT_FALSE(recorder.open(error));
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        // After a refused open the recorder can still be called as usual; it writes nothing, and
        // finish reports failure.
        recorder.record(1, touchEvent(InputEvent::Type::TOUCH_DOWN, 1, 1));
        recorder.endFrame(2);
        EXPECT_FALSE(recorder.finish());
    }
    EXPECT_EQ(read(target), "keep\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "link.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "nowhere.txt"));
    EXPECT_TRUE(std::filesystem::is_fifo(dir_ / "fifo"));
    EXPECT_TRUE(errors_.empty()) << "the caller logs the reason";
}
