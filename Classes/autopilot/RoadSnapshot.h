// What the road planner knows of the road at one moment: every placed obstacle with the
// collision areas its own class builds, the coins and power-up pickups still to collect, the
// scroll speed and the district's lanes. Taken from a live run after a frame (capture), or
// filled obstacle by obstacle from instances placed by hand (a pattern checker's model road).
#pragma once

#include "obstacles/BlockObstacle.h"
#include "obstacles/ObstacleType.h"

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

#include <array>
#include <cstdint>
#include <vector>

class Coin;
class GamePlay;
class PowerUpManager;

class RoadSnapshot {
public:
    struct Obstacle {
        ObstacleType kind = OBSTACLE_NONE;
        int lane = 0;
        engine::Vec2 position;  // at the snapshot, parent space
        float contentWidth = 0; // unscaled: the manager recycles it once x + width < -20
        engine::Rect ground;    // updateGroundCollisionArea()
        engine::Rect air;       // updateAirCollisionArea()
        // The crevice's and the overhead's own area lists.
        std::array<engine::Rect, 5> areas{};
        int areaCount = 0;
        // Already reported in this placement: the shared and the block test stay silent.
        bool collided = false;
        // A block's clearance (BlockObstacle::getJumpClearance).
        int jumpClearance = BlockObstacle::kJumpClearance;
    };

    struct Pickup {
        engine::Rect box; // bounding box at the snapshot
        int lane = 0;     // a coin: the rider must be in it
        float riderY = 0; // a power-up: the rider's y must equal it (its lane's ground line)
    };

    // The obstacle as its own class sees it now (calls its area builders).
    static Obstacle of(BaseObstacle& obstacle);

    void clear();
    // The visible obstacles, the coins not yet collected and the power-ups on the road of a run
    // layer, after its frame. Reuses the lists' storage.
    void capture(const GamePlay& run);
    void add(BaseObstacle& obstacle) { obstacles.push_back(of(obstacle)); }
    void addCoin(const Coin& coin);
    void addPowerUp(const PowerUpManager& powerUp);

    std::vector<Obstacle> obstacles;
    std::vector<Pickup> coins;
    std::vector<Pickup> powerUps;
    float speed = 20; // points per frame
    int lanes = 2;
    // Changes when capture() sees another set of obstacles, coins or pickups (placed, recycled,
    // collected, hit) or another speed; positions alone leave it as it is.
    uint64_t signature = 0;
};
