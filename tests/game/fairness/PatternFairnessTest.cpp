// The pattern-fairness checker: it places a pattern as the obstacle manager does and at the run
// layer's speeds; on small patterns whose answers follow from the collision rules by hand it
// finds the one way through (a lane change, a jump in time) or none; and over the game's own
// tables it gives exactly the table committed in docs/fairness.md.
//
// The hand answers rest on the art's sizes, which the tests check first: rider 320 x 264 (scale
// 1, anchor (0.5, 0) at x 260, so its body spans x 135-407 and is 92.4 high from its y); pothole
// 220 x 80 (ground area x - 110 to x - 55, y line - 40 to line + 40); block 240 x 310
// (ground area x - 114 to x + 6 and, whatever the lane, y line - 149.5 to line + 83.5). A pattern
// entry at distance d stands at x = 1920 + d when placed; the first test after placement sees it
// there, each later one speed points further left. A jump lasts 63 frames at 1/60 s: 16 rising
// (the body clears 80 points above its line from the third), 39 at the top, 8 falling, landing
// on the last.
#include "autopilot/PatternFairness.h"
#include "autopilot/FairnessTable.h"
#include "game/autopilot/PlanRideTest.h"
#include "game/obstacles/ObstacleTest.h"
#include "game/run/GamePlayTest.h"

#include "app/Rand.h"
#include "obstacles/ObstacleManager.h"

#include "engine/events/InputEvent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <tuple>

namespace {

using Input = RiderModel::Input;
using Hit = CollisionRules::Hit;
using Pattern = ObstaclePatterns::Pattern;

// count entries of one kind in one row, step points apart.
Pattern row(ObstacleType kind, float first, float step, int count, float rowNumber) {
    Pattern pattern;
    for (int i = 0; i < count; ++i)
        pattern.emplace_back(kind, engine::Vec2(first + step * static_cast<float>(i), rowNumber));
    return pattern;
}

bool changesLane(const PatternFairness::LaneResult& result) {
    return std::any_of(result.inputs.begin(), result.inputs.end(), [](const RoadPlanner::Step& s) {
        return s.input == Input::UP || s.input == Input::DOWN;
    });
}

class PatternFairnessTest : public ObstacleTest {
protected:
    void SetUp() override {
        ObstacleTest::SetUp();
        startRun(MARINA);
        VantuMan* rider = addRider(0);
        ASSERT_EQ(rider->getContentSize(), engine::Size(320, 264)) << "the hand answers' rider";
        ASSERT_EQ(rider->getScale(), 1.0f);
        fairness_ = std::make_unique<PatternFairness>(PatternFairness::riderOf(*rider));
    }

    void TearDown() override {
        manager_.reset();
        fairness_.reset();
        // Back to the generator's launch state for whoever draws next.
        Rand::seed(5489);
        ObstacleTest::TearDown();
    }

    // The content width of the first placed obstacle of the kind.
    float widthOf(ObstacleType kind) {
        const RoadSnapshot road = fairness_->place(row(kind, 0, 0, 1, 4), road_);
        return road.obstacles.empty() ? 0 : road.obstacles.front().contentWidth;
    }

    std::unique_ptr<PatternFairness> fairness_;
    std::unique_ptr<ObstacleManager> manager_;
    PatternFairness::Road road_{MARINA, 2, 20};
};

// --- placement and speeds ----------------------------------------------------------------------

using Placed = std::tuple<int, int, float, float>; // kind, lane, x, y

std::vector<Placed> placedOf(const RoadSnapshot& road) {
    std::vector<Placed> out;
    for (const RoadSnapshot::Obstacle& o : road.obstacles)
        out.emplace_back(o.kind, o.lane, o.position.x, o.position.y);
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(PatternFairnessTest, PlacesEachPatternWhereTheObstacleManagerPlacesIt) {
    for (LEVEL district : {MARINA, MUSHIN, LERE, LEKKI}) {
        startRun(district);
        manager_ = std::make_unique<ObstacleManager>(layer_);
        const ObstaclePatterns::Table& table = manager_->getPatterns();
        ASSERT_EQ(fairness_->patternsOf(district).size(), table.size());
        // Every pattern within the pick's reach.
        manager_->setObstaclePattLimit(static_cast<int>(table.size()) + 1);
        for (int p = 0; p < static_cast<int>(table.size()); ++p) {
            uint32_t seed = 0;
            while (seed < 10000) {
                Rand::seed(seed);
                if (manager_->patternIndexFor(Rand::generate()) == p)
                    break;
                ++seed;
            }
            Rand::seed(seed);
            for (BaseObstacle* obstacle : manager_->getAllObstacles())
                obstacle->setVisible(false);
            manager_->placeObstacles();
            RoadSnapshot real;
            for (BaseObstacle* obstacle : manager_->getAllObstacles()) {
                if (obstacle->isVisible())
                    real.add(*obstacle);
            }
            int placed = 0;
            const RoadSnapshot mine = fairness_->place(
                table[static_cast<size_t>(p)], PatternFairness::roadAt(district, 0), &placed);
            EXPECT_EQ(placedOf(mine), placedOf(real))
                << "district " << district << " pattern " << p;
            EXPECT_EQ(placed, static_cast<int>(real.obstacles.size()));
        }
    }
}

class PatternFairnessRunTest : public PlanRideTest {
protected:
    void TearDown() override {
        Rand::seed(5489);
        GamePlayTest::TearDown();
    }

    // The run's manager places the pattern, as its timer would after this frame.
    void placeWithTheRunsManager(int pattern) {
        obstacleManager->setObstaclePattLimit(
            static_cast<int>(obstacleManager->getPatterns().size()) + 1);
        uint32_t seed = 0;
        for (; seed < 10000; ++seed) {
            Rand::seed(seed);
            if (obstacleManager->patternIndexFor(Rand::generate()) == pattern)
                break;
        }
        Rand::seed(seed);
        clearRoad();
        obstacleManager->placeObstacles();
    }
};

TEST_F(PatternFairnessRunTest, EveryPatternsWayThroughRidesThroughARealRun) {
    // At each district's last stop, the fastest, every pattern in turn: the checker's way from
    // the lane the rider is in, played on the real run, meets no obstacle.
    for (LEVEL district : {MARINA, MUSHIN, LERE, LEKKI}) {
        const int stop = PatternFairness::stopsOf(district) - 1;
        startQuietRun(district, stop);
        // The segment lasts longer than its bus-stop time here: no arrival, no faster road.
        run_->unschedule(GamePlay::kShowBustopKey);
        PatternFairness fairness(PatternFairness::riderOf(*rider()));
        const PatternFairness::Road road = PatternFairness::roadAt(district, stop);
        const ObstaclePatterns::Table& table = fairness.patternsOf(district);
        for (int p = 0; p < static_cast<int>(table.size()); ++p) {
            settle();
            const int lane = rider()->getCurrentLane();
            const PatternFairness::Case answer =
                fairness.check(table[static_cast<size_t>(p)], road);
            // What cannot be cleared is the committed table's business.
            if (!answer.lanes[static_cast<size_t>(lane)].clearable)
                continue;
            placeWithTheRunsManager(p);
            EXPECT_TRUE(ride(answer.lanes[static_cast<size_t>(lane)].inputs, answer.window))
                << "district " << district << " pattern " << p << " from lane " << lane;
            if (run_->isRunEnding())
                break;
        }
    }
}

TEST_F(PatternFairnessRunTest, SpeedsAndDrawsAreThoseOfARunFromEachStop) {
    struct Start {
        LEVEL district;
        int stop;
    };
    // The first and the last stop of the longest chain, and the last of the first district.
    for (const Start start : {Start{LEKKI, 0}, Start{LEKKI, 13}, Start{MARINA, 8}}) {
        startQuietRun(start.district, start.stop);
        EXPECT_EQ(run_->getScrollSpeed(), PatternFairness::speedAt(start.stop))
            << "district " << start.district << " stop " << start.stop;
        LevelManager* levels = LevelManager::getInstance();
        EXPECT_EQ(PatternFairness::roadAt(start.district, start.stop).lanes,
                  levels->getNoOfLanes());
        EXPECT_EQ(PatternFairness::stopsOf(start.district), levels->getNoOfBusStops());
        VantuMan* rider = run_->getRider();
        PatternFairness fairness(PatternFairness::riderOf(*rider));
        const int patterns = static_cast<int>(obstacleManager->getPatterns().size());
        for (int p = 0; p < patterns; ++p) {
            EXPECT_EQ(fairness.drawnAt(start.district, p, start.stop),
                      obstacleManager->patternIndexFor(static_cast<uint32_t>(p)) == p)
                << "district " << start.district << " stop " << start.stop << " pattern " << p;
        }
    }
}

// --- answers worked out by hand ---------------------------------------------------------------

TEST_F(PatternFairnessTest, PotholeRowLongerThanAJumpIsClearedOnlyByALaneChange) {
    ASSERT_EQ(widthOf(OBSTACLE_POTHOLE), 220);
    // Five potholes in the bottom lane (row 3 of two lanes), 300 points apart, at 20 points a
    // frame. A pothole's ground area meets the body while it stands at x 190-517: 327 points,
    // more than the 300 to the next, so from the first (x 517) to the last (x 190) the lane is
    // never free for 1,200 + 327 = 1,527 points, 76 frames. A jump keeps the body clear for at
    // most 61 of its 63 frames (not in its first two, nor on landing), and cannot be joined to
    // the next without those frames on the ground: a jump that stays in the lane falls. The lane
    // above is empty: changing to it, on the ground or at the top of a jump, is the way.
    const Pattern holes = row(OBSTACLE_POTHOLE, 1000, 300, 5, 3);
    const PatternFairness::Case twoLanes = fairness_->check(holes, road_);
    EXPECT_EQ(twoLanes.placed, 5);
    ASSERT_EQ(twoLanes.lanes.size(), 2u);
    EXPECT_TRUE(twoLanes.blockedLanes().empty());
    EXPECT_TRUE(changesLane(twoLanes.lanes[0])) << "from the holes' lane the way is the other lane";
    EXPECT_TRUE(twoLanes.lanes[1].inputs.empty()) << "the other lane rides straight on";

    // The same row where there is no other lane (the top row is the only one): a fall.
    const PatternFairness::Case oneLane =
        fairness_->check(row(OBSTACLE_POTHOLE, 1000, 300, 5, 4), {MARINA, 1, 20});
    ASSERT_EQ(oneLane.lanes.size(), 1u);
    EXPECT_EQ(oneLane.blockedLanes(), std::vector<int>{0});
    EXPECT_EQ(oneLane.lanes[0].hit, Hit::FALL);
}

TEST_F(PatternFairnessTest, PotholeAcrossEveryLaneIsClearedOnlyByAJumpStartedInTime) {
    // One pothole in each of the three lanes of the second district at 1000: x 2920 at the first
    // test, so it meets the body at tests 122-137 (x 500 down to 200). Every lane has it there,
    // and a ground lane change only lifts the body off its lane's hole for frames 4-11 of the
    // change before the rider counts in the next lane, on that lane's line: no sequence of them
    // spans 16 frames. A jump does, if it starts by frame 120 (its third frame, the first clear
    // one, on 122) and no earlier than 76 (its last airborne frame, 62, on 137).
    road_ = {MUSHIN, 3, 20};
    Pattern holes;
    for (float r : {2.0f, 3.0f, 4.0f})
        holes.emplace_back(OBSTACLE_POTHOLE, engine::Vec2(1000, r));
    const PatternFairness::Case inTime = fairness_->check(holes, road_);
    ASSERT_EQ(inTime.lanes.size(), 3u);
    for (const PatternFairness::LaneResult& lane : inTime.lanes) {
        ASSERT_TRUE(lane.clearable) << "lane " << lane.lane;
        ASSERT_EQ(lane.inputs.size(), 1u) << "lane " << lane.lane;
        EXPECT_EQ(lane.inputs[0].input, Input::JUMP);
        EXPECT_GE(lane.inputs[0].frame, 75) << "lane " << lane.lane;
        EXPECT_LE(lane.inputs[0].frame, 121) << "lane " << lane.lane;
    }

    // Already at the rider's front (x 507, its area from 397) at the first test: the first frame
    // of any move still has the body below 80, so every lane falls at once.
    Pattern late;
    for (float r : {2.0f, 3.0f, 4.0f})
        late.emplace_back(OBSTACLE_POTHOLE, engine::Vec2(507 - 1920, r));
    const PatternFairness::Case tooLate = fairness_->check(late, road_);
    EXPECT_EQ(tooLate.blockedLanes(), (std::vector<int>{0, 1, 2}));
    for (const PatternFairness::LaneResult& lane : tooLate.lanes) {
        EXPECT_EQ(lane.hit, Hit::FALL);
        EXPECT_EQ(lane.survivedFrames, 0);
    }
}

TEST_F(PatternFairnessTest, BlockRowInTheTopLaneCannotBeClearedFromEitherLane) {
    ASSERT_EQ(widthOf(OBSTACLE_BLOCK), 240);
    // Five blocks in the top lane of two, 300 points apart, at 20 points a frame. A block tests
    // the ground without its lane: its area (y 10.5-243.5) meets a body on either lane's line or
    // changing lanes, whenever it stands at x 129-521: 392 points, more than the 300 to the next.
    // So the road is shut to anything but a high rider for 1,200 + 392 = 1,592 points, 80
    // frames. The longest time off the ground is a jump that changes lane at the last frame of its
    // top (the change's own fall starts 0.33 s later): about 83 frames from the tap to the
    // landing, but the body is still below 243.5 in its first 4 (from the top lane) or 10 (from
    // the bottom lane) frames and again in the last frames of the changed fall, which the ground
    // rule tests: at most about 74 clear frames, fewer than 80.
    const PatternFairness::Case blocks =
        fairness_->check(row(OBSTACLE_BLOCK, 1000, 300, 5, 4), road_);
    EXPECT_EQ(blocks.placed, 5);
    EXPECT_EQ(blocks.blockedLanes(), (std::vector<int>{0, 1}));
    for (const PatternFairness::LaneResult& lane : blocks.lanes)
        EXPECT_EQ(lane.hit, Hit::CRASH) << "lane " << lane.lane;

    // Two of them shut 300 + 392 = 692 points, 35 frames: one jump from either lane spans them.
    const PatternFairness::Case fewer =
        fairness_->check(row(OBSTACLE_BLOCK, 1000, 300, 2, 4), road_);
    EXPECT_TRUE(fewer.blockedLanes().empty());
    // Asked for 600 points of room on each side, the two shut 1,892 points, 95 frames: longer
    // than any time off the ground.
    PatternFairness::Road roomy = road_;
    roomy.margin = 600;
    EXPECT_EQ(fairness_->check(row(OBSTACLE_BLOCK, 1000, 300, 2, 4), roomy).blockedLanes(),
              (std::vector<int>{0, 1}));
}

// --- the game's tables ---------------------------------------------------------------------------

// The table between the markers of docs/fairness.md; false without them.
bool committedTable(std::string& table) {
    std::ifstream in(std::string(VV_SOURCE_DIR) + "/docs/fairness.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string doc = text.str();
    const std::string begin = "<!-- vv-fairness --markdown: begin -->\n";
    const std::string end = "<!-- vv-fairness --markdown: end -->";
    const size_t from = doc.find(begin);
    const size_t to = doc.find(end);
    if (from == std::string::npos || to == std::string::npos || to < from)
        return false;
    table = doc.substr(from + begin.size(), to - from - begin.size());
    return true;
}

// "line N: fresh ... / committed ..." for the first line that differs; empty when none does.
std::string firstDifference(const std::string& fresh, const std::string& committed) {
    std::istringstream a(fresh), b(committed);
    std::string left, right;
    for (int line = 1;; ++line) {
        const bool moreLeft = static_cast<bool>(std::getline(a, left));
        const bool moreRight = static_cast<bool>(std::getline(b, right));
        if (!moreLeft && !moreRight)
            return "";
        if (!moreLeft || !moreRight || left != right)
            return "line " + std::to_string(line) +
                   ":\n  fresh:     " + (moreLeft ? left : "(end)") +
                   "\n  committed: " + (moreRight ? right : "(end)");
    }
}

TEST_F(PatternFairnessTest, GameTablesGiveTheCommittedFairnessTable) {
    std::string committed;
    ASSERT_TRUE(committedTable(committed)) << "docs/fairness.md lacks its table markers";
    fairness_->setThreads(
        static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)));
    std::vector<FairnessTable::District> districts;
    for (int district = 0; district < PatternFairness::kDistricts; ++district) {
        districts.push_back(FairnessTable::checkDistrict(*fairness_, district));
        const FairnessTable::Counts counts = FairnessTable::countsOf(districts.back());
        // Every pattern at every stop's speed from every lane.
        EXPECT_EQ(counts.cases, static_cast<int>(districts.back().patterns.size()) *
                                    PatternFairness::stopsOf(district) *
                                    PatternFairness::lanesOf(district));
    }
    // A change of the tables, the rider's timing or the collision rules that changes what can be
    // cleared shows here.
    EXPECT_EQ(firstDifference(FairnessTable::markdown(districts), committed), "")
        << "docs/fairness.md is out of date: put the output of vv-fairness --markdown between its "
           "markers, and tell the designers what changed";
}

} // namespace
