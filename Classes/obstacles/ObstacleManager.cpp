#include "obstacles/ObstacleManager.h"

#include "app/Rand.h"
#include "app/Util.h"
#include "levels/Districts.h"
#include "levels/LevelManager.h"
#include "obstacles/BarrelObstacle.h"
#include "obstacles/BlockObstacle.h"
#include "obstacles/CreviceObstacle.h"
#include "obstacles/OverheadObstacle.h"
#include "obstacles/PotHoleObstacle.h"
#include "obstacles/RampObstacle.h"
#include "obstacles/TireObstacle.h"
#include "run/RunLayer.h"
#include "run/VantuMan.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr int kDistricts = kDistrictCount;
// obstacleCount per district; 0 keeps the count as it is.
constexpr int kCounts[kDistricts] = {5, 3, 2, 0};
constexpr int kPattCounts[kDistricts] = {14, 8, 8, 7};
// Gone this far past the left edge, an obstacle is free again.
constexpr float kRecycleX = -20;

// Kinds each district pools, in the order one of each is made per round.
const std::vector<ObstacleType>& pooledKinds(int district) {
    static const std::vector<ObstacleType> kinds[kDistricts] = {
        {OBSTACLE_BARREL, OBSTACLE_TIRE, OBSTACLE_POTHOLE, OBSTACLE_BLOCK, OBSTACLE_RAMP},
        {OBSTACLE_BARREL, OBSTACLE_TIRE, OBSTACLE_POTHOLE, OBSTACLE_CREVICE, OBSTACLE_BLOCK,
         OBSTACLE_RAMP},
        {OBSTACLE_BARREL, OBSTACLE_TIRE, OBSTACLE_POTHOLE, OBSTACLE_CREVICE, OBSTACLE_BLOCK,
         OBSTACLE_RAMP, OBSTACLE_OVERHEAD},
        {OBSTACLE_BARREL, OBSTACLE_TIRE, OBSTACLE_POTHOLE, OBSTACLE_CREVICE, OBSTACLE_BLOCK,
         OBSTACLE_RAMP, OBSTACLE_OVERHEAD},
    };
    return kinds[district];
}

// The order of getAllObstacles().
constexpr ObstacleType kListOrder[] = {OBSTACLE_BARREL,  OBSTACLE_TIRE,  OBSTACLE_POTHOLE,
                                       OBSTACLE_RAMP,    OBSTACLE_BLOCK, OBSTACLE_CREVICE,
                                       OBSTACLE_OVERHEAD};

BaseObstacle* make(ObstacleType kind) {
    switch (kind) {
    case OBSTACLE_BARREL:
        return new BarrelObstacle();
    case OBSTACLE_TIRE:
        return new TireObstacle();
    case OBSTACLE_POTHOLE:
        return new PotHoleObstacle();
    case OBSTACLE_BLOCK:
        return new BlockObstacle();
    case OBSTACLE_CREVICE:
        return new CreviceObstacle();
    case OBSTACLE_RAMP:
        return new RampObstacle();
    case OBSTACLE_OVERHEAD:
        return new OverheadObstacle();
    default:
        return nullptr;
    }
}

// Lower lanes draw in front; a ramp just behind what stands in its lane, an overhead bar in
// front of every lane.
int depthFor(ObstacleType kind, float y, float screenHeight) {
    switch (kind) {
    case OBSTACLE_RAMP:
        return static_cast<int>(screenHeight - (y + 5));
    case OBSTACLE_OVERHEAD:
        return static_cast<int>(screenHeight);
    default:
        return static_cast<int>(screenHeight - y);
    }
}

} // namespace

ObstacleManager::ObstacleManager(RunLayer* layer) : gamePlay_(layer) {
    initObstacles(layer);
}

ObstacleManager::~ObstacleManager() = default;

const RefVector<BaseObstacle>& ObstacleManager::getPool(ObstacleType kind) const {
    static const RefVector<BaseObstacle> none;
    if (kind < OBSTACLE_BARREL || kind > OBSTACLE_OVERHEAD)
        return none;
    return kindPools_[kind - 1];
}

void ObstacleManager::removeInstances() {
    for (BaseObstacle* obstacle : allObstacles_) {
        if (obstacle->getParent())
            obstacle->removeFromParent();
    }
}

void ObstacleManager::initObstacles(RunLayer* layer) {
    if (!layer) {
        Log::write(LogLevel::ERROR, "main",
                   "ObstacleManager: initObstacles needs the run layer, got none");
        return;
    }
    const int district = layer->getLevel();
    Log::write(LogLevel::DEBUG, "main", "LEVEL:: %i", district);
    if (district < 0 || district >= kDistricts)
        return;

    gamePlay_ = layer;
    district_ = district;
    if (kCounts[district] > 0)
        obstacleCount_ = kCounts[district];
    obstaclePattCount_ = kPattCounts[district];
    if (district == 0)
        patterns_.clear();
    patterns_ = ObstaclePatterns::forDistrict(district);
    if (district == 0)
        Log::write(LogLevel::DEBUG, "main", "OBSTACLE PATTERN COUNT %i",
                   static_cast<int>(patterns_.size()));

    // The previous set would otherwise stay on the layer as hidden children nobody places.
    removeInstances();
    allObstacles_.clear();
    for (RefVector<BaseObstacle>& pool : kindPools_)
        pool.clear();

    const std::vector<ObstacleType>& kinds = pooledKinds(district);
    for (int round = 0; round < obstacleCount_; ++round) {
        for (ObstacleType kind : kinds) {
            BaseObstacle* obstacle = make(kind);
            obstacle->setVisible(false);
            kindPools_[kind - 1].pushBack(obstacle);
            layer->addChild(obstacle);
            // The pool and the layer hold it from here on.
            obstacle->release();
        }
    }
    for (ObstacleType kind : kListOrder) {
        for (BaseObstacle* obstacle : kindPools_[kind - 1])
            allObstacles_.pushBack(obstacle);
    }
}

int ObstacleManager::laneCount() const {
    LevelManager* levels = LevelManager::getInstance();
    if (levels->hasSelectedLevel())
        return levels->getNoOfLanes();
    return district_ >= 0 ? kDistrictTable[static_cast<size_t>(district_)].noOfLanes : 0;
}

int ObstacleManager::patternIndexFor(uint32_t draw) const {
    if (patterns_.empty())
        return -1;
    // Bounded by the table (a run from a late stop raises the limit past its end) and kept at
    // least 1 so a limit of 1 or less still picks the first pattern.
    const int64_t modulus = std::clamp<int64_t>(static_cast<int64_t>(obstaclePattLimit_) - 1, 1,
                                                static_cast<int64_t>(patterns_.size()));
    return static_cast<int>(draw % static_cast<uint32_t>(modulus));
}

void ObstacleManager::placeObstacles() {
    if (patterns_.empty() || !gamePlay_)
        return;
    const auto index = static_cast<size_t>(patternIndexFor(Rand::generate()));
    const ObstaclePatterns::Pattern& pattern = patterns_[index];
    const int lanes = laneCount();
    const Size screen = Util::screenSize();

    for (const ObstaclePosition& entry : pattern) {
        const ObstacleType kind = entry.getObstacleType();
        const RefVector<BaseObstacle>& pool = getPool(kind);
        auto free = std::find_if(pool.begin(), pool.end(),
                                 [](const BaseObstacle* o) { return !o->isVisible(); });
        if (free == pool.end())
            continue;
        const int lane = static_cast<int>(static_cast<float>(lanes) + entry.getPosition().y - 5.0f);
        // Below the bottom lane (or past the lane table): the instance stays free.
        if (lane < 0 || lane >= 5)
            continue;
        BaseObstacle* obstacle = *free;
        obstacle->setLane(lane);
        const float y = VantuMan::kGroundY[lane];
        obstacle->setPosition(screen.width + entry.getPosition().x, y);
        obstacle->setVisible(true);
        if (Node* parent = obstacle->getParent())
            parent->reorderChild(obstacle, depthFor(kind, y, screen.height));
    }
}

void ObstacleManager::doUpdate(float dx, VantuMan* rider, RunLayer* layer) {
    // By index, each obstacle held for its turn: a listener of the events the tests dispatch
    // may hide obstacles or even rebuild the pools.
    for (size_t i = 0; i < allObstacles_.size(); ++i) {
        RefPtr<BaseObstacle> obstacle = allObstacles_.at(i);
        if (!obstacle->isVisible())
            continue;
        obstacle->checkCollision(rider, layer);
        obstacle->doUpdate(dx);
        if (obstacle->getPositionX() + obstacle->getContentSize().width < kRecycleX) {
            obstacle->setVisible(false);
            obstacle->setCollided(false);
        }
    }
}
