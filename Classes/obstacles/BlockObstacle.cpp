/*
 * Tests one road block against the rider with two rectangles rebuilt from its current bounding box
 * on each call. The ground area covers the left part of the picture, the air area a thin strip
 * further right, and the rider's jump state decides which of them count. A hit sets collided_,
 * which silences later frames until the manager recycles the block.
 */
#include "obstacles/BlockObstacle.h"

#include "run/VantuMan.h"

using namespace engine;

BlockObstacle::BlockObstacle() : BaseObstacle("obstacle 1.png") {
    setObstacleType(OBSTACLE_BLOCK);
    setAnchorPoint(Vec2(0.5f, 0.45f));
    lowerBarricade_ = Sprite::create("block_lower.png");
    if (lowerBarricade_) {
        lowerBarricade_->setAnchorPoint(Vec2::kZero);
        lowerBarricade_->setPosition(Vec2::kZero);
        addChild(lowerBarricade_);
    }
}

void BlockObstacle::setLane(int lane) {
    BaseObstacle::setLane(lane);
    if (lowerBarricade_)
        lowerBarricade_->setVisible(lane > 0);
}

bool BlockObstacle::showsLowerBarricade() const {
    return lowerBarricade_ && lowerBarricade_->isVisible();
}

Rect BlockObstacle::updateGroundCollisionArea() {
    const Rect box = getBoundingBox();
    const Size& size = getContentSize();
    // The 0.45 anchor puts the ground line inside the picture: unscaled at height 200, this area
    // runs from 100 points below that line to 133 above it.
    return Rect(static_cast<float>(box.getMinX() + 0.025 * size.width), box.getMinY() - 10,
                size.width - 0.5f * size.width, 233);
}

Rect BlockObstacle::updateAirCollisionArea() {
    const Rect box = getBoundingBox();
    const Size& size = getContentSize();
    return Rect(static_cast<float>(box.getMinX() + 0.65 * size.width),
                static_cast<float>(box.getMinY() + 0.5 * size.height), 0.08f * size.width,
                0.5f * size.height);
}

void BlockObstacle::checkCollision(VantuMan* rider, RunLayer*) {
    if (collided_ || !rider)
        return;
    const Rect body = rider->getCollisionArea();
    const float laneY = groundY(rider->getCurrentLane());
    const int riderY = static_cast<int>(rider->getPositionY());
    const Rect air = updateAirCollisionArea();
    const Rect ground = updateGroundCollisionArea();
    if (rider->isJumping()) {
        // The foot's y is the lane's ground line, so containsPoint ignores the jump's height; the
        // clearance judges that: 59 points up hits, 60 does not.
        const Vec2 foot(rider->getPositionX() - 0.5f * rider->getContentSize().width, laneY);
        if (ground.containsPoint(foot) && static_cast<float>(riderY) - laneY < jumpClearance_) {
            collided_ = true;
            report(kCollisionEvent);
        }
        if (body.intersectsRect(air) && rider->getCurrentLane() == lane_) {
            collided_ = true;
            report(kCollisionEvent);
        }
        return;
    }
    if (body.intersectsRect(ground)) {
        collided_ = true;
        report(kCollisionEvent);
    }
}
