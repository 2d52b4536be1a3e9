/*
 * Turns contact with the ramp into a jump: the rider's state picks one of two areas, and overlap
 * counts only in the ramp's own lane.
 */
#include "obstacles/RampObstacle.h"

#include "run/VantuMan.h"

#include "engine/base/Log.h"

using namespace engine;

RampObstacle::RampObstacle() : BaseObstacle("Ramp.png") {
    setObstacleType(OBSTACLE_RAMP);
    setAnchorPoint(Vec2(0.5f, 0.33f));
}

Rect RampObstacle::updateGroundCollisionArea() {
    const Rect box = getBoundingBox();
    const Size& size = getContentSize();
    // A 200 by 100 image gives an area 160 wide, starting 20 in from the left, over the lower 50.
    return Rect(static_cast<float>(box.getMinX() + 0.1 * size.width), box.getMinY(),
                0.8f * size.width, 0.5f * size.height);
}

Rect RampObstacle::updateAirCollisionArea() {
    const Rect box = getBoundingBox();
    const Size& size = getContentSize();
    // The same image gives the top 30, from 100 to 180 across.
    return Rect(static_cast<float>(box.getMinX() + 0.5 * size.width),
                box.getMaxY() - 0.3f * size.height, 0.4f * size.width, 0.3f * size.height);
}

void RampObstacle::checkCollision(VantuMan* rider, RunLayer*) {
    if (!rider)
        return;
    const Rect body = rider->getCollisionArea();
    // Placement puts the ramp exactly on its lane's ground line.
    const bool sameLane = groundY(rider->getCurrentLane()) == getPositionY();
    // The early return keeps a jumping rider from also being tested against the ground area.
    if (rider->isJumping()) {
        if (body.intersectsRect(updateAirCollisionArea()) && sameLane)
            rider->jump();
        return;
    }
    if (body.intersectsRect(updateGroundCollisionArea()) && sameLane) {
        Log::write(LogLevel::DEBUG, "main", "RAMP UP");
        rider->jump();
    }
}
