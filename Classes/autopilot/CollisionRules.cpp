/*
 * Decides what one obstacle does to the rider in one predicted frame, without touching the scene.
 * test shifts the snapshot's areas by dx and compares them with the pose's rectangles, with the
 * kind choosing the rule and the jumping state choosing between ground and air. It keeps no state,
 * so one snapshot serves many frames, each with its own dx.
 */
#include "autopilot/CollisionRules.h"

#include "obstacles/BaseObstacle.h"

using namespace engine;

namespace {

// Widens along x only: an area from 100 to 140 with dx -20 and margin 6 becomes 74 to 126.
Rect moved(const Rect& area, float dx, float margin) {
    return Rect(area.getMinX() + dx - margin, area.getMinY(), area.size.width + 2 * margin,
                area.size.height);
}

} // namespace

float CollisionRules::laneY(int lane) {
    return BaseObstacle::groundY(lane);
}

CollisionRules::Hit CollisionRules::test(const RoadSnapshot::Obstacle& o, float dx,
                                         const RiderPose& rider, float margin) {
    const float riderLaneY = laneY(rider.lane);
    const bool jumping = rider.isJumping();
    switch (o.kind) {
    case OBSTACLE_BARREL:
    case OBSTACLE_TIRE:
    case OBSTACLE_POTHOLE:
    case OBSTACLE_NONE: {
        if (o.collided || rider.lane != o.lane)
            return Hit::NONE;
        if (jumping) {
            // A pothole's air area is the empty rectangle at the origin wherever it stands.
            const Rect air = o.kind == OBSTACLE_POTHOLE ? o.air : moved(o.air, dx, margin);
            return rider.body.intersectsRect(air) ? Hit::CRASH : Hit::NONE;
        }
        if (!rider.body.intersectsRect(moved(o.ground, dx, margin)))
            return Hit::NONE;
        return o.kind == OBSTACLE_POTHOLE ? Hit::FALL : Hit::CRASH;
    }
    case OBSTACLE_BLOCK: {
        if (o.collided)
            return Hit::NONE;
        const Rect ground = moved(o.ground, dx, margin);
        if (jumping) {
            // The foot is on the lane line, half a content width left of the rider's position.
            // Over the block his height, with y cut to whole points, must reach jumpClearance: y
            // 250.9 above a line at 200 counts as 50, which passes this test for 50 but not for
            // 50.5.
            const Vec2 foot(rider.position.x - 0.5f * rider.contentWidth, riderLaneY);
            if (ground.containsPoint(foot) &&
                static_cast<float>(static_cast<int>(rider.position.y)) - riderLaneY <
                    o.jumpClearance)
                return Hit::CRASH;
            if (rider.body.intersectsRect(moved(o.air, dx, margin)) && rider.lane == o.lane)
                return Hit::CRASH;
            return Hit::NONE;
        }
        // On the ground the lane is not compared.
        return rider.body.intersectsRect(ground) ? Hit::CRASH : Hit::NONE;
    }
    case OBSTACLE_RAMP: {
        // Placement puts the ramp exactly on its lane's ground line.
        if (riderLaneY != o.position.y)
            return Hit::NONE;
        const Rect& area = jumping ? o.air : o.ground;
        return rider.body.intersectsRect(moved(area, dx, 0)) ? Hit::LAUNCH : Hit::NONE;
    }
    case OBSTACLE_CREVICE:
    case OBSTACLE_OVERHEAD: {
        if (o.kind == OBSTACLE_CREVICE && jumping)
            return Hit::NONE;
        // Only an overhead obstacle met on the ground is tested against the head; a jump exposes
        // the whole body.
        const Rect& probe = o.kind == OBSTACLE_OVERHEAD && !jumping ? rider.head : rider.body;
        for (int i = 0; i < o.areaCount; ++i) {
            const Rect area = moved(o.areas[static_cast<size_t>(i)], dx, margin);
            // The lane line must cross the area where it is (margin or not).
            const Rect placed = moved(o.areas[static_cast<size_t>(i)], dx, 0);
            // The middle x always lies inside the area, so this point tests y alone: an area from
            // y 100 to 180 counts for a lane line at 150, not at 200.
            if (probe.intersectsRect(area) &&
                placed.containsPoint(Vec2(placed.getMidX(), riderLaneY)))
                return Hit::CRASH;
        }
        return Hit::NONE;
    }
    }
    return Hit::NONE;
}
