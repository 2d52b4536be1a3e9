/*
 * Tests a road obstacle against the rider and dispatches a hit event. checkCollision uses the air
 * area while the rider jumps and the ground area otherwise, and a hit needs both an overlap and
 * the same lane. The collided flag then blocks further tests until setCollided(false) is called,
 * so a reused obstacle must have it cleared.
 */
#include "obstacles/BaseObstacle.h"

#include "run/RunLayer.h"
#include "run/VantuMan.h"

#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"

#include <algorithm>

using namespace engine;

BaseObstacle::BaseObstacle(const std::string& filename) {
    Sprite::init();
    if (Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename)) {
        setTexture(texture);
        obstacleType_ = OBSTACLE_NONE;
    }
}

BaseObstacle::~BaseObstacle() = default;

float BaseObstacle::groundY(int lane) {
    // Lane -1 uses the line of lane 0, and lane 7 that of lane 4.
    return VantuMan::kGroundY[std::clamp(lane, 0, 4)];
}

void BaseObstacle::doUpdate(float dx) {
    setPositionX(getPositionX() - dx);
}

void BaseObstacle::report(const char* eventName) {
    // Listeners get a BaseObstacle*, whatever the kind.
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(eventName,
                                                                       static_cast<void*>(this));
}

Rect BaseObstacle::updateGroundCollisionArea() {
    const Rect box = getBoundingBox();
    const Size& size = getContentSize();
    // The corner follows the sprite's scale but the size does not: a 200 x 100 picture gives a 70
    // x 30 area at the box's lower left.
    return Rect(box.getMinX(), box.getMinY(), static_cast<float>(0.35 * size.width),
                0.3f * size.height);
}

Rect BaseObstacle::updateAirCollisionArea() {
    const Rect box = getBoundingBox();
    const Size& size = getContentSize();
    // Starts at half the box's height; the same 200 x 100 picture gives 20 x 30.
    return Rect(box.getMinX(), box.getMidY(), 0.1f * size.width, 0.3f * size.height);
}

void BaseObstacle::checkCollision(VantuMan* rider, RunLayer*) {
    if (collided_ || !rider)
        return;
    const Rect body = rider->getCollisionArea();
    const Rect air = updateAirCollisionArea();
    const Rect ground = updateGroundCollisionArea();
    const bool sameLane = rider->getCurrentLane() == lane_;
    if (rider->isJumping()) {
        if (body.intersectsRect(air) && sameLane) {
            collided_ = true;
            Log::write(LogLevel::DEBUG, "main", "Collision event dispatched...");
            report(kCollisionEvent);
        }
        // A jumping rider is not tested against the ground area, which is how a pothole can be
        // cleared.
        return;
    }
    if (body.intersectsRect(ground) && sameLane) {
        // Set before the event goes out, so listeners already see isCollided() as true.
        collided_ = true;
        if (obstacleType_ == OBSTACLE_POTHOLE) {
            Log::write(LogLevel::DEBUG, "main", "Ditch fall event dispatched...");
            report(kDitchFallEvent);
        } else {
            Log::write(LogLevel::DEBUG, "main", "Collision event dispatched...");
            report(kCollisionEvent);
        }
    }
}
