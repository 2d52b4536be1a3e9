/*
 * Sets the pothole's image, kind and centred anchor, and supplies its ground and air collision
 * rectangles.
 */
#include "obstacles/PotHoleObstacle.h"

using namespace engine;

PotHoleObstacle::PotHoleObstacle() : BaseObstacle("hole.png") {
    setObstacleType(OBSTACLE_POTHOLE);
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Rect PotHoleObstacle::updateGroundCollisionArea() {
    const Rect box = getBoundingBox();
    const Size& size = getContentSize();
    // An 80 wide image gives a strip 20 wide at the left edge.
    return Rect(box.getMinX(), box.getMinY(), 0.25f * size.width, size.height);
}

Rect PotHoleObstacle::updateAirCollisionArea() {
    return Rect::kZero;
}
