/*
 * Checks when an obstacle reports a collision, by placing it against a real rider and calling
 * checkCollision by hand. Each test starts a run, adds the rider, brings it into the state it
 * needs, and then moves the obstacle so that a chosen area touches a chosen point. Events arrive
 * in reports_ as the check sends them, so a test can count them straight after the call. Barrel,
 * tyre and pothole share one table of cases; block, crevice, overhead and ramp have fixtures or
 * tests for rules of their own.
 */
#include "ObstacleTest.h"

#include "obstacles/BarrelObstacle.h"
#include "obstacles/BlockObstacle.h"
#include "obstacles/CreviceObstacle.h"
#include "obstacles/OverheadObstacle.h"
#include "obstacles/PotHoleObstacle.h"
#include "obstacles/RampObstacle.h"
#include "obstacles/TireObstacle.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace engine;

// The rider is the real one with its real art; each test places the obstacle against the
// rider's rectangles as they are, and asserts the geometry it relies on before testing.

namespace {

// The middle of LEKKI's five lanes, so that one or two lanes up or down is still a lane.
constexpr int kLane = 2;

// Which of the obstacle's two areas the rider's body touches.
enum class Contact { GROUND, AIR };

// One meeting of rider and obstacle: the kind, whether the rider jumps, which area it touches,
// whether the lanes agree, and the event that must follow.
struct SharedCase {
    const char* name;
    ObstacleType kind;
    bool jumping;
    Contact touch;
    bool sameLane;
    const char* expected; // null: nothing reported
};

void PrintTo(const SharedCase& c, std::ostream* out) {
    *out << c.name;
}

// The table covers both sides of each rule: a driving rider answers to the ground area, a jumping
// one to the air area, and both need the obstacle in their own lane.
class SharedObstacleTest : public ObstacleTest, public ::testing::WithParamInterface<SharedCase> {};

// Kinds other than barrel and tyre come out as a pothole, so a new kind in the table needs a
// branch here.
RefPtr<BaseObstacle> makeKind(ObstacleType kind) {
    BaseObstacle* made = nullptr;
    if (kind == OBSTACLE_BARREL)
        made = new BarrelObstacle();
    else if (kind == OBSTACLE_TIRE)
        made = new TireObstacle();
    else
        made = new PotHoleObstacle();
    // The holder takes its reference before the one from new is given up, so the obstacle survives
    // the release.
    RefPtr<BaseObstacle> held(made);
    made->release();
    return held;
}

} // namespace

TEST_P(SharedObstacleTest, ReportsOnlyTheAreaOfTheRidersStateInItsLaneOncePerPlacement) {
    const SharedCase& c = GetParam();
    startRun(LEKKI);
    VantuMan* rider = addRider(kLane);
    // The jump comes before the body is measured, because the rectangle moves with the rider.
    if (c.jumping)
        toTopOfJump(rider);
    RefPtr<BaseObstacle> obstacle = makeKind(c.kind);
    layer_->addChild(obstacle.get());
    // The other lane is set as a number only; the obstacle still touches the rider, so the lane
    // alone decides.
    obstacle->setLane(c.sameLane ? kLane : kLane + 1);

    // Nothing steps a frame from here on, so this rectangle stays true for the checks below.
    const Rect body = rider->getCollisionArea();
    if (c.touch == Contact::GROUND) {
        // The ground area's bottom edge just inside the body's top; the air area lies higher.
        moveAreaTo(obstacle.get(), obstacle->updateGroundCollisionArea(),
                   Vec2(body.getMidX(), body.getMaxY() - 1));
    } else {
        // The air area's top edge just inside the body's bottom; the ground area lies lower.
        const Rect air = obstacle->updateAirCollisionArea();
        // The target is the area's lower left corner: for its top edge to lie 1 point inside the
        // body, the corner goes one area height lower.
        moveAreaTo(obstacle.get(), air, Vec2(body.getMidX(), body.getMinY() + 1 - air.size.height));
    }
    const Rect ground = obstacle->updateGroundCollisionArea();
    const Rect air = obstacle->updateAirCollisionArea();
    // Exactly one of the two areas may touch, otherwise a report could not be traced to the area
    // the case names.
    ASSERT_EQ(body.intersectsRect(ground), c.touch == Contact::GROUND);
    ASSERT_EQ(body.intersectsRect(air), c.touch == Contact::AIR);

    // Three calls stand for three frames of the same overlap; the collided flag must hold the
    // event back after the first.
    for (int frame = 0; frame < 3; ++frame)
        obstacle->checkCollision(rider, layer_);

    if (c.expected) {
        ASSERT_EQ(reports_.size(), 1u) << "reported more than once for one placement";
        EXPECT_EQ(reports_[0].event, c.expected);
        EXPECT_EQ(reports_[0].obstacle, obstacle.get());
        EXPECT_TRUE(obstacle->isCollided());
        // One side is a std::string, so the event names are compared by their text and not by
        // address.
        EXPECT_TRUE(logged(c.expected == std::string(kDitchFall)
                               ? "Ditch fall event dispatched..."
                               : "Collision event dispatched..."));
        // Recycled and placed again, it reports again.
        obstacle->setCollided(false);
        // The obstacle has not moved, so clearing the flag is all it takes for a second event.
        obstacle->checkCollision(rider, layer_);
        EXPECT_EQ(reports_.size(), 2u);
    } else {
        EXPECT_TRUE(reports_.empty());
        EXPECT_FALSE(obstacle->isCollided());
    }
}

// A null event marks the cases that must stay silent. The pothole has no air case, since its air
// area is an empty rectangle.
INSTANTIATE_TEST_SUITE_P(
    BarrelTyrePothole, SharedObstacleTest,
    ::testing::Values(
        SharedCase{"BarrelDrivenIntoInItsLane", OBSTACLE_BARREL, false, Contact::GROUND, true,
                   "VANTU_COLLISION_EVENT"},
        SharedCase{"BarrelInAnotherLane", OBSTACLE_BARREL, false, Contact::GROUND, false, nullptr},
        SharedCase{"BarrelAirAreaWhileDriving", OBSTACLE_BARREL, false, Contact::AIR, true,
                   nullptr},
        SharedCase{"BarrelAirAreaFromAJump", OBSTACLE_BARREL, true, Contact::AIR, true,
                   "VANTU_COLLISION_EVENT"},
        SharedCase{"BarrelAirAreaFromAJumpInAnotherLane", OBSTACLE_BARREL, true, Contact::AIR,
                   false, nullptr},
        SharedCase{"BarrelGroundAreaFromAJump", OBSTACLE_BARREL, true, Contact::GROUND, true,
                   nullptr},
        SharedCase{"TyreDrivenIntoInItsLane", OBSTACLE_TIRE, false, Contact::GROUND, true,
                   "VANTU_COLLISION_EVENT"},
        SharedCase{"TyreAirAreaFromAJump", OBSTACLE_TIRE, true, Contact::AIR, true,
                   "VANTU_COLLISION_EVENT"},
        SharedCase{"PotholeDrivenIntoInItsLane", OBSTACLE_POTHOLE, false, Contact::GROUND, true,
                   "EVENT_VANTU_DITCHFALL"},
        SharedCase{"PotholeInAnotherLane", OBSTACLE_POTHOLE, false, Contact::GROUND, false,
                   nullptr},
        SharedCase{"PotholeUnderAJump", OBSTACLE_POTHOLE, true, Contact::GROUND, true, nullptr}),
    [](const auto& param) { return std::string(param.param.name); });

// Uses the heights of a real jump with the hole lying on the road, unlike the table's pothole
// case, which lifts the hole to the rider.
TEST_F(ObstacleTest, ARiderAtTheTopOfAJumpPassesOverAPotholeOnTheRoad) {
    startRun(LEKKI);
    VantuMan* rider = addRider(kLane);
    RefPtr<PotHoleObstacle> hole = addObstacle<PotHoleObstacle>();
    hole->setLane(kLane);
    hole->setPosition(rider->getPositionX(), kGround[kLane]);
    toTopOfJump(rider);
    hole->checkCollision(rider, layer_);
    EXPECT_TRUE(reports_.empty());
    EXPECT_FALSE(hole->isCollided());
}

// The barrel stands for the shared check and the block for its own, which reads the rider's foot
// point as well.
TEST_F(ObstacleTest, NoRiderMeansNoTest) {
    startRun(LEKKI);
    RefPtr<BarrelObstacle> barrel = addObstacle<BarrelObstacle>();
    barrel->checkCollision(nullptr, layer_);
    RefPtr<BlockObstacle> block = addObstacle<BlockObstacle>();
    block->checkCollision(nullptr, layer_);
    EXPECT_TRUE(reports_.empty());
}

// --- the block --------------------------------------------------------------------------------

class BlockObstacleTest : public ObstacleTest {
protected:
    // The run must be started before the rider joins it, and the block is placed on the rider's
    // own ground line.
    void SetUp() override {
        ObstacleTest::SetUp();
        startRun(LEKKI);
        rider_ = addRider(kLane);
        block_ = addObstacle<BlockObstacle>();
        block_->setPosition(1000, kGround[kLane]);
    }

    // The rider's foot point as the block sees it: behind the rider, on its lane's line.
    Vec2 foot() const {
        // The y is the lane's line and not the rider's, so the foot stays on the road while the
        // rider is in the air.
        return Vec2(rider_->getPositionX() - 0.5f * rider_->getContentSize().width,
                    kGround[rider_->getCurrentLane()]);
    }

    // The ground area's left edge just behind the foot point, the block on the rider's lane.
    void underTheFoot() {
        // Moves the block sideways only; its height relative to the road stays as SetUp placed it.
        moveAreaTo(block_.get(), block_->updateGroundCollisionArea(),
                   Vec2(foot().x - 1, block_->updateGroundCollisionArea().origin.y));
        // An ASSERT in a helper leaves the helper alone: the calling test is marked failed but
        // still runs on.
        ASSERT_TRUE(block_->updateGroundCollisionArea().containsPoint(foot()));
    }

    VantuMan* rider_ = nullptr;
    RefPtr<BlockObstacle> block_;
};

namespace {

// A height over the lane and the number of reports the block must give for it.
struct ClearanceCase {
    float above; // the rider's y above its lane's ground line
    size_t reports;
};

// Lets GoogleTest describe a failing case by its height.
void PrintTo(const ClearanceCase& c, std::ostream* out) {
    *out << c.above << " points above the lane";
}

} // namespace

class BlockObstacleClearance : public BlockObstacleTest,
                               public ::testing::WithParamInterface<ClearanceCase> {};

// The foot test looks at the height over the lane, not at lanes or areas in the air: below the
// block's jump clearance of 60 the rider is caught, from 60 on it is clear.
TEST_P(BlockObstacleClearance, CatchesAJumpingRiderLessThanSixtyPointsAboveItsLane) {
    toTopOfJump(rider_);
    // Hanging at the top, nothing moves the rider: put it where the jump has not cleared yet.
    rider_->setPositionY(kGround[kLane] + GetParam().above);
    // In another lane, so only the foot test can report.
    block_->setLane(kLane + 1);
    underTheFoot();
    block_->checkCollision(rider_, layer_);
    EXPECT_EQ(reports_.size(), GetParam().reports);
    EXPECT_EQ(block_->isCollided(), GetParam().reports > 0);
}

// 59.9 and 60 pin the limit as strict: 60 - 59.9 leaves the rider short, while exactly 60 already
// clears the block.
INSTANTIATE_TEST_SUITE_P(Heights, BlockObstacleClearance,
                         ::testing::Values(ClearanceCase{0, 1}, ClearanceCase{59, 1},
                                           ClearanceCase{59.9f, 1}, ClearanceCase{60, 0},
                                           ClearanceCase{350, 0}));

// At 30 above the lane two rules match at once: the foot is under the clearance of 60, and the
// body meets the air area in its own lane. Each sends its event.
TEST_F(BlockObstacleTest, ALowJumpIntoTheBlockInItsLaneReportsTwiceInOneCall) {
    toTopOfJump(rider_);
    rider_->setPositionY(kGround[kLane] + 30);
    block_->setLane(kLane);
    underTheFoot();
    ASSERT_TRUE(rider_->getCollisionArea().intersectsRect(block_->updateAirCollisionArea()));

    block_->checkCollision(rider_, layer_);
    ASSERT_EQ(reports_.size(), 2u);
    EXPECT_EQ(reports_[0].event, kCollision);
    EXPECT_EQ(reports_[1].event, kCollision);
    EXPECT_EQ(reports_[1].obstacle, block_.get());

    // The collided flag stops a later call, though it did not stop the second event within the
    // first one.
    block_->checkCollision(rider_, layer_);
    EXPECT_EQ(reports_.size(), 2u) << "a block reports once per placement";
}

TEST_F(BlockObstacleTest, AJumpReachingItsAirAreaReportsOnlyInItsLane) {
    toTopOfJump(rider_);
    const Rect body = rider_->getCollisionArea();
    moveAreaTo(block_.get(), block_->updateAirCollisionArea(),
               Vec2(body.getMidX(), body.getMidY()));
    // Rules out the foot test, so that a report can come from the air area alone.
    ASSERT_FALSE(block_->updateGroundCollisionArea().containsPoint(foot()));

    // The other lane is tried first: after a report the collided flag would keep the block silent,
    // and the second check would prove nothing.
    block_->setLane(kLane + 1);
    block_->checkCollision(rider_, layer_);
    EXPECT_TRUE(reports_.empty());

    block_->setLane(kLane);
    block_->checkCollision(rider_, layer_);
    EXPECT_EQ(reports_.size(), 1u);
}

TEST_F(BlockObstacleTest, DrivingIntoItReportsWhateverLaneItStandsIn) {
    const Rect body = rider_->getCollisionArea();
    block_->setLane(kLane - 1);
    // Far to the right of the rider, which gives a silent call first and shows that the lane or
    // the mere presence of a block does not report.
    block_->setPositionX(1600);
    ASSERT_FALSE(body.intersectsRect(block_->updateGroundCollisionArea()));
    block_->checkCollision(rider_, layer_);
    EXPECT_TRUE(reports_.empty());

    // The area's left edge is put exactly on the body's right edge; the assertion below relies on
    // a shared edge counting as an intersection.
    moveAreaTo(block_.get(), block_->updateGroundCollisionArea(),
               Vec2(body.getMaxX(), block_->updateGroundCollisionArea().origin.y));
    ASSERT_TRUE(body.intersectsRect(block_->updateGroundCollisionArea()));
    block_->checkCollision(rider_, layer_);
    // A second call on the same overlap adds nothing, as the first one marked the block as
    // collided.
    block_->checkCollision(rider_, layer_);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].event, kCollision);
}

// --- the crevice ------------------------------------------------------------------------------

class CreviceObstacleAreas : public ObstacleTest, public ::testing::WithParamInterface<int> {};

// Runs once for each of the three areas. The body must touch the area and the area must span the
// rider's lane line.
TEST_P(CreviceObstacleAreas, ReportEveryFrameThatTheRiderTouchesOneAcrossItsLaneLine) {
    startRun(LEKKI);
    VantuMan* rider = addRider(kLane);
    RefPtr<CreviceObstacle> crevice = addObstacle<CreviceObstacle>();
    crevice->setLane(kLane + 2); // never compared
    const Rect body = rider->getCollisionArea();
    const float laneY = kGround[kLane];
    const int k = GetParam();
    // Starts area k one point below the lane line, so the line passes through it.
    moveAreaTo(crevice.get(), crevice->updateGroundCollisionAreas()[k],
               Vec2(body.getMidX(), laneY - 1));
    // Taken by value, because the crevice refills its own list on each check.
    const std::vector<Rect> areas = crevice->updateGroundCollisionAreas();
    ASSERT_TRUE(body.intersectsRect(areas[k]));

    for (int frame = 0; frame < 3; ++frame)
        crevice->checkCollision(rider, layer_);
    // One report per call, so the neighbouring areas did not match, and no flag held the later
    // calls back.
    ASSERT_EQ(reports_.size(), 3u);
    EXPECT_EQ(reports_[2].event, kCollision);
    EXPECT_EQ(reports_[2].obstacle, crevice.get());
    EXPECT_FALSE(crevice->isCollided());
}

INSTANTIATE_TEST_SUITE_P(EachArea, CreviceObstacleAreas, ::testing::Values(0, 1, 2));

TEST_F(ObstacleTest, ACreviceAreaAboveTheLaneLineIsHarmless) {
    startRun(LEKKI);
    VantuMan* rider = addRider(kLane);
    RefPtr<CreviceObstacle> crevice = addObstacle<CreviceObstacle>();
    const Rect body = rider->getCollisionArea();
    // Two points higher than in the test above: the area now starts over the lane line. The body
    // still touches it, which leaves the line as the reason for the silence.
    moveAreaTo(crevice.get(), crevice->updateGroundCollisionAreas()[0],
               Vec2(body.getMidX(), kGround[kLane] + 1));
    ASSERT_TRUE(body.intersectsRect(crevice->updateGroundCollisionAreas()[0]));
    crevice->checkCollision(rider, layer_);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(ObstacleTest, ACreviceNeverReportsARiderAtTheTopOfAJump) {
    startRun(LEKKI);
    VantuMan* rider = addRider(kLane);
    toTopOfJump(rider);
    // Puts the rider back on its lane line while its state stays that of the jump's top, so the
    // place is that of a driving rider and only the state differs.
    rider->setPositionY(kGround[kLane]);
    RefPtr<CreviceObstacle> crevice = addObstacle<CreviceObstacle>();
    const Rect body = rider->getCollisionArea();
    moveAreaTo(crevice.get(), crevice->updateGroundCollisionAreas()[0],
               Vec2(body.getMidX(), kGround[kLane] - 1));
    // Without this overlap the silence below could come from a miss and would say nothing about
    // the state.
    ASSERT_TRUE(body.intersectsRect(crevice->updateGroundCollisionAreas()[0]));
    crevice->checkCollision(rider, layer_);
    EXPECT_TRUE(reports_.empty());
}

// --- the overhead bar -------------------------------------------------------------------------

class OverheadObstacleTest : public ObstacleTest {
protected:
    // Sets the overhead two lanes off on purpose, so that a lane comparison slipping into the
    // check would silence the tests below.
    void SetUp() override {
        ObstacleTest::SetUp();
        startRun(LEKKI);
        rider_ = addRider(kLane);
        overhead_ = addObstacle<OverheadObstacle>();
        overhead_->setLane(kLane - 2); // never compared
    }

    // Area 1 (the lowest) starts at the point; the ones above start 0.12 x height higher.
    void lowestAreaAt(const Vec2& origin) {
        // The areas are rebuilt before the move, since the distance is measured from where the
        // lowest one is now.
        moveAreaTo(overhead_.get(), overhead_->updateCollisionAreas()[0], origin);
    }

    static constexpr float laneY = kGround[kLane];
    VantuMan* rider_ = nullptr;
    RefPtr<OverheadObstacle> overhead_;
};

TEST_F(OverheadObstacleTest, CatchesADrivingRidersHeadEveryFrame) {
    const Rect head = rider_->getHeadCollisionArea();
    // Ten points below the line is enough for the lowest area, 200 high, to cross it and reach the
    // head, and little enough to keep the second area above the line.
    lowestAreaAt(Vec2(head.getMidX(), laneY - 10));
    const std::vector<Rect> areas = overhead_->updateCollisionAreas();
    ASSERT_TRUE(head.intersectsRect(areas[0]));
    ASSERT_GT(areas[1].getMinY(), laneY) << "only the lowest area may cross the lane line";

    for (int frame = 0; frame < 3; ++frame)
        overhead_->checkCollision(rider_, layer_);
    // Three calls give three events: like the crevice, the overhead does not mark itself as
    // collided.
    ASSERT_EQ(reports_.size(), 3u);
    EXPECT_EQ(reports_[0].obstacle, overhead_.get());
    EXPECT_FALSE(overhead_->isCollided());
}

TEST_F(OverheadObstacleTest, PassesOverADrivingRidersBodyButCatchesAJumpingOne) {
    // The lowest area crosses the lane line but ends below the head.
    lowestAreaAt(Vec2(rider_->getCollisionArea().getMidX(), laneY - 100));
    ASSERT_TRUE(rider_->getCollisionArea().intersectsRect(overhead_->updateCollisionAreas()[0]));
    // The body touches and the head does not, so the silence shows that a driving rider is tested
    // by its head.
    ASSERT_FALSE(
        rider_->getHeadCollisionArea().intersectsRect(overhead_->updateCollisionAreas()[0]));
    overhead_->checkCollision(rider_, layer_);
    EXPECT_TRUE(reports_.empty());

    toTopOfJump(rider_);
    // Back on the lane line with the jump state kept, so the same geometry is tested with the body
    // in place of the head.
    rider_->setPositionY(laneY);
    // Placed anew, because the jump may have changed the body's rectangle.
    lowestAreaAt(Vec2(rider_->getCollisionArea().getMidX(), laneY - 100));
    ASSERT_TRUE(rider_->getCollisionArea().intersectsRect(overhead_->updateCollisionAreas()[0]));
    overhead_->checkCollision(rider_, layer_);
    EXPECT_EQ(reports_.size(), 1u);
}

TEST_F(OverheadObstacleTest, ReportsOncePerAreaThatMatches) {
    toTopOfJump(rider_);
    rider_->setPositionY(laneY);
    const Rect body = rider_->getCollisionArea();
    ASSERT_TRUE(body.getMinY() <= laneY && laneY <= body.getMaxY());
    // Areas 1 and 2 both cross the lane line; area 3 starts above it.
    lowestAreaAt(Vec2(body.getMidX(), laneY - 190));
    const std::vector<Rect> areas = overhead_->updateCollisionAreas();
    ASSERT_TRUE(body.intersectsRect(areas[0]) && body.intersectsRect(areas[1]));
    ASSERT_GT(areas[2].getMinY(), laneY);

    overhead_->checkCollision(rider_, layer_);
    // One call, two events: the check goes on through the areas after the first match.
    EXPECT_EQ(reports_.size(), 2u);
}

// --- the ramp ---------------------------------------------------------------------------------

class RampObstacleTest : public ObstacleTest {
protected:
    // The ramp gets its lane and place later from rampOn, since the tests want it in different
    // lanes.
    void SetUp() override {
        ObstacleTest::SetUp();
        startRun(LEKKI);
        rider_ = addRider(kLane);
        ramp_ = addObstacle<RampObstacle>();
    }

    // The ramp on a lane's ground line, its ground area starting under the rider's body.
    void rampOn(int lane) {
        ramp_->setLane(lane);
        ramp_->setPosition(1000, kGround[lane]);
        const Rect ground = ramp_->updateGroundCollisionArea();
        // Shifts the ramp by the distance from the area's left edge to the middle of the body. The
        // area moves along with the ramp, so one measurement is enough, and y stays on the lane's
        // line.
        ramp_->setPositionX(ramp_->getPositionX() +
                            (rider_->getCollisionArea().getMidX() - ground.getMinX()));
    }

    VantuMan* rider_ = nullptr;
    RefPtr<RampObstacle> ramp_;
};

// A ramp launches and does not report: the rider's state changes to a rising jump and the list of
// events stays empty.
TEST_F(RampObstacleTest, LaunchesARiderDrivingOntoItInItsLane) {
    rampOn(kLane);
    ASSERT_TRUE(rider_->getCollisionArea().intersectsRect(ramp_->updateGroundCollisionArea()));
    ramp_->checkCollision(rider_, layer_);
    stepFrames(1);
    EXPECT_EQ(rider_->getState(), VantuMan::STATE_JUMP_RISE);
    EXPECT_TRUE(logged("RAMP UP"));
    EXPECT_TRUE(reports_.empty());

    // Later frames of the same overlap change nothing.
    for (int frame = 0; frame < 5; ++frame) {
        // The rider is already rising, so repeated checks must neither start the jump again nor
        // hold the rider down.
        ramp_->checkCollision(rider_, layer_);
        stepFrames(1);
    }
    EXPECT_TRUE(reports_.empty());
    EXPECT_GT(rider_->getPositionY(), kGround[kLane]);
}

// The counterpart of the launch test: same rider, same overlap, but the ramp stands one ground
// line higher.
TEST_F(RampObstacleTest, LeavesARiderInAnotherLaneOnTheGround) {
    // The next lane's ramp still overlaps the body: only the lane line tells them apart.
    rampOn(kLane + 1);
    ASSERT_TRUE(rider_->getCollisionArea().intersectsRect(ramp_->updateGroundCollisionArea()));
    ramp_->checkCollision(rider_, layer_);
    stepFrames(1);
    EXPECT_EQ(rider_->getState(), VantuMan::STATE_DRIVING);
    EXPECT_FLOAT_EQ(rider_->getPositionY(), kGround[kLane]);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(RampObstacleTest, LeavesARiderChangingLaneAsItIs) {
    rampOn(kLane);
    // The swipe is taken before the ramp is checked, so the rider is between lanes when it touches
    // the ramp.
    rider_->handleSwipe(CONTROL_INPUT_UP, layer_);
    ASSERT_EQ(rider_->getState(), VantuMan::STATE_MOVING_UP);
    ramp_->checkCollision(rider_, layer_);
    stepFrames(1);
    EXPECT_EQ(rider_->getState(), VantuMan::STATE_MOVING_UP);
    EXPECT_TRUE(reports_.empty());
}

// Contact with the ramp's air area has no effect on a rider at the top of a jump: no event, and no
// fresh launch.
TEST_F(RampObstacleTest, NeverReportsARiderAtTheTopOfAJump) {
    toTopOfJump(rider_);
    // Low enough over its lane for the body to reach the ramp's air area.
    rider_->setPositionY(kGround[kLane] + 50);
    // Called after the height is set; it uses just the x of the body, so the 50 points over the
    // lane are kept.
    rampOn(kLane);
    ASSERT_TRUE(rider_->getCollisionArea().intersectsRect(ramp_->updateAirCollisionArea()));
    ramp_->checkCollision(rider_, layer_);
    stepFrames(1);
    EXPECT_TRUE(reports_.empty());
    EXPECT_EQ(rider_->getState(), VantuMan::STATE_JUMP_TOP);
}
