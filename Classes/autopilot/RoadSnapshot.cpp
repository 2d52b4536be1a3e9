/*
 * Copies the live road into plain values that can be read without touching the game objects again.
 * capture() empties the lists, walks the run's obstacles, coins and pickups, and adds those still
 * in play through the same helpers that serve hand-built roads. Along the way it folds their
 * identities and states into the signature, which only capture() sets.
 */
#include "autopilot/RoadSnapshot.h"

#include "levels/LevelManager.h"
#include "obstacles/BaseObstacle.h"
#include "obstacles/Coin.h"
#include "obstacles/CreviceObstacle.h"
#include "obstacles/ObstacleManager.h"
#include "obstacles/OverheadObstacle.h"
#include "run/GamePlay.h"
#include "run/PowerUpManager.h"

#include <algorithm>

using namespace engine;

namespace {

template <typename List> void copyAreas(const List& from, RoadSnapshot::Obstacle& to) {
    // Bounded by the fixed array, so a longer list is cut to the array's size instead of writing
    // past its end.
    to.areaCount = static_cast<int>(std::min(from.size(), to.areas.size()));
    std::copy_n(from.begin(), to.areaCount, to.areas.begin());
}

void mix(uint64_t& hash, uint64_t value) {
    // The multiplication after each xor makes the order of the values count as well as the values
    // themselves.
    hash = (hash ^ value) * 1099511628211ull;
}

uint64_t identity(const void* object) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(object));
}

} // namespace

RoadSnapshot::Obstacle RoadSnapshot::of(BaseObstacle& obstacle) {
    Obstacle out;
    out.kind = obstacle.getObstacleType();
    out.lane = obstacle.getLane();
    out.position = obstacle.getPosition();
    out.contentWidth = obstacle.getContentSize().width;
    out.ground = obstacle.updateGroundCollisionArea();
    out.air = obstacle.updateAirCollisionArea();
    out.collided = obstacle.isCollided();
    // Only these kinds have extra data; the others keep the default clearance and an area count of
    // 0.
    if (auto* block = dynamic_cast<BlockObstacle*>(&obstacle))
        out.jumpClearance = block->getJumpClearance();
    else if (auto* crevice = dynamic_cast<CreviceObstacle*>(&obstacle))
        copyAreas(crevice->updateGroundCollisionAreas(), out);
    else if (auto* overhead = dynamic_cast<OverheadObstacle*>(&obstacle))
        copyAreas(overhead->updateCollisionAreas(), out);
    return out;
}

void RoadSnapshot::clear() {
    obstacles.clear();
    coins.clear();
    powerUps.clear();
}

void RoadSnapshot::addCoin(const Coin& coin) {
    Pickup pickup;
    pickup.box = coin.getBoundingBox();
    pickup.lane = coin.getLane();
    coins.push_back(pickup);
}

void RoadSnapshot::addPowerUp(const PowerUpManager& powerUp) {
    Pickup pickup;
    pickup.box = powerUp.getBoundingBox();
    // Turns the pickup's height into the rider's: a pickup at y 125 is met by a rider at y 100.
    pickup.riderY = powerUp.getPositionY() - 25;
    powerUps.push_back(pickup);
}

void RoadSnapshot::capture(const GamePlay& run) {
    clear();
    speed = run.getScrollSpeed();
    LevelManager* levels = LevelManager::getInstance();
    lanes = levels->hasSelectedLevel() ? levels->getNoOfLanes() : 5;
    uint64_t hash = 14695981039346656037ull;
    mix(hash, static_cast<uint64_t>(lanes));
    // Scaled before the cast so that fractions still count: 20.5 goes in as 20500, not as 20.
    mix(hash, static_cast<uint64_t>(speed * 1000));
    // The module-level manager is the current run's.
    if (ObstacleManager* manager = obstacleManager) {
        for (BaseObstacle* obstacle : manager->getAllObstacles()) {
            if (!obstacle->isVisible())
                continue;
            add(*obstacle);
            mix(hash, identity(obstacle));
            // Packs lane and hit flag into one number without overlap: lane 2 gives 4 before a hit
            // and 5 after it.
            mix(hash, static_cast<uint64_t>(obstacle->getLane() * 2 + obstacle->isCollided()));
        }
    }
    for (Coin* coin : run.getCoinPool()) {
        if (coin->isVisible() && !coin->getPicked()) {
            addCoin(*coin);
            // The address stands for the object, so pooled instances are told apart by which are
            // in use, not by where they are.
            mix(hash, identity(coin));
        }
    }
    // The run handles the first visible pickup only, and only while no pickup is playing.
    if (!run.isPowerUpPickupBusy()) {
        for (PowerUpManager* powerUp : run.getPlacedPowerUps()) {
            if (powerUp->isVisible()) {
                addPowerUp(*powerUp);
                mix(hash, identity(powerUp));
                break;
            }
        }
    }
    signature = hash;
}
