/*
 * Exercises the obstacle manager from pool set-up through placement and pattern choice to the
 * per-frame step. The fixture starts a run first and then builds the manager on that run's layer,
 * since the constructor already fills the pools and pattern table. Visibility links the stages:
 * placing shows a hidden instance, the frame step moves and collision-tests shown ones, and one
 * far enough off the left is hidden again and so free. Picks are made repeatable through the
 * pattern limit, or by seeding the shared generator once that limit is set.
 */
#include "ObstacleTest.h"

#include "app/Rand.h"
#include "obstacles/BarrelObstacle.h"
#include "obstacles/ObstacleManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Holds the kinds a district may lack as well, so the pool test can also demand empty pools. Its
// order differs from that of the manager's combined list.
const std::vector<ObstacleType> kAllKinds = {OBSTACLE_BARREL,  OBSTACLE_TIRE,    OBSTACLE_POTHOLE,
                                             OBSTACLE_BLOCK,   OBSTACLE_CREVICE, OBSTACLE_RAMP,
                                             OBSTACLE_OVERHEAD};

int visibleCount(const RefVector<BaseObstacle>& list) {
    int count = 0;
    for (BaseObstacle* obstacle : list)
        count += obstacle->isVisible() ? 1 : 0;
    return count;
}

// Keeps list order, so for a single kind the result follows the order in which its entries took
// instances.
std::vector<BaseObstacle*> visibleOf(const RefVector<BaseObstacle>& list) {
    std::vector<BaseObstacle*> shown;
    for (BaseObstacle* obstacle : list)
        if (obstacle->isVisible())
            shown.push_back(obstacle);
    return shown;
}

// The cast filters out children that are not obstacles, so other nodes on the layer cannot upset
// the total.
int obstacleChildren(const Node* layer) {
    int count = 0;
    for (Node* child : layer->getChildren())
        count += dynamic_cast<BaseObstacle*>(child) ? 1 : 0;
    return count;
}

} // namespace

class ObstacleManagerTest : public ObstacleTest {
protected:
    void TearDown() override {
        // The manager was built on layer_, so it is destroyed while the base fixture is still
        // standing.
        manager_.reset();
        // Back to the generator's launch state for whoever draws next.
        Rand::seed(5489);
        ObstacleTest::TearDown();
    }

    // The run must be started before the manager is built, because the constructor reads the
    // layer's district to choose pools and patterns. Calling it leaves the manager fully
    // initialised, with the pattern limit at 5.
    ObstacleManager& start(LEVEL district) {
        startRun(district);
        manager_ = std::make_unique<ObstacleManager>(layer_);
        return *manager_;
    }

    // Seeds the generator so that the next placement picks the pattern under the current limit.
    void seedToPick(int index) {
        // The pick depends on the current limit, so set the limit before calling this; changing it
        // afterwards can make the found seed choose another pattern.
        for (uint32_t seed = 0; seed < 100000; ++seed) {
            Rand::seed(seed);
            if (manager_->patternIndexFor(Rand::generate()) == index) {
                // The trial draw has advanced the generator. Seeding again rewinds it, so the
                // placement that follows receives the very draw that was just tested.
                Rand::seed(seed);
                return;
            }
        }
        FAIL() << "no seed picks pattern " << index;
    }

    // The limit that makes every pick the first pattern.
    void pickTheFirstPattern() { manager_->setObstaclePattLimit(2); }

    // Frees every instance, as if the placed ones had all left the screen.
    void hideAll() {
        // Only visibility changes, which is enough for placement to treat an instance as free.
        // Positions, lanes and collided flags stay as they were.
        for (BaseObstacle* obstacle : manager_->getAllObstacles())
            obstacle->setVisible(false);
    }

    // Null until start() or a test assigns it. The helpers above dereference it unchecked, so they
    // may only be called after that.
    std::unique_ptr<ObstacleManager> manager_;
};

// --- pools ------------------------------------------------------------------------------------

namespace {

// Expected set-up for one district: perKind is the size of each pool named in pooled, and kinds
// not named must have an empty pool.
struct PoolCase {
    LEVEL district;
    int perKind;
    std::vector<ObstacleType> pooled;
    int pattCount;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PoolCase. Without it, a failure would show the parameter as raw bytes.
void PrintTo(const PoolCase& c, std::ostream* out) {
    *out << "district " << c.district;
}

} // namespace

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one the fixture already has.
class ObstaclePools : public ObstacleManagerTest, public ::testing::WithParamInterface<PoolCase> {};

TEST_P(ObstaclePools, HoldTheDistrictsKindsHiddenOnTheLayer) {
    const PoolCase& c = GetParam();
    ObstacleManager& manager = start(c.district);

    EXPECT_EQ(manager.getGamePlay(), layer_);
    EXPECT_EQ(manager.getObstacleCount(), c.perKind);
    EXPECT_EQ(manager.getObstaclePattCount(), c.pattCount);
    EXPECT_EQ(manager.getObstaclePattLimit(), 5);
    EXPECT_TRUE(logged("LEVEL:: " + std::to_string(c.district)));
    for (ObstacleType kind : kAllKinds) {
        const bool pooled = std::find(c.pooled.begin(), c.pooled.end(), kind) != c.pooled.end();
        const RefVector<BaseObstacle>& pool = manager.getPool(kind);
        // A kind the district does not use still has a pool that can be asked for; it is just
        // empty.
        EXPECT_EQ(pool.size(), pooled ? static_cast<size_t>(c.perKind) : 0u) << "kind " << kind;
        for (BaseObstacle* obstacle : pool) {
            EXPECT_EQ(obstacle->getObstacleType(), kind);
            EXPECT_FALSE(obstacle->isVisible());
            EXPECT_EQ(obstacle->getParent(), layer_);
        }
    }

    // The whole list: kinds in the order barrel, tyre, pothole, ramp, block, crevice, overhead,
    // each kind's pool in its own order.
    std::vector<BaseObstacle*> expected;
    for (ObstacleType kind : {OBSTACLE_BARREL, OBSTACLE_TIRE, OBSTACLE_POTHOLE, OBSTACLE_RAMP,
                              OBSTACLE_BLOCK, OBSTACLE_CREVICE, OBSTACLE_OVERHEAD})
        for (BaseObstacle* obstacle : manager.getPool(kind))
            expected.push_back(obstacle);
    const RefVector<BaseObstacle>& all = manager.getAllObstacles();
    // The order matters beyond set-up: the frame step walks this list, so it decides which of two
    // simultaneous hits is reported first.
    EXPECT_EQ(std::vector<BaseObstacle*>(all.begin(), all.end()), expected);
    // Equal totals show that the layer holds no obstacle that the list does not account for.
    EXPECT_EQ(obstacleChildren(layer_), static_cast<int>(expected.size()));
}

// The list sizes follow from kinds times instances: Marina 5 x 5 = 25, Mushin 6 x 3 = 18, Lere 7 x
// 2 = 14, Lekki 7 x 5 = 35. The district number becomes the test name's suffix, so each district
// may appear only once here.
INSTANTIATE_TEST_SUITE_P(
    Districts, ObstaclePools,
    ::testing::Values(PoolCase{MARINA,
                               5,
                               {OBSTACLE_BARREL, OBSTACLE_TIRE, OBSTACLE_POTHOLE, OBSTACLE_BLOCK,
                                OBSTACLE_RAMP},
                               14},
                      PoolCase{MUSHIN,
                               3,
                               {OBSTACLE_BARREL, OBSTACLE_TIRE, OBSTACLE_POTHOLE, OBSTACLE_CREVICE,
                                OBSTACLE_BLOCK, OBSTACLE_RAMP},
                               8},
                      PoolCase{LERE, 2, kAllKinds, 8}, PoolCase{LEKKI, 5, kAllKinds, 7}),
    [](const auto& param) { return std::to_string(param.param.district); });

TEST_F(ObstacleManagerTest, MarinaLogsItsPatternCount) {
    ObstacleManager& manager = start(MARINA);
    EXPECT_TRUE(logged("OBSTACLE PATTERN COUNT 14"));
    EXPECT_EQ(manager.getPatterns().size(), 14u);
}

// The constructor has already built five per kind. Initialising again with the count at 1 must
// give 7 kinds x 1 = 7 instances; going back to the district's own 5 would give 35.
TEST_F(ObstacleManagerTest, LekkiKeepsACountSetBeforeItsInitialisation) {
    ObstacleManager& manager = start(LEKKI);
    manager.setObstacleCount(1);
    manager.initObstacles(layer_);
    EXPECT_EQ(manager.getPool(OBSTACLE_BARREL).size(), 1u);
    EXPECT_EQ(manager.getAllObstacles().size(), 7u);
}

TEST_F(ObstacleManagerTest, ARepeatedInitialisationReplacesTheInstancesOnTheLayer) {
    ObstacleManager& manager = start(LERE);
    // The RefPtr keeps this instance alive after the manager and the layer let go of it, so its
    // parent can still be read below.
    RefPtr<BaseObstacle> old = manager.getAllObstacles().front();
    manager.initObstacles(layer_);
    EXPECT_EQ(manager.getAllObstacles().size(), 14u);
    EXPECT_EQ(obstacleChildren(layer_), 14) << "the first set stayed on the layer";
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_FALSE(manager.getAllObstacles().contains(old.get()));
    // Still 8 and not 16: the pattern table is replaced too, not appended to.
    EXPECT_EQ(manager.getPatterns().size(), 8u);
}

// With no patterns and no pools, both placing and stepping must do nothing, even without a rider.
// The manager is a local, so it is gone before TearDown runs.
TEST_F(ObstacleManagerTest, ADistrictOutsideTheCatalogueBuildsNothing) {
    LevelManager::getInstance()->setLevel(MARINA);
    startRun(MARINA, 7);
    ObstacleManager manager(layer_);
    EXPECT_TRUE(logged("LEVEL:: 7"));
    EXPECT_TRUE(manager.getAllObstacles().empty());
    EXPECT_TRUE(manager.getPatterns().empty());
    manager.placeObstacles();
    manager.doUpdate(20, nullptr, layer_);
    EXPECT_EQ(obstacleChildren(layer_), 0);
}

// --- placement --------------------------------------------------------------------------------

namespace {

// Expected state of one placed obstacle. x is in layer coordinates, with the 1920 of the right
// edge already added to the pattern's own offset.
struct PlacedAt {
    ObstacleType kind;
    float x;
    int lane;
    int z;
};

} // namespace

// The expected depth is 1080 less the lane's ground height, so lower lanes get a higher order: a
// block gets 920 in lane 1 and 680 in lane 3. A ramp gives up 5 more, 915 in lane 1, which puts it
// behind a block there.
TEST_F(ObstacleManagerTest, PlacesThePatternBeyondTheRightEdgeOnItsLanesWithTheirDepths) {
    start(LEKKI);
    pickTheFirstPattern();
    manager_->placeObstacles();

    // Lekki pattern 0: ramp 1447.5 row 1, pothole 2357.5 row 3, barrel 3133.31 row 2,
    // tyre 4137.48 row 4, ramp 4237.5 row 1, block 4797.49 row 1, block 5327.49 row 3.
    const std::vector<PlacedAt> expected = {
        {OBSTACLE_RAMP, 1920 + 1447.5f, 1, 1080 - 165},
        {OBSTACLE_RAMP, 1920 + 4237.5f, 1, 1080 - 165},
        {OBSTACLE_POTHOLE, 1920 + 2357.5f, 3, 1080 - 400},
        {OBSTACLE_BARREL, 1920 + 3133.31f, 2, 1080 - 280},
        {OBSTACLE_TIRE, 1920 + 4137.48f, 4, 1080 - 520},
        {OBSTACLE_BLOCK, 1920 + 4797.49f, 1, 1080 - 160},
        {OBSTACLE_BLOCK, 1920 + 5327.49f, 3, 1080 - 400},
    };
    // Counts start at zero and run per kind, so the table above may group entries by kind. Only
    // the order within a kind has to match the pattern.
    std::map<ObstacleType, size_t> used;
    for (const PlacedAt& at : expected) {
        SCOPED_TRACE("kind " + std::to_string(at.kind) + " at " + std::to_string(at.x));
        // Each kind's entries take its pool's instances in pool order.
        BaseObstacle* obstacle = manager_->getPool(at.kind).at(used[at.kind]++);
        EXPECT_TRUE(obstacle->isVisible());
        EXPECT_EQ(obstacle->getLane(), at.lane);
        EXPECT_EQ(obstacle->getPosition(), Vec2(at.x, kGround[at.lane]));
        EXPECT_EQ(obstacle->getLocalZOrder(), at.z);
    }
    EXPECT_EQ(visibleCount(manager_->getAllObstacles()), 7);
}

// With two lanes, the lane is the row less 3: row 4 becomes lane 1 at height 160 and row 3 becomes
// lane 0 at height 40.
TEST_F(ObstacleManagerTest, MarinaRowsThreeAndFourAreItsTwoLanes) {
    start(MARINA);
    pickTheFirstPattern();
    manager_->placeObstacles();
    // Marina pattern 0: barrel 451.67 row 4, tyre 1918.33 row 3, ramp 2624.95 row 4.
    BaseObstacle* barrel = manager_->getPool(OBSTACLE_BARREL).at(0);
    BaseObstacle* tyre = manager_->getPool(OBSTACLE_TIRE).at(0);
    BaseObstacle* ramp = manager_->getPool(OBSTACLE_RAMP).at(0);
    EXPECT_EQ(barrel->getLane(), 1);
    EXPECT_EQ(barrel->getPosition(), Vec2(1920 + 451.67f, 160));
    EXPECT_EQ(tyre->getLane(), 0);
    EXPECT_EQ(tyre->getPosition(), Vec2(1920 + 1918.33f, 40));
    EXPECT_EQ(ramp->getLane(), 1);
    EXPECT_EQ(ramp->getLocalZOrder(), 1080 - 165);
}

TEST_F(ObstacleManagerTest, SkipsEntriesBelowTheCataloguesBottomLaneWithoutUsingAnInstance) {
    // A Lekki layer while the catalogue says Marina (2 lanes): rows 0-2 fall below lane 0.
    startRun(MARINA, LEKKI);
    // Built by hand because start() takes a single district, while this run needs the catalogue
    // and the layer to differ.
    manager_ = std::make_unique<ObstacleManager>(layer_);
    pickTheFirstPattern();
    manager_->placeObstacles();
    // Lekki pattern 0 again: only the pothole (row 3), the tyre (row 4) and the second block
    // (row 3) have a lane.
    EXPECT_EQ(visibleCount(manager_->getPool(OBSTACLE_RAMP)), 0);
    EXPECT_EQ(visibleCount(manager_->getPool(OBSTACLE_BARREL)), 0);
    // The block in row 1 would land in lane -2 and is skipped; the one in row 3 lands in lane 0
    // and must take instance 0.
    ASSERT_EQ(visibleCount(manager_->getPool(OBSTACLE_BLOCK)), 1);
    BaseObstacle* block = manager_->getPool(OBSTACLE_BLOCK).at(0);
    EXPECT_TRUE(block->isVisible()) << "a skipped entry used the first block";
    EXPECT_EQ(block->getPosition(), Vec2(1920 + 5327.49f, 40));
    EXPECT_EQ(manager_->getPool(OBSTACLE_TIRE).at(0)->getLane(), 1);
    EXPECT_EQ(manager_->getPool(OBSTACLE_POTHOLE).at(0)->getLane(), 0);
}

// The first placement shows five obstacles, using up both potholes. The second adds a block, a
// tyre and a barrel, for seven with the first block freed in between. The third can add only the
// remaining block, making eight.
TEST_F(ObstacleManagerTest, PlacesOnlyAsManyOfAKindAsAreFreeInEntryOrder) {
    start(LERE); // two per kind
    pickTheFirstPattern();
    // Lere pattern 0: block 1447.5 row 1, pothole 2357.5 row 2, tyre 3133.31 row 1,
    // pothole 3803.99 row 4, barrel 4177.48 row 3.
    manager_->placeObstacles();
    EXPECT_EQ(visibleCount(manager_->getPool(OBSTACLE_POTHOLE)), 2);

    // A grenade frees the first block early: the next placement takes it again.
    BaseObstacle* firstBlock = manager_->getPool(OBSTACLE_BLOCK).at(0);
    firstBlock->setVisible(false);
    manager_->placeObstacles();
    EXPECT_TRUE(firstBlock->isVisible());
    EXPECT_FALSE(manager_->getPool(OBSTACLE_BLOCK).at(1)->isVisible());
    EXPECT_EQ(visibleCount(manager_->getPool(OBSTACLE_TIRE)), 2);
    // Both potholes were still out: neither entry placed anything, nor moved them.
    EXPECT_EQ(manager_->getPool(OBSTACLE_POTHOLE).at(0)->getLane(), 1);
    // Lanes here are the row less 1, so the potholes of rows 2 and 4 still stand in lanes 1 and 3.
    EXPECT_EQ(manager_->getPool(OBSTACLE_POTHOLE).at(1)->getLane(), 3);

    // The third takes the last free block and finds every other kind out.
    manager_->placeObstacles();
    // Eight is two instances of each of the four kinds this pattern uses; the ramp, crevice and
    // overhead pools are never drawn on.
    EXPECT_EQ(visibleCount(manager_->getAllObstacles()), 8);
    EXPECT_EQ(visibleCount(manager_->getPool(OBSTACLE_BLOCK)), 2);
}

TEST_F(ObstacleManagerTest, LekkisShortPatternsPutTwoObstaclesJustBeyondTheEdge) {
    start(LEKKI);
    // Pattern 11: potholes 20 points beyond the edge in rows 3 and 0.
    manager_->setObstaclePattLimit(16);
    // Index 11 needs a divisor above 11, which the limit of 16 allows. It also shows that the
    // table's length bounds the pick, not the pattern count of 7 that Lekki reports.
    seedToPick(11);
    manager_->placeObstacles();
    const std::vector<BaseObstacle*> shown = visibleOf(manager_->getAllObstacles());
    ASSERT_EQ(shown.size(), 2u);
    // Row 3 is the earlier entry, so it takes the earlier pothole: x is 1920 + 20 and the heights
    // are those of lanes 3 and 0.
    EXPECT_EQ(shown[0]->getPosition(), Vec2(1940, 400));
    EXPECT_EQ(shown[1]->getPosition(), Vec2(1940, 40));
}

// --- the pattern pick -------------------------------------------------------------------------

namespace {

// One expected pick: the raw generator value draw, under limit, must give index in Mushin's table
// of 8.
struct PickCase {
    int limit;
    uint32_t draw;
    int index;
};

void PrintTo(const PickCase& c, std::ostream* out) {
    *out << "limit " << c.limit << ", draw " << c.draw;
}

} // namespace

class ObstaclePatternPick : public ObstacleManagerTest,
                            public ::testing::WithParamInterface<PickCase> {};

TEST_P(ObstaclePatternPick, IsTheDrawModuloTheLimitLessOneBoundedByTheTable) {
    start(MUSHIN); // 8 patterns
    manager_->setObstaclePattLimit(GetParam().limit);
    EXPECT_EQ(manager_->patternIndexFor(GetParam().draw), GetParam().index);
}

// The divisor is the limit less one, kept between 1 and the table's 8. Limit 5 divides by 4, so
// draw 4 wraps to 0 and 4294967295 leaves 3. Limit 10 would divide by 9 and let draw 8 pick index
// 8, one past the end; bounded to 8, it picks 0, and draw 15 picks 7.
INSTANTIATE_TEST_SUITE_P(
    Limits, ObstaclePatternPick,
    ::testing::Values(PickCase{5, 0, 0}, PickCase{5, 3, 3}, PickCase{5, 4, 0},
                      PickCase{5, 4294967295u, 3}, PickCase{9, 7, 7}, PickCase{9, 8, 0},
                      // Past the table's end: the table bounds the pick.
                      PickCase{10, 8, 0}, PickCase{10, 15, 7}, PickCase{100, 4294967295u, 7},
                      // A limit of 1 or less still picks the first pattern.
                      PickCase{1, 12345, 0}, PickCase{0, 7, 0}, PickCase{-3, 7, 0}));

TEST_F(ObstacleManagerTest, ARunFromMushinsLastStopOnlyPicksPatternsOfTheTable) {
    start(MUSHIN);
    // The run layer raises the limit by the stop the run starts from.
    const int lastStop = LevelManager::getInstance()->getNoOfBusStops() - 1;
    manager_->setObstaclePattLimit(manager_->getObstaclePattLimit() + lastStop);
    // Guards the premise: if the stops or the starting limit shrink so that the divisor fits the
    // table, the loops below would no longer test the bound.
    ASSERT_GT(manager_->getObstaclePattLimit() - 1, 8) << "the limit no longer reaches past";

    std::vector<bool> picked(8, false);
    for (uint32_t draw = 0; draw < 1000; ++draw) {
        const int index = manager_->patternIndexFor(draw);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 8);
        picked[static_cast<size_t>(index)] = true;
    }
    // Bounding must not narrow the choice either. Consecutive draws modulo 8 reach each index 125
    // times in 1000.
    EXPECT_EQ(std::count(picked.begin(), picked.end(), true), 8) << "every pattern stays in reach";

    // And placing from the real generator keeps working, pattern after pattern.
    Rand::seed(5489);
    for (int placement = 0; placement < 200; ++placement) {
        // Without this, obstacles left from earlier rounds would satisfy the check below even if a
        // placement showed nothing.
        hideAll();
        manager_->placeObstacles();
        ASSERT_GT(visibleCount(manager_->getAllObstacles()), 0);
    }
}

// --- the per-frame step -----------------------------------------------------------------------

TEST_F(ObstacleManagerTest, MovesOnlyPlacedObstaclesAndFreesThemPastTwentyPointsOffScreen) {
    start(MARINA);
    BaseObstacle* placed = manager_->getPool(OBSTACLE_BARREL).at(0);
    BaseObstacle* idle = manager_->getPool(OBSTACLE_BARREL).at(1);
    const float width = placed->getContentSize().width;
    ASSERT_GT(width, 0);
    placed->setVisible(true);
    placed->setCollided(true);
    // One step of 10 leaves x + width exactly at -20: still out.
    placed->setPosition(-20 - width + 10, 160);
    idle->setPosition(500, 40);

    // A null rider leaves out the collision test, so only movement and recycling are at work here.
    manager_->doUpdate(10, nullptr, layer_);
    EXPECT_FLOAT_EQ(placed->getPositionX() + width, -20);
    EXPECT_TRUE(placed->isVisible());
    EXPECT_TRUE(placed->isCollided());
    EXPECT_EQ(idle->getPosition(), Vec2(500, 40));

    // Half a point more takes the right edge to -20.5. The small step pins the limit as strict:
    // exactly -20 stays out, anything beyond is freed.
    manager_->doUpdate(0.5f, nullptr, layer_);
    EXPECT_FALSE(placed->isVisible());
    EXPECT_FALSE(placed->isCollided()) << "a recycled obstacle must be able to report again";

    const float x = placed->getPositionX();
    // Once hidden, the obstacle is idle like the rest of its pool and keeps its last position
    // until it is placed again.
    manager_->doUpdate(10, nullptr, layer_);
    EXPECT_FLOAT_EQ(placed->getPositionX(), x);
}

TEST_F(ObstacleManagerTest, TestsBeforeMovingInListOrderAndNeverTestsHiddenOnes) {
    start(MARINA);
    VantuMan* rider = addRider(0);
    const Rect body = rider->getCollisionArea();
    BaseObstacle* tyre = manager_->getPool(OBSTACLE_TIRE).at(0);
    BaseObstacle* barrel = manager_->getPool(OBSTACLE_BARREL).at(0);
    BaseObstacle* hidden = manager_->getPool(OBSTACLE_BARREL).at(1);
    // All three touch the rider equally, so what separates them is visibility and list position.
    // The area is fetched anew after the move because the rectangle read earlier describes the old
    // position.
    for (BaseObstacle* obstacle : {tyre, barrel, hidden}) {
        obstacle->setLane(0);
        obstacle->setPosition(0, kGround[0]);
        // The ground area's left edge on the body's right edge: touching.
        moveAreaTo(obstacle, obstacle->updateGroundCollisionArea(),
                   Vec2(body.getMaxX(), obstacle->updateGroundCollisionArea().origin.y));
        ASSERT_TRUE(body.intersectsRect(obstacle->updateGroundCollisionArea()));
    }
    // The tyre is shown first on purpose: reports must follow the list, not the order in which
    // obstacles became visible.
    tyre->setVisible(true);
    barrel->setVisible(true);

    manager_->doUpdate(20, rider, layer_);
    ASSERT_EQ(reports_.size(), 2u);
    // allObstacles lists barrels before tyres.
    EXPECT_EQ(reports_[0].obstacle, barrel);
    EXPECT_EQ(reports_[1].obstacle, tyre);
    EXPECT_FALSE(hidden->isCollided());
}

TEST_F(ObstacleManagerTest, TestsWithThePreviousFramesPosition) {
    start(MARINA);
    VantuMan* rider = addRider(0);
    const Rect body = rider->getCollisionArea();
    BaseObstacle* barrel = manager_->getPool(OBSTACLE_BARREL).at(0);
    barrel->setLane(0);
    barrel->setPosition(0, kGround[0]);
    // One point clear of the body now; after a step of 20 it would overlap.
    moveAreaTo(barrel, barrel->updateGroundCollisionArea(),
               Vec2(body.getMaxX() + 1, barrel->updateGroundCollisionArea().origin.y));
    barrel->setVisible(true);

    // The first call tests at a gap of 1 and then moves to an overlap of 19, which the second call
    // reports. Moving before testing would already report in the first call.
    manager_->doUpdate(20, rider, layer_);
    EXPECT_TRUE(reports_.empty());
    manager_->doUpdate(20, rider, layer_);
    EXPECT_EQ(reports_.size(), 1u);
}
