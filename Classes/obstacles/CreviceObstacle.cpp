/*
 * Tests a driving rider against three small areas instead of one rectangle, since the hazard spans
 * several lanes. The areas are rebuilt from the sprite's current position on each test, and hits
 * go out through the shared report().
 */
#include "obstacles/CreviceObstacle.h"

#include "run/VantuMan.h"

using namespace engine;

CreviceObstacle::CreviceObstacle() : BaseObstacle("6.png") {
    setObstacleType(OBSTACLE_CREVICE);
    setAnchorPoint(Vec2(0.5f, 0.89f));
    // Keeps the per-frame refill free of allocations.
    collisionAreas_.reserve(3);
}

const std::vector<Rect>& CreviceObstacle::updateGroundCollisionAreas() {
    const Rect box = getBoundingBox();
    const Size& size = getContentSize();
    const double left = box.getMinX();
    const float width = 0.25f * size.width;
    const float height = 0.167f * size.height;
    collisionAreas_.clear();
    // For a 100 by 100 picture the areas are 25 by 16.7 and start at (0, 8), (30, 43) and (51, 76)
    // from the box's lower left corner.
    collisionAreas_.emplace_back(box.getMinX(), box.getMinY() + 0.08f * size.height, width, height);
    collisionAreas_.emplace_back(static_cast<float>(left + 0.3 * size.width),
                                 box.getMinY() + 0.43f * size.height, width, height);
    collisionAreas_.emplace_back(static_cast<float>(left + 0.51 * size.width),
                                 box.getMinY() + 0.76f * size.height, width, height);
    return collisionAreas_;
}

void CreviceObstacle::checkCollision(VantuMan* rider, RunLayer*) {
    if (!rider)
        return;
    // Done before the jump check, so getCollisionAreas() is current even while the rider is in the
    // air.
    updateGroundCollisionAreas();
    const Rect body = rider->getCollisionArea();
    const float laneY = groundY(rider->getCurrentLane());
    if (rider->isJumping())
        return;
    for (const Rect& area : collisionAreas_) {
        // The area's own middle x always lies inside it, so the second test asks only whether the
        // rider's lane line falls within the area's height. This takes the place of comparing lane
        // numbers.
        if (body.intersectsRect(area) && area.containsPoint(Vec2(area.getMidX(), laneY)))
            report(kCollisionEvent);
    }
}
