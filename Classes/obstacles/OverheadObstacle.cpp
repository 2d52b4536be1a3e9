/*
 * Builds the bar and tests the rider against five boxes that travel with it. Each check first
 * rebuilds the boxes from the sprite's current bounding box, because the obstacle has moved since
 * the last frame.
 */
#include "obstacles/OverheadObstacle.h"

#include "run/VantuMan.h"

using namespace engine;

namespace {

// Left and bottom of each area as shares of the content size, from the lowest lane up.
constexpr float kAreaShares[5][2] = {
    {0.81f, 0.05f}, {0.75f, 0.17f}, {0.64f, 0.27f}, {0.54f, 0.40f}, {0.44f, 0.52f}};
constexpr float kAreaWidth = 50;
constexpr float kAreaHeight = 200;

} // namespace

OverheadObstacle::OverheadObstacle() : BaseObstacle("overhead_stand.png") {
    setObstacleType(OBSTACLE_OVERHEAD);
    setAnchorPoint(Vec2(0.5f, 0.53f));
    bar_ = Sprite::create("overhead_bar.png");
    bar_->setGlobalZOrder(-1);
    addChild(bar_);
    collisionAreas_.reserve(5);
}

const std::vector<Rect>& OverheadObstacle::updateCollisionAreas() {
    const Rect box = getBoundingBox();
    const Size& size = getContentSize();
    collisionAreas_.clear();
    // For a 1000 x 500 image whose box starts at 0, 0, the first area starts at 810, 25 and the
    // last at 440, 260.
    for (const auto& share : kAreaShares)
        collisionAreas_.emplace_back(box.getMinX() + share[0] * size.width,
                                     box.getMinY() + share[1] * size.height, kAreaWidth,
                                     kAreaHeight);
    return collisionAreas_;
}

void OverheadObstacle::checkCollision(VantuMan* rider, RunLayer*) {
    if (!rider)
        return;
    updateCollisionAreas();
    const float laneY = groundY(rider->getCurrentLane());
    // Driving, only the head reaches up to the bar.
    const Rect probe =
        rider->isJumping() ? rider->getCollisionArea() : rider->getHeadCollisionArea();
    for (const Rect& area : collisionAreas_) {
        // The point takes the area's own middle x, so only its height decides: an area from y 100
        // to 300 accepts a lane line at 150 and not one at 350.
        if (probe.intersectsRect(area) && area.containsPoint(Vec2(area.getMidX(), laneY)))
            report(kCollisionEvent);
    }
}
