// The planner's collision rules against the obstacles' own checkCollision: a real rider, driving
// in every lane and through every frame of a jump, meets every kind of obstacle at many places;
// the rule predicts each event (or its absence) the real test dispatches, from a snapshot taken
// once and moved, as the planner moves it.
#include "autopilot/CollisionRules.h"
#include "autopilot/RoadSnapshot.h"
#include "game/run/VantuManTest.h"
#include "obstacles/BarrelObstacle.h"
#include "obstacles/BlockObstacle.h"
#include "obstacles/CreviceObstacle.h"
#include "obstacles/OverheadObstacle.h"
#include "obstacles/PotHoleObstacle.h"
#include "obstacles/RampObstacle.h"
#include "obstacles/TireObstacle.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Hit = CollisionRules::Hit;

RiderPose poseOf(const VantuMan& rider) {
    RiderPose pose;
    pose.position = rider.getPosition();
    pose.rotation = rider.getRotation();
    pose.box = rider.getBoundingBox();
    pose.body = rider.getCollisionArea();
    pose.head = rider.getHeadCollisionArea();
    pose.contentWidth = rider.getContentSize().width;
    pose.state = rider.getState();
    pose.lane = rider.getCurrentLane();
    return pose;
}

class CollisionRulesTest : public RiderTest {
protected:
    void SetUp() override {
        RiderTest::SetUp();
        engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        crash_ = engine::EventListenerCustom::create(BaseObstacle::kCollisionEvent,
                                                     [this](engine::EventCustom*) { ++crashes_; });
        fall_ = engine::EventListenerCustom::create(BaseObstacle::kDitchFallEvent,
                                                    [this](engine::EventCustom*) { ++falls_; });
        dispatcher->addEventListenerWithFixedPriority(crash_.get(), 1);
        dispatcher->addEventListenerWithFixedPriority(fall_.get(), 1);
    }

    void TearDown() override {
        engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        dispatcher->removeEventListener(crash_.get());
        dispatcher->removeEventListener(fall_.get());
        RiderTest::TearDown();
    }

    // What the obstacle's own test reports for the rider as it is now.
    Hit realHit(BaseObstacle& obstacle, VantuMan& rider) {
        crashes_ = falls_ = 0;
        obstacle.setCollided(false);
        const int state = rider.getState();
        clearLog();
        obstacle.checkCollision(&rider, layer_);
        if (crashes_ > 0)
            return Hit::CRASH;
        if (falls_ > 0)
            return Hit::FALL;
        // A ramp's launch on the ground is logged; undo the jump it started.
        if (state == VantuMan::STATE_DRIVING && logged("RAMP UP")) {
            rider.stopAllActions();
            return Hit::LAUNCH;
        }
        return Hit::NONE;
    }

    // Sweeps the obstacle across the rider's side of the road in every lane and compares.
    void compareAt(BaseObstacle& obstacle, VantuMan& rider, const std::string& where) {
        const bool driving = rider.getState() == VantuMan::STATE_DRIVING;
        for (int lane = 0; lane < 5; ++lane) {
            obstacle.setLane(lane);
            obstacle.setPosition(0, VantuMan::kGroundY[lane]);
            const RoadSnapshot::Obstacle snapshot = RoadSnapshot::of(obstacle);
            for (int x = -200; x <= 900; x += 7) {
                obstacle.setPosition(static_cast<float>(x), VantuMan::kGroundY[lane]);
                const Hit real = realHit(obstacle, rider);
                // A ramp's jump() does nothing unless the rider drives straight.
                Hit predicted =
                    CollisionRules::test(snapshot, static_cast<float>(x), poseOf(rider));
                if (predicted == Hit::LAUNCH && !driving)
                    predicted = Hit::NONE;
                ++compared_;
                if (real != Hit::NONE)
                    ++hits_;
                EXPECT_EQ(static_cast<int>(real), static_cast<int>(predicted))
                    << where << ", obstacle lane " << lane << " x " << x;
                if (real != predicted)
                    return;
            }
        }
    }

    // Every pose: driving in each lane, then each frame of a jump from lane 1 and from lane 3.
    void compareKind(BaseObstacle* made) {
        engine::RefPtr<BaseObstacle> obstacle(made);
        made->release();
        layer_->addChild(made);
        for (int lane = 0; lane < 5; ++lane) {
            VantuMan* rider = addRider(lane);
            compareAt(*made, *rider, "driving in lane " + std::to_string(lane));
            rider->removeFromParent();
        }
        for (int lane : {1, 3}) {
            VantuMan* rider = addRider(lane);
            rider->jump();
            for (int frame = 1; rider->getState() != VantuMan::STATE_DRIVING || frame == 1;
                 ++frame) {
                stepFrames(1);
                // The obstacles' tests must not start a second jump: the ramp's ground launch is
                // only compared driving.
                compareAt(*made, *rider,
                          "jump from lane " + std::to_string(lane) + ", frame " +
                              std::to_string(frame));
                if (HasFailure())
                    return;
            }
            rider->removeFromParent();
        }
        EXPECT_GT(hits_, 0) << "the sweep met the obstacle";
        EXPECT_LT(hits_, compared_) << "the sweep also missed it";
    }

    engine::RefPtr<engine::EventListenerCustom> crash_;
    engine::RefPtr<engine::EventListenerCustom> fall_;
    int crashes_ = 0;
    int falls_ = 0;
    int hits_ = 0;
    int compared_ = 0;
};

TEST_F(CollisionRulesTest, BarrelRuleIsTheBarrelsTest) {
    compareKind(new BarrelObstacle());
}

TEST_F(CollisionRulesTest, TyreRuleIsTheTyresTest) {
    compareKind(new TireObstacle());
}

TEST_F(CollisionRulesTest, PotholeRuleIsThePotholesTest) {
    compareKind(new PotHoleObstacle());
}

TEST_F(CollisionRulesTest, BlockRuleIsTheBlocksTest) {
    compareKind(new BlockObstacle());
}

TEST_F(CollisionRulesTest, CreviceRuleIsTheCrevicesTest) {
    compareKind(new CreviceObstacle());
}

TEST_F(CollisionRulesTest, OverheadRuleIsTheOverheadsTest) {
    compareKind(new OverheadObstacle());
}

TEST_F(CollisionRulesTest, RampRuleIsTheRampsTest) {
    compareKind(new RampObstacle());
}

} // namespace
