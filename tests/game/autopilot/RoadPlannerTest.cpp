// The road planner on small roads built by hand in a quiet run, whose answers are worked out
// from the obstacles' rules, and then carried out with real key presses on the real run.
#include "PlanRideTest.h"

#include <gtest/gtest.h>

namespace {

using Input = RiderModel::Input;
using Move = RiderModel::Move;

class RoadPlannerTest : public PlanRideTest {
protected:
    RoadPlanner::Plan planFromHere(int window = 110) {
        model_ = std::make_unique<RiderModel>(
            RiderModel::forRider(*rider(), LevelManager::getInstance()->getNoOfLanes()));
        RoadSnapshot road;
        road.capture(*run_);
        RoadPlanner::Options options;
        options.window = window;
        RoadPlanner planner(options);
        RoadPlanner::Plan plan;
        const RiderModel::Phase start{Move::DRIVE, static_cast<int8_t>(rider()->getCurrentLane()),
                                      0};
        planner.plan(*model_, start, road, plan);
        return plan;
    }

    std::unique_ptr<RiderModel> model_;
};

TEST_F(RoadPlannerTest, DrumAheadInTheRidersLaneIsPassedWithOneInput) {
    startQuietRun(MUSHIN);
    ASSERT_EQ(rider()->getCurrentLane(), 1);
    placeObstacle(OBSTACLE_BARREL, 1, 1100);
    // Riding on is a crash: the sequence without input is not safe.
    const RoadPlanner::Plan plan = planFromHere();
    ASSERT_TRUE(plan.safe);
    ASSERT_EQ(plan.inputs.size(), 1u);
    EXPECT_NE(plan.inputs[0].input, Input::NONE);
    EXPECT_TRUE(ride(plan.inputs, 150));
}

TEST_F(RoadPlannerTest, RowOfDrumsLongerThanAJumpIsALaneChange) {
    startQuietRun(MARINA);
    ASSERT_EQ(rider()->getCurrentLane(), 0);
    // Ten drums 200 points apart: 1,800 points of road, more than a jump's 63 frames cover at
    // 20 points a frame, so a jump lands among them. The other lane is the way.
    for (int i = 0; i < 5; ++i) {
        placeObstacle(OBSTACLE_BARREL, 0, 1000.0f + 400.0f * static_cast<float>(i));
        placeObstacle(OBSTACLE_TIRE, 0, 1200.0f + 400.0f * static_cast<float>(i));
    }
    const RoadPlanner::Plan plan = planFromHere(140);
    ASSERT_TRUE(plan.safe);
    ASSERT_EQ(plan.inputs.size(), 1u);
    EXPECT_EQ(plan.inputs[0].input, Input::UP);
    EXPECT_TRUE(ride(plan.inputs, 170));
}

TEST_F(RoadPlannerTest, PotholeAcrossAllLanesIsJumpedInTime) {
    startQuietRun(MUSHIN);
    for (int lane = 0; lane < 3; ++lane)
        placeObstacle(OBSTACLE_POTHOLE, lane, 1300);
    const RoadPlanner::Plan plan = planFromHere();
    ASSERT_TRUE(plan.safe);
    ASSERT_EQ(plan.inputs.size(), 1u);
    EXPECT_EQ(plan.inputs[0].input, Input::JUMP);
    EXPECT_TRUE(ride(plan.inputs, 150)) << "the jump started in time";
}

TEST_F(RoadPlannerTest, PotholeUnderTheRiderInEveryLaneHasNoEscape) {
    startQuietRun(MUSHIN);
    const engine::Rect body = rider()->getCollisionArea();
    for (int lane = 0; lane < 3; ++lane) {
        BaseObstacle* hole = placeObstacle(OBSTACLE_POTHOLE, lane, 1000);
        // Its ground area starting just inside the rider's body: the next test is a fall.
        const engine::Rect area = hole->updateGroundCollisionArea();
        hole->setPositionX(hole->getPositionX() + body.getMinX() + 5 - area.getMinX());
    }
    const RoadPlanner::Plan plan = planFromHere();
    EXPECT_FALSE(plan.safe);
    EXPECT_EQ(plan.hit, CollisionRules::Hit::FALL);
    EXPECT_LT(plan.survivedFrames, 2);
    EXPECT_FALSE(ride(plan.inputs, 30)) << "and the real run falls";
}

TEST_F(RoadPlannerTest, RampInTheRidersLaneLaunchesTheModelToo) {
    startQuietRun(MARINA);
    // The ramp throws the rider onto the pothole row's far side only if the model knows the
    // launch; riding on without input must be what the plan does.
    placeObstacle(OBSTACLE_RAMP, 0, 900);
    placeObstacle(OBSTACLE_POTHOLE, 1, 1500);
    const RoadPlanner::Plan plan = planFromHere(80);
    ASSERT_TRUE(plan.safe);
    EXPECT_TRUE(plan.inputs.empty());
    EXPECT_TRUE(ride(plan.inputs, 100));
}

// At the top of a jump one frame before the hang's last, with the landing in the rider's lane
// closed: a swipe in flight is the way. Left to itself the planner swipes as late as it can, in
// the hang's last frame; once frames are uneven the rider may run a frame or two ahead of the
// plan and be falling when that swipe arrives. With a lead of two frames only the swipe of the
// next frame, which meets the rider where it is now, remains.
TEST_F(RoadPlannerTest, SwipeNearTheEndOfTheHangComesNoLaterThanTheLeadAllows) {
    startQuietRun(MUSHIN);
    const RiderModel model = RiderModel::forRider(*rider(), 3);
    const RiderModel::Phase start{Move::JUMP, 1, 54};
    ASSERT_TRUE(model.accepts(start, Input::UP));
    ASSERT_TRUE(model.accepts(model.advance(start), Input::UP)) << "the hang's last frame";
    ASSERT_FALSE(model.accepts(model.advance(model.advance(start)), Input::UP));
    RoadSnapshot road;
    road.lanes = 3;
    // Lane 1 closed along the whole road at ground height, touched by nothing in the air.
    RoadSnapshot::Obstacle wall;
    wall.kind = OBSTACLE_BARREL;
    wall.lane = 1;
    wall.position = engine::Vec2(0, CollisionRules::laneY(1));
    wall.contentWidth = 5000;
    wall.ground = engine::Rect(0, CollisionRules::laneY(1), 5000, 50);
    wall.air = engine::Rect(-9000, 0, 1, 1);
    road.obstacles.push_back(wall);

    for (int lead : {0, 2}) {
        RoadPlanner::Options options;
        options.inputLead = lead;
        RoadPlanner planner(options);
        RoadPlanner::Plan plan;
        planner.plan(model, start, road, plan);
        ASSERT_TRUE(plan.safe) << "lead " << lead;
        ASSERT_EQ(plan.inputs.size(), 1u) << "lead " << lead;
        EXPECT_NE(plan.inputs[0].input, Input::JUMP) << "lead " << lead;
        EXPECT_EQ(plan.inputs[0].frame, lead == 0 ? 2 : 1) << "lead " << lead;
    }
}

} // namespace
