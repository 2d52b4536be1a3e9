/*
 * Checks how script text becomes input events and per-frame requests. Most tests parse a short
 * script with playerFor(), flatten the whole playback with timeline() and compare it with expected
 * strings, which touch() and key() build through describe() so that both sides share one format.
 * The others call play() for chosen frames: input is added to the caller's vector, while
 * screenshots, quit and the autopilot come back in the returned Requests.
 */
#include "desktop/ScriptPlayer.h"

#include "EventTimeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using desktop::ScriptPlayer;
using engine::InputEvent;
using engine::KeyCode;
using engine::Vec2;
using testing_timeline::describe;
using testing_timeline::playerFor;
using testing_timeline::timeline;

namespace {

// EXPECT_EQ is a macro, so the commas of a bare braced list would split it into several arguments;
// the parentheses of this call keep the list whole.
std::vector<std::string> lines(std::initializer_list<std::string> items) {
    return items;
}

std::string touch(long frame, const char* type, float x, float y) {
    InputEvent event;
    // Any text other than DOWN or MOVE gives a TOUCH_UP, so a misspelt type shows up as a wrong
    // expectation and not as an error.
    event.type = std::string(type) == "DOWN"   ? InputEvent::Type::TOUCH_DOWN
                 : std::string(type) == "MOVE" ? InputEvent::Type::TOUCH_MOVE
                                               : InputEvent::Type::TOUCH_UP;
    event.location = {x, y};
    return describe(frame, event);
}

std::string key(long frame, bool down, KeyCode code) {
    InputEvent event;
    event.type = down ? InputEvent::Type::KEY_DOWN : InputEvent::Type::KEY_UP;
    event.key = code;
    return describe(frame, event);
}

} // namespace

TEST(ScriptPlayer, ATapPressesAtItsFrameAndReleasesTwoFramesLater) {
    const ScriptPlayer player = playerFor("10 tap 100 200.5\n");
    EXPECT_EQ(timeline(player),
              lines({touch(10, "DOWN", 100, 200.5f), touch(12, "UP", 100, 200.5f)}));
    // The last frame counts the release that the tap adds (10 + 2 = 12), not the frame written on
    // the line.
    EXPECT_EQ(player.lastFrame(), 12);
}

TEST(ScriptPlayer, ASwipeIsAFastLongDragFromTheCentreInItsDirection) {
    const struct {
        const char* name;
        Vec2 direction; // y up
    } cases[] = {{"up", {0, 1}}, {"down", {0, -1}}, {"left", {-1, 0}}, {"right", {1, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptPlayer player = playerFor(std::string("20 swipe ") + c.name + "\n");
        // The middle of the 1920 by 1080 script coordinates, where a swipe begins whatever its
        // direction.
        const Vec2 start{960, 540};
        std::vector<std::string> expected = {touch(20, "DOWN", start.x, start.y)};
        // Six moves of 50 units, one a frame: "20 swipe right" is at x 1010 on frame 21 and at x
        // 1260 on frame 26.
        for (int i = 1; i <= 6; ++i) {
            const Vec2 p = start + c.direction * (50.0f * i);
            expected.push_back(touch(20 + i, "MOVE", p.x, p.y));
        }
        // The release on frame 27 repeats the position of the sixth move, 300 units from the
        // start, so lifting the finger adds no movement.
        const Vec2 end = start + c.direction * 300.0f;
        expected.push_back(touch(27, "UP", end.x, end.y));
        EXPECT_EQ(timeline(player), expected);

        // Gesture code wants more than a tenth of the screen in under half a second.
        EXPECT_GT(end.distance(start), 1080 * 0.1f);
        // From frame 20 to 27 is 7 frames, about 0.117 s at 60 frames a second.
        EXPECT_LT((player.lastFrame() - 20) / 60.0, 0.150);
    }
}

TEST(ScriptPlayer, AKeyIsPressedForOneFrameWithItsEngineCode) {
    const struct {
        const char* name;
        KeyCode code;
    } cases[] = {{"back", KeyCode::BACK},   {"backspace", KeyCode::BACKSPACE},
                 {"up", KeyCode::UP_ARROW}, {"down", KeyCode::DOWN_ARROW},
                 {"space", KeyCode::SPACE}, {"p", KeyCode::P}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptPlayer player = playerFor(std::string("5 key ") + c.name + "\n");
        EXPECT_EQ(timeline(player), lines({key(5, true, c.code), key(6, false, c.code)}));
    }
}

TEST(ScriptPlayer, TouchLinesGiveExactlyTheEventWritten) {
    // The point at -5, 2000 lies outside the screen and must come through unclamped; two events on
    // frame 3 keep their order.
    const ScriptPlayer player =
        playerFor("3 touch down 10 20\n3 touch move 11 21\n4 touch move -5 2000\n9 touch up 7 8\n");
    EXPECT_EQ(timeline(player), lines({touch(3, "DOWN", 10, 20), touch(3, "MOVE", 11, 21),
                                       touch(4, "MOVE", -5, 2000), touch(9, "UP", 7, 8)}));
}

TEST(ScriptPlayer, WithinAFrameTouchesComeFirstThenKeysEachInScriptOrder) {
    // The tap's release and the swipe's moves fall among later lines' events.
    const ScriptPlayer player = playerFor("10 tap 1 1\n"
                                          "11 swipe right\n"
                                          "12 key space\n"
                                          "12 touch down 5 5\n"
                                          "13 key p\n");
    EXPECT_EQ(
        timeline(player),
        lines({touch(10, "DOWN", 1, 1), touch(11, "DOWN", 960, 540), touch(12, "UP", 1, 1),
               touch(12, "MOVE", 1010, 540), touch(12, "DOWN", 5, 5), key(12, true, KeyCode::SPACE),
               touch(13, "MOVE", 1060, 540), key(13, false, KeyCode::SPACE),
               key(13, true, KeyCode::P), touch(14, "MOVE", 1110, 540), key(14, false, KeyCode::P),
               touch(15, "MOVE", 1160, 540), touch(16, "MOVE", 1210, 540),
               touch(17, "MOVE", 1260, 540), touch(18, "UP", 1260, 540)}));
}

TEST(ScriptPlayer, ReportsScreenshotsAndQuitOnTheirFrameOnly) {
    const ScriptPlayer player =
        playerFor("30 screenshot a.png\n30 screenshot b c.png\n31 key p\n45 quit\n");
    std::vector<InputEvent> events;
    // Two screenshots on one frame are both reported, and a file name runs to the end of its line,
    // so "b c.png" keeps its space.
    EXPECT_EQ(player.play(30, events).screenshots, (std::vector<std::string>{"a.png", "b c.png"}));
    EXPECT_FALSE(player.play(30, events).quit);
    EXPECT_TRUE(events.empty());
    // Frame 31 has a key press, but that goes into the events and leaves the requests at their
    // defaults. The check that events is empty therefore has to come before this call.
    EXPECT_EQ(player.play(31, events), ScriptPlayer::Requests{});
    EXPECT_EQ(player.play(44, events), ScriptPlayer::Requests{});
    EXPECT_TRUE(player.play(45, events).quit);
    EXPECT_TRUE(player.play(45, events).screenshots.empty());
    EXPECT_EQ(player.lastFrame(), 45);
}

TEST(ScriptPlayer, HandsTheRiderToTheAutopilotAndBackOnTheirFramesTheLastLineWinning) {
    const ScriptPlayer player =
        playerFor("10 autopilot on\n20 autopilot off\n20 autopilot on\n30 autopilot off\n");
    std::vector<InputEvent> events;
    // Pairs of frame and answer: 1 turns the autopilot on, 0 turns it off and -1 asks for no
    // change. Frame 20 has both off and on, and the later line gives 1.
    const int expected[][2] = {{9, -1}, {10, 1}, {11, -1}, {20, 1}, {30, 0}, {31, -1}};
    for (const auto& [frame, autopilot] : expected)
        EXPECT_EQ(player.play(frame, events).autopilot, autopilot) << "frame " << frame;
    EXPECT_TRUE(events.empty()) << "the autopilot itself sends the input";
    EXPECT_EQ(player.lastFrame(), 30);
}

TEST(ScriptPlayer, AnsweringAFrameAgainGivesTheSameEventsAndKeepsWhatTheCallerHad) {
    const ScriptPlayer player = playerFor("2 tap 3 4\n");
    std::vector<InputEvent> events(1); // the window's own event of this frame
    events[0].type = InputEvent::Type::KEY_DOWN;
    events[0].key = KeyCode::F11;
    // play() is const and appends, so asking twice for frame 2 gives the touch twice behind the
    // event already there: 1 + 1 + 1 = 3.
    player.play(2, events);
    player.play(2, events);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(describe(2, events[0]), key(2, true, KeyCode::F11));
    EXPECT_EQ(describe(2, events[1]), touch(2, "DOWN", 3, 4));
    EXPECT_EQ(describe(2, events[2]), touch(2, "DOWN", 3, 4));
}

TEST(ScriptPlayer, AnEmptyScriptHasNothingToPlay) {
    const ScriptPlayer player;
    std::vector<InputEvent> events;
    EXPECT_EQ(player.play(0, events), ScriptPlayer::Requests{});
    EXPECT_TRUE(events.empty());
    // With -1, a loop from frame 0 up to lastFrame() does not run at all.
    EXPECT_EQ(player.lastFrame(), -1);
}
