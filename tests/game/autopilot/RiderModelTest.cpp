// The rider model against the real rider: every predicted frame of a jump, a ground lane change
// and a lane change at the top of a jump has the rectangles, state and lane VantuMan has, and the
// tracker, watching the rider alone, names the phase the model is in; on frames of uneven length
// it names the frame the move's real time has reached, and after a frame of odd length a phase
// that goes on as the rider does.
#include "autopilot/RiderModel.h"
#include "autopilot/RiderTracker.h"
#include "game/run/VantuManTest.h"

#include "engine/base/Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Input = RiderModel::Input;
using Move = RiderModel::Move;

void expectSameRect(const engine::Rect& real, const engine::Rect& predicted, const char* what,
                    int frame) {
    EXPECT_FLOAT_EQ(real.getMinX(), predicted.getMinX()) << what << " x, frame " << frame;
    EXPECT_FLOAT_EQ(real.getMinY(), predicted.getMinY()) << what << " y, frame " << frame;
    EXPECT_FLOAT_EQ(real.size.width, predicted.size.width) << what << " width, frame " << frame;
    EXPECT_FLOAT_EQ(real.size.height, predicted.size.height) << what << " height, frame " << frame;
}

struct MoveCase {
    std::string name;
    int lane;
    // Inputs by frame (1 = the first frame after the rider is made); the rest is waiting.
    std::vector<std::pair<int, Input>> inputs;
    Move expectedMove; // the move the rider must have been seen in
};

class RiderModelTest : public RiderTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(RiderModelTest, PredictsTheRealRidersRectanglesFrameByFrame) {
    const MoveCase& move = GetParam();
    VantuMan* rider = addRider(move.lane);
    stepFrames(1);
    const RiderModel model = RiderModel::forRider(*rider, 5);
    RiderModel::Phase phase{Move::DRIVE, static_cast<int8_t>(move.lane), 0};
    RiderTracker tracker;
    tracker.observe(model, *rider, director()->getDeltaTime());
    bool seen = false;
    size_t next = 0;
    for (int frame = 1; frame <= 150; ++frame) {
        Input input = Input::NONE;
        if (next < move.inputs.size() && move.inputs[next].first == frame)
            input = move.inputs[next++].second;
        // Sent at the start of the frame, as the run layer would pass a key on.
        if (input != Input::NONE) {
            ASSERT_TRUE(model.accepts(phase, input)) << "frame " << frame;
            if (input == Input::JUMP)
                rider->jump();
            else
                rider->handleSwipe(input == Input::UP ? CONTROL_INPUT_UP : CONTROL_INPUT_DOWN,
                                   layer_);
        }
        phase = model.apply(phase, input);
        stepFrames(1);
        seen = seen || phase.move == move.expectedMove;
        const RiderPose& pose = model.pose(phase);
        expectSameRect(rider->getCollisionArea(), pose.body, "body", frame);
        expectSameRect(rider->getHeadCollisionArea(), pose.head, "head", frame);
        expectSameRect(rider->getBoundingBox(), pose.box, "box", frame);
        ASSERT_EQ(rider->getState(), pose.state) << "frame " << frame;
        ASSERT_EQ(rider->getCurrentLane(), pose.lane) << "frame " << frame;
        ASSERT_EQ(rider->isJumping(), pose.isJumping()) << "frame " << frame;
        // Watching only the rider, the tracker names the same phase (hang frames included).
        const RiderModel::Phase tracked =
            tracker.observe(model, *rider, director()->getDeltaTime());
        EXPECT_EQ(tracked.move, phase.move) << "frame " << frame;
        EXPECT_EQ(tracked.lane, phase.lane) << "frame " << frame;
        EXPECT_EQ(tracked.frame, phase.frame) << "frame " << frame;
    }
    EXPECT_TRUE(seen);
    EXPECT_EQ(phase.move, Move::DRIVE) << "the move ends within the frames watched";
}

INSTANTIATE_TEST_SUITE_P(
    Moves, RiderModelTest,
    ::testing::Values(
        MoveCase{"Jump", 2, {{3, Input::JUMP}}, Move::JUMP},
        MoveCase{"LaneUp", 1, {{2, Input::UP}}, Move::LANE_UP},
        MoveCase{"LaneDown", 3, {{2, Input::DOWN}}, Move::LANE_DOWN},
        MoveCase{"TwoLaneChangesInARow", 0, {{1, Input::UP}, {14, Input::UP}}, Move::LANE_UP},
        // Lane 0's top of a jump lies in lane 2's ground range.
        MoveCase{"JumpThenUpInFlight", 0, {{1, Input::JUMP}, {25, Input::UP}}, Move::FLIGHT_UP},
        MoveCase{"JumpThenDownInFlightLate",
                 4,
                 {{1, Input::JUMP}, {55, Input::DOWN}},
                 Move::FLIGHT_DOWN},
        MoveCase{"JumpRightAfterLanding", 2, {{1, Input::JUMP}, {64, Input::JUMP}}, Move::JUMP}),
    [](const ::testing::TestParamInfo<MoveCase>& test) { return test.param.name; });

// Frames as a window may give them: 1/50 and 1/75 s in turn, every seventh a 1/20 s stall.
float unevenFrameTime(int frame) {
    if (frame % 7 == 0)
        return 1.0f / 20;
    return frame % 2 ? 1.0f / 50 : 1.0f / 75;
}

class UnevenFramesTrackerTest : public RiderTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(UnevenFramesTrackerTest, NamesTheFrameTheMovesRealTimeHasReached) {
    const MoveCase& move = GetParam();
    VantuMan* rider = addRider(move.lane);
    stepFrames(1);
    const RiderModel model = RiderModel::forRider(*rider, 5);
    RiderTracker tracker;
    RiderModel::Phase tracked = tracker.observe(model, *rider, director()->getDeltaTime());
    double moveTime = 0; // seconds the actions of the last input's move have stepped
    bool seen = false;
    size_t next = 0;
    for (int frame = 1; frame <= 150; ++frame) {
        if (next < move.inputs.size() && move.inputs[next].first == frame) {
            const Input input = move.inputs[next++].second;
            // The tracked phase takes the input the rider takes.
            ASSERT_TRUE(model.accepts(tracked, input)) << "frame " << frame;
            if (input == Input::JUMP)
                rider->jump();
            else
                rider->handleSwipe(input == Input::UP ? CONTROL_INPUT_UP : CONTROL_INPUT_DOWN,
                                   layer_);
            moveTime = 0;
        }
        const float dt = unevenFrameTime(frame);
        engine::Clock::advance(dt);
        director()->mainLoopStep(dt);
        moveTime += dt;
        tracked = tracker.observe(model, *rider, dt);
        ASSERT_FALSE(tracker.isLost()) << "frame " << frame;
        const RiderPose& pose = model.pose(tracked);
        ASSERT_EQ(pose.state, rider->getState()) << "frame " << frame;
        ASSERT_EQ(pose.lane, rider->getCurrentLane()) << "frame " << frame;
        // The frame the move's real time has reached, give or take one.
        if (tracked.move != Move::DRIVE) {
            EXPECT_NEAR(tracked.frame, moveTime / model.frameTime(), 1) << "frame " << frame;
            seen = seen || tracked.move == move.expectedMove;
        }
    }
    EXPECT_TRUE(seen);
    EXPECT_EQ(tracked.move, Move::DRIVE) << "the move ends within the frames watched";
}

// Inputs where the rider takes them on these frames too (the hang ends sooner with stalls).
INSTANTIATE_TEST_SUITE_P(
    Moves, UnevenFramesTrackerTest,
    ::testing::Values(
        MoveCase{"Jump", 2, {{3, Input::JUMP}}, Move::JUMP},
        MoveCase{"LaneUp", 1, {{2, Input::UP}}, Move::LANE_UP},
        MoveCase{"LaneDown", 3, {{2, Input::DOWN}}, Move::LANE_DOWN},
        MoveCase{"TwoLaneChangesInARow", 0, {{1, Input::UP}, {16, Input::UP}}, Move::LANE_UP},
        MoveCase{"JumpThenUpInFlight", 0, {{1, Input::JUMP}, {25, Input::UP}}, Move::FLIGHT_UP},
        MoveCase{
            "JumpThenDownInFlight", 4, {{1, Input::JUMP}, {36, Input::DOWN}}, Move::FLIGHT_DOWN}),
    [](const ::testing::TestParamInfo<MoveCase>& test) { return test.param.name; });

// One frame of odd length in a jump, after frames as long as the model's: the tracker names a
// phase whose next frames and inputs are the rider's.
struct OddFrameCase {
    std::string name;
    int lane;
    float modelFrame; // seconds, the model's frames and the ones before the odd one
    int frames;       // frames after the jump started, before the odd one
    Input input;      // sent at the start of the odd frame
    float oddFrame;   // seconds
    Move expectedMove;
    bool takesSwipe; // a swipe down is offered in the phase named
};

class OddFrameTrackerTest : public RiderTest, public ::testing::WithParamInterface<OddFrameCase> {};

TEST_P(OddFrameTrackerTest, NamesAPhaseThatGoesOnAsTheRiderDoes) {
    const OddFrameCase& c = GetParam();
    VantuMan* rider = addRider(c.lane);
    stepFrames(1);
    const RiderModel model(rider->getContentSize(), rider->getScale(), 5,
                           rider->getLaneChangeTime(true), rider->getLaneChangeTime(false),
                           c.modelFrame);
    RiderTracker tracker;
    const auto step = [&](float dt) {
        engine::Clock::advance(dt);
        director()->mainLoopStep(dt);
        return tracker.observe(model, *rider, dt);
    };
    tracker.observe(model, *rider, c.modelFrame);
    rider->jump();
    for (int frame = 1; frame <= c.frames; ++frame) {
        step(c.modelFrame);
        ASSERT_FALSE(tracker.isLost()) << "frame " << frame;
    }
    if (c.input == Input::DOWN)
        rider->handleSwipe(CONTROL_INPUT_DOWN, layer_);
    const RiderModel::Phase tracked = step(c.oddFrame);
    ASSERT_FALSE(tracker.isLost())
        << "state " << rider->getState() << ", y " << rider->getPositionY() << ", rotation "
        << rider->getRotation();
    EXPECT_EQ(tracked.move, c.expectedMove);
    EXPECT_EQ(model.pose(tracked).state, rider->getState());
    EXPECT_EQ(model.accepts(tracked, Input::DOWN), c.takesSwipe)
        << "frame " << tracked.frame << " for a rider at y " << rider->getPositionY();
}

INSTANTIATE_TEST_SUITE_P(
    Frames, OddFrameTrackerTest,
    ::testing::Values(
        // The hang of a jump ends 0.91875 s in; 55 frames of 1/60 s are 0.91667 s.
        OddFrameCase{"StillHangingAtTheLastMoment", 2, 1.0f / 60, 55, Input::NONE, 0.0015f,
                     Move::JUMP, true},
        // 4 ms into the fall the rider is nearer the hang's pose than the fall's first frame,
        // but a swipe now would start a change in flight from below the top.
        OddFrameCase{"JustFallingFromTheHang", 2, 1.0f / 60, 55, Input::NONE, 0.006f, Move::JUMP,
                     false},
        // In frames of 21.5 ms the first frame of a change in flight has the jump's tilt mostly
        // straightened (from 20 to 22 ms in); a shorter first frame has all of it.
        OddFrameCase{"FlightStartsInAShortFrame", 4, 0.0215f, 20, Input::DOWN, 0.0177f,
                     Move::FLIGHT_DOWN, false}),
    [](const ::testing::TestParamInfo<OddFrameCase>& test) { return test.param.name; });

TEST_F(RiderTest, ModelRefusesWhatTheTouchGateOrTheRiderWouldNot) {
    VantuMan* rider = addRider(0);
    const RiderModel model = RiderModel::forRider(*rider, 2);
    const RiderModel::Phase driving{Move::DRIVE, 0, 0};
    EXPECT_FALSE(model.accepts(driving, Input::DOWN)) << "no lane below the bottom one";
    EXPECT_TRUE(model.accepts(driving, Input::UP));
    const RiderModel::Phase rising{Move::JUMP, 0, 3};
    EXPECT_FALSE(model.accepts(rising, Input::UP)) << "touch is off while rising";
    const RiderModel::Phase changing{Move::LANE_UP, 0, 2};
    EXPECT_FALSE(model.accepts(changing, Input::JUMP)) << "touch is off while changing lane";
    const RiderModel::Phase top{Move::JUMP, 1, 30};
    ASSERT_TRUE(model.pose(top).isJumping());
    EXPECT_FALSE(model.accepts(top, Input::JUMP)) << "a tap at the top does nothing";
    EXPECT_FALSE(model.accepts(top, Input::UP)) << "lane 1 is the top of two lanes";
    EXPECT_TRUE(model.accepts(top, Input::DOWN));
    // The last frames of a jump are still state 3, on the way down.
    const RiderModel::Phase falling{Move::JUMP, 1,
                                    static_cast<int16_t>(model.length(Move::JUMP, 1) - 1)};
    ASSERT_TRUE(model.pose(falling).isJumping());
    ASSERT_LT(model.pose(falling).position.y, model.pose(top).position.y);
    EXPECT_FALSE(model.accepts(falling, Input::DOWN)) << "no swipe on the way down";
}

} // namespace
