// The planner as a pattern-fairness check would use it: each pattern a run from the first stop
// can draw, placed alone just beyond the right edge as the obstacle manager places it, searched
// from every lane at that stop's speed with no margin.
#include "app/Util.h"
#include "autopilot/RoadPlanner.h"
#include "game/run/GamePlayTest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Move = RiderModel::Move;

class PatternClearanceTest : public GamePlayTest, public ::testing::WithParamInterface<LEVEL> {
protected:
    // The pattern's entries on the road as placeObstacles() puts them; the farthest x.
    float placePattern(const ObstaclePatterns::Pattern& pattern, int lanes) {
        clearRoad();
        const float edge = Util::screenSize().width;
        float farthest = edge;
        for (const ObstaclePosition& entry : pattern) {
            const engine::RefVector<BaseObstacle>& pool =
                obstacleManager->getPool(entry.getObstacleType());
            auto free = std::find_if(pool.begin(), pool.end(),
                                     [](const BaseObstacle* o) { return !o->isVisible(); });
            const int lane =
                static_cast<int>(static_cast<float>(lanes) + entry.getPosition().y - 5.0f);
            if (free == pool.end() || lane < 0)
                continue;
            placeObstacle(entry.getObstacleType(), lane, edge + entry.getPosition().x);
            farthest = std::max(farthest, edge + entry.getPosition().x);
        }
        return farthest;
    }
};

TEST_P(PatternClearanceTest, EachPatternOfTheFirstSegmentCanBeClearedFromEveryLane) {
    startQuietRun(GetParam(), 0);
    const int lanes = LevelManager::getInstance()->getNoOfLanes();
    const RiderModel model = RiderModel::forRider(*rider(), lanes);
    const ObstaclePatterns::Table& table = obstacleManager->getPatterns();
    // From stop 0 the pick reaches the first limit - 1 patterns.
    const int drawn =
        std::min<int>(obstacleManager->getObstaclePattLimit() - 1, static_cast<int>(table.size()));
    ASSERT_GT(drawn, 0);
    RoadPlanner planner;
    RoadPlanner::Plan plan;
    for (int p = 0; p < drawn; ++p) {
        const float farthest = placePattern(table[static_cast<size_t>(p)], lanes);
        RoadSnapshot road;
        road.capture(*run_);
        ASSERT_FALSE(road.obstacles.empty()) << "pattern " << p;
        RoadPlanner::Options options;
        // Until the farthest entry is well past the rider.
        options.window = static_cast<int>((farthest + 600) / road.speed);
        planner.setOptions(options);
        for (int lane = 0; lane < lanes; ++lane) {
            planner.plan(model, RiderModel::Phase{Move::DRIVE, static_cast<int8_t>(lane), 0}, road,
                         plan);
            EXPECT_TRUE(plan.safe) << "pattern " << p << " from lane " << lane << ": a hit after "
                                   << plan.survivedFrames << " frames";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Districts, PatternClearanceTest,
                         ::testing::Values(MARINA, MUSHIN, LERE, LEKKI),
                         [](const ::testing::TestParamInfo<LEVEL>& test) {
                             return LevelManager::levelNames[static_cast<size_t>(test.param)];
                         });

} // namespace
