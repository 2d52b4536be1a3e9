// The obstacles' collision tests as pure functions of an obstacle's areas and a rider's pose,
// for predicted frames: the same rules BaseObstacle, BlockObstacle, RampObstacle,
// CreviceObstacle and OverheadObstacle apply in checkCollision (a test holds them equal).
#pragma once

#include "autopilot/RiderModel.h"
#include "autopilot/RoadSnapshot.h"

class CollisionRules {
public:
    enum class Hit {
        NONE,
        CRASH,  // "VANTU_COLLISION_EVENT"
        FALL,   // "EVENT_VANTU_DITCHFALL"
        LAUNCH, // a ramp calls the rider's jump()
    };

    // The obstacle's test against the rider, with the obstacle moved dx points along x from
    // where the snapshot saw it, and its areas widened by margin points on the left and right
    // (0 for the real rule; a ramp is never widened). A crash outranks a launch.
    static Hit test(const RoadSnapshot::Obstacle& obstacle, float dx, const RiderPose& rider,
                    float margin = 0);

    // Ground line of the lane, as the obstacles read it.
    static float laneY(int lane);
};
