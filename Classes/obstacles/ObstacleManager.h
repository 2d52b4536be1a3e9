// Every obstacle of one run: per-kind pools made once and added hidden to the run layer, the
// district's pattern table, the placement of one random pattern just beyond the right screen
// edge (every 2.9 s, the run layer's timer), and the per-frame test, move and recycling of the
// placed ones. The run layer makes one per run.
#pragma once

#include "obstacles/BaseObstacle.h"
#include "obstacles/ObstaclePatterns.h"

#include "engine/base/RefVector.h"

#include <array>
#include <cstdint>

class RunLayer;
class VantuMan;

class ObstacleManager {
public:
    // Stores the layer (not owned) and builds its district's pools and table.
    explicit ObstacleManager(RunLayer* layer);
    virtual ~ObstacleManager();
    ObstacleManager(const ObstacleManager&) = delete;
    ObstacleManager& operator=(const ObstacleManager&) = delete;

    // Every instance, in kind order barrel, tyre, pothole, ramp, block, crevice, overhead; each
    // entry holds a reference. Hidden ones are free.
    virtual const engine::RefVector<BaseObstacle>& getAllObstacles() const { return allObstacles_; }
    virtual RunLayer* getGamePlay() const { return gamePlay_; }
    // Instances made per pooled kind by the next initObstacles (the district may change it).
    virtual int getObstacleCount() const { return obstacleCount_; }
    virtual void setObstacleCount(int count) { obstacleCount_ = count; }
    // A pick takes one of the first limit - 1 patterns (never more than there are, at least the
    // first): 5 at construction, raised by the stop the run starts from.
    virtual int getObstaclePattLimit() const { return obstaclePattLimit_; }
    virtual void setObstaclePattLimit(int limit) { obstaclePattLimit_ = limit; }
    virtual int getObstaclePattCount() const { return obstaclePattCount_; }
    virtual void setObstaclePattCount(int count) { obstaclePattCount_ = count; }

    // Builds the district's (layer->getLevel()) table and new pools of hidden children of the
    // layer. A repeated call first takes the previous instances off their layer.
    void initObstacles(RunLayer* layer);
    // Places one pattern picked with Rand::generate(); an entry whose kind has no hidden
    // instance, or whose row lies below the district's lanes, is skipped.
    void placeObstacles();
    // Each visible obstacle, in getAllObstacles() order: its collision test, a move left by dx
    // points, and back to its pool (hidden, collided cleared) once x + width < -20.
    void doUpdate(float dx, VantuMan* rider, RunLayer* layer);
    // Nothing to do: the instances leave with the layer.
    void onExit() {}

    // The table in use and one pool (kind 1-7; empty for any other kind).
    const ObstaclePatterns::Table& getPatterns() const { return patterns_; }
    const engine::RefVector<BaseObstacle>& getPool(ObstacleType kind) const;
    // The pattern index a draw picks under the current limit; -1 with no table.
    int patternIndexFor(uint32_t draw) const;

private:
    void removeInstances();
    // Ground lanes in use: the catalogue's district, or this table's own when none is selected.
    int laneCount() const;

    RunLayer* gamePlay_ = nullptr;
    int district_ = -1;
    engine::RefVector<BaseObstacle> allObstacles_;
    std::array<engine::RefVector<BaseObstacle>, 7> kindPools_;
    int obstacleCount_ = 5;
    int obstaclePattLimit_ = 5;
    int obstaclePattCount_ = 0;
    ObstaclePatterns::Table patterns_;
};
