/*
 * Checks what each kind of obstacle sets up for itself and the collision rectangles it builds from
 * its box. Most tests force a 200 x 100 size at (1000, 280), so the expected rectangles can be
 * worked from the anchor alone and do not depend on the art. The rectangles are built on request
 * from the obstacle's present position, and the crevice and the overhead return a list that they
 * refill. No rider takes part; only the geometry is tested.
 */
#include "ObstacleTest.h"

#include "obstacles/BarrelObstacle.h"
#include "obstacles/BlockObstacle.h"
#include "obstacles/CreviceObstacle.h"
#include "obstacles/OverheadObstacle.h"
#include "obstacles/PotHoleObstacle.h"
#include "obstacles/RampObstacle.h"
#include "obstacles/TireObstacle.h"

#include "engine/assets/FileUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Compares the four numbers with float tolerance, since the areas come from products such as 0.1 x
// 200; the trace names the area in a failure.
void expectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_FLOAT_EQ(actual.origin.x, expected.origin.x);
    EXPECT_FLOAT_EQ(actual.origin.y, expected.origin.y);
    EXPECT_FLOAT_EQ(actual.size.width, expected.size.width);
    EXPECT_FLOAT_EQ(actual.size.height, expected.size.height);
}

// Every area below is worked by hand for a 200 x 100 obstacle whose anchor stands at
// (1000, 280): the box's left edge is then x 900, its bottom 280 - 100 * anchor y.
constexpr float kW = 200, kH = 100;
const Vec2 kAt(1000, 280);

// Makes an obstacle of the forced size. The RefPtr takes its reference before release gives up the
// one from new, so the count never reaches zero in between; releasing first would destroy the
// obstacle.
template <typename T> RefPtr<T> sized(const Vec2& at = kAt) {
    T* obstacle = new T();
    RefPtr<T> held(obstacle);
    obstacle->release();
    // Replaces the size that came with the picture, and has to follow the constructor, which loads
    // it.
    obstacle->setContentSize(Size(kW, kH));
    obstacle->setPosition(at);
    return held;
}

// One kind of obstacle: how to make it, and the type and anchor it must give itself.
struct KindCase {
    const char* name;
    std::function<RefPtr<BaseObstacle>()> make;
    ObstacleType type;
    Vec2 anchor;
};

// Wraps a kind's constructor as a function, so the obstacle is made inside the test when the
// engine is up, not while the parameters are being listed.
template <typename T> std::function<RefPtr<BaseObstacle>()> maker() {
    return [] {
        T* obstacle = new T();
        RefPtr<BaseObstacle> held(obstacle);
        obstacle->release();
        return held;
    };
}

class ObstacleKinds : public ObstacleTest, public ::testing::WithParamInterface<KindCase> {};

} // namespace

// Also fixes the starting state a placement relies on: lane 0, not collided, no threshold and no
// ground collision.
TEST_P(ObstacleKinds, LoadTheirPictureAndSetTheirKindAndAnchor) {
    RefPtr<BaseObstacle> obstacle = GetParam().make();
    EXPECT_EQ(obstacle->getObstacleType(), GetParam().type);
    EXPECT_EQ(obstacle->getAnchorPoint(), GetParam().anchor);
    EXPECT_GT(obstacle->getContentSize().width, 0) << "the picture did not load";
    EXPECT_GT(obstacle->getContentSize().height, 0);
    EXPECT_EQ(obstacle->getLane(), 0);
    EXPECT_FALSE(obstacle->isCollided());
    EXPECT_EQ(obstacle->getCollisionYThreshold(), 0);
    EXPECT_FALSE(obstacle->getisGroundCollision());
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, ObstacleKinds,
    ::testing::Values(
        KindCase{"Barrel", maker<BarrelObstacle>(), OBSTACLE_BARREL, Vec2(0.5f, 0.1f)},
        KindCase{"Tire", maker<TireObstacle>(), OBSTACLE_TIRE, Vec2(0.5f, 0.1f)},
        KindCase{"PotHole", maker<PotHoleObstacle>(), OBSTACLE_POTHOLE, Vec2(0.5f, 0.5f)},
        KindCase{"Block", maker<BlockObstacle>(), OBSTACLE_BLOCK, Vec2(0.5f, 0.45f)},
        KindCase{"Crevice", maker<CreviceObstacle>(), OBSTACLE_CREVICE, Vec2(0.5f, 0.89f)},
        KindCase{"Ramp", maker<RampObstacle>(), OBSTACLE_RAMP, Vec2(0.5f, 0.33f)},
        KindCase{"Overhead", maker<OverheadObstacle>(), OBSTACLE_OVERHEAD, Vec2(0.5f, 0.53f)}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ObstacleTest, AMissingPictureLeavesAnEmptyObstacleOfItsKindAndOneLogLine) {
    FileUtils* files = FileUtils::getInstance();
    // Leaves a search path under which the picture is not found.
    files->setSearchPaths({dataDir()});
    RefPtr<BarrelObstacle> barrel = sized<BarrelObstacle>();
    RefPtr<BarrelObstacle> again = sized<BarrelObstacle>();
    EXPECT_EQ(barrel->getObstacleType(), OBSTACLE_BARREL);
    EXPECT_EQ(barrel->getTexture(), nullptr);
    // Two barrels missed the same picture, yet it is logged once.
    EXPECT_EQ(countLogged("7.png"), 1);
}

TEST_F(ObstacleTest, TheOverheadCarriesItsBarDrawnBehindEverything) {
    RefPtr<OverheadObstacle> overhead = sized<OverheadObstacle>();
    ASSERT_NE(overhead->getBar(), nullptr);
    EXPECT_EQ(overhead->getBar()->getParent(), overhead.get());
    EXPECT_FLOAT_EQ(overhead->getBar()->getGlobalZOrder(), -1);
    EXPECT_GT(overhead->getBar()->getContentSize().width, 0) << "overhead_bar.png did not load";
}

TEST_F(ObstacleTest, TheBlocksLowerBarricadeShowsOnlyWhereThereIsALaneBelow) {
    RefPtr<BlockObstacle> block = sized<BlockObstacle>();
    // Lane 0 comes back at the end to show that the barricade is hidden again after it was shown.
    for (int lane : {0, 1, 4, 0}) {
        block->setLane(lane);
        EXPECT_EQ(block->getLane(), lane);
        EXPECT_EQ(block->showsLowerBarricade(), lane > 0) << "lane " << lane;
    }
    // A picture of its own beside the block's, so the block's areas stay those of its picture.
    EXPECT_EQ(block->getContentSize(), Size(kW, kH));
}

TEST_F(ObstacleTest, TheBarrelAndTyreAreasAreTheBaseShares) {
    // Box (900, 270)-(1100, 370), mid y 320.
    RefPtr<BarrelObstacle> barrel = sized<BarrelObstacle>();
    RefPtr<TireObstacle> tyre = sized<TireObstacle>();
    // Both kinds go through the base pointer and must give the same result.
    for (BaseObstacle* obstacle :
         {static_cast<BaseObstacle*>(barrel.get()), static_cast<BaseObstacle*>(tyre.get())}) {
        // Ground: 0.35 of the width and 0.3 of the height from the lower left corner, 70 x 30.
        // Air: 0.1 and 0.3, 20 x 30, starting at mid height, 270 + 50 = 320.
        expectRect(obstacle->updateGroundCollisionArea(), Rect(900, 270, 70, 30), "ground");
        expectRect(obstacle->updateAirCollisionArea(), Rect(900, 320, 20, 30), "air");
    }
}

TEST_F(ObstacleTest, AreasTakeTheScaledBoxButTheUnscaledContentSize) {
    RefPtr<BarrelObstacle> barrel = sized<BarrelObstacle>();
    // Scaling spreads the box around the anchor: left 1000 - 200 = 800, bottom 280 - 0.1 x 200 =
    // 260. The areas move with those edges while their sizes stay 70 x 30 and 20 x 30.
    barrel->setScale(2);
    // Box (800, 260)-(1200, 460), mid y 360; the shares stay those of 200 x 100.
    expectRect(barrel->updateGroundCollisionArea(), Rect(800, 260, 70, 30), "ground");
    expectRect(barrel->updateAirCollisionArea(), Rect(800, 360, 20, 30), "air");
}

TEST_F(ObstacleTest, ThePotholeIsItsLeftQuarterOnTheGroundAndNothingInTheAir) {
    // With the anchor in the middle the bottom is 280 - 50 = 230; the ground area is 50 of the 200
    // wide and the full 100 high.
    RefPtr<PotHoleObstacle> hole = sized<PotHoleObstacle>();
    // Box (900, 230)-(1100, 330).
    expectRect(hole->updateGroundCollisionArea(), Rect(900, 230, 50, 100), "ground");
    EXPECT_EQ(hole->updateAirCollisionArea(), Rect(0, 0, 0, 0));
}

TEST_F(ObstacleTest, TheBlockGroundAreaHasAFixedHeightBelowItsBox) {
    // The anchor at 0.45 puts the bottom at 280 - 45 = 235. The ground area starts 5 inside the
    // left edge and 10 below the bottom and reaches up to 458, above the box's top at 335. The air
    // area is a strip 16 wide from mid height to the top.
    RefPtr<BlockObstacle> block = sized<BlockObstacle>();
    // Box (900, 235)-(1100, 335).
    expectRect(block->updateGroundCollisionArea(), Rect(905, 225, 100, 233), "ground");
    expectRect(block->updateAirCollisionArea(), Rect(1030, 285, 16, 50), "air");
    EXPECT_EQ(block->getJumpClearance(), 60);
}

TEST_F(ObstacleTest, TheRampIsLowAcrossAndHighAtItsRightHalf) {
    // Bottom 280 - 33 = 247. The ground area is the lower half, 20 in from each side; the air area
    // is the top 30 points, from the middle to the same right end at 1080.
    RefPtr<RampObstacle> ramp = sized<RampObstacle>();
    // Box (900, 247)-(1100, 347).
    expectRect(ramp->updateGroundCollisionArea(), Rect(920, 247, 160, 50), "ground");
    expectRect(ramp->updateAirCollisionArea(), Rect(1000, 317, 80, 30), "air");
}

TEST_F(ObstacleTest, TheCreviceBuildsThreeAreasSteppingUpToTheRight) {
    RefPtr<CreviceObstacle> crevice = sized<CreviceObstacle>();
    // The list stays empty until the first update, so a reader of getCollisionAreas depends on
    // that call.
    EXPECT_TRUE(crevice->getCollisionAreas().empty());
    // Box (900, 191)-(1100, 291); each area 50 x 16.7.
    const std::vector<Rect> expected = {Rect(900, 199, 50, 16.7f), Rect(960, 234, 50, 16.7f),
                                        Rect(1002, 267, 50, 16.7f)};
    for (int call = 0; call < 2; ++call) {
        const std::vector<Rect>& areas = crevice->updateGroundCollisionAreas();
        ASSERT_EQ(areas.size(), 3u) << "the list is refilled, not grown";
        for (size_t i = 0; i < areas.size(); ++i)
            expectRect(areas[i], expected[i], "area " + std::to_string(i + 1));
        // The update returns the obstacle's own list, not a copy; the next update changes what the
        // caller holds.
        EXPECT_EQ(&areas, &crevice->getCollisionAreas());
    }
    // Rebuilt from where the crevice is now.
    crevice->setPositionX(500);
    // Anchor x 500 less half the width of 200 gives 400.
    EXPECT_FLOAT_EQ(crevice->updateGroundCollisionAreas()[0].origin.x, 400);
}

TEST_F(ObstacleTest, TheOverheadBuildsFiveFixedAreasClimbingToTheLeft) {
    RefPtr<OverheadObstacle> overhead = sized<OverheadObstacle>();
    // Box (900, 227)-(1100, 327); each area 50 x 200 whatever the picture.
    const std::vector<Rect> expected = {Rect(1062, 232, 50, 200), Rect(1050, 244, 50, 200),
                                        Rect(1028, 254, 50, 200), Rect(1008, 267, 50, 200),
                                        Rect(988, 279, 50, 200)};
    for (int call = 0; call < 2; ++call) {
        const std::vector<Rect>& areas = overhead->updateCollisionAreas();
        ASSERT_EQ(areas.size(), 5u) << "the list is refilled, not grown";
        for (size_t i = 0; i < areas.size(); ++i)
            expectRect(areas[i], expected[i], "area " + std::to_string(i + 1));
    }
}

TEST_F(ObstacleTest, DoUpdateMovesLeftByTheScrollStep) {
    RefPtr<TireObstacle> tyre = sized<TireObstacle>();
    tyre->doUpdate(21.5f);
    EXPECT_EQ(tyre->getPosition(), Vec2(978.5f, 280));
}
