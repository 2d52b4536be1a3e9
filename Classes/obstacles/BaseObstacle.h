// A road hazard of the run: a sprite standing in one lane that tests itself against the rider
// once a frame and reports a hit to the run layer as "VANTU_COLLISION_EVENT" (or, for a pothole,
// "EVENT_VANTU_DITCHFALL") with itself as the event's user data. The obstacle manager owns,
// places, moves and recycles the instances; the kinds override the areas and the test.
#pragma once

#include "obstacles/ObstacleType.h"

#include "engine/base/Rect.h"
#include "engine/scene/Sprite.h"

#include <string>

class RunLayer;
class VantuMan;

class BaseObstacle : public engine::Sprite {
public:
    static constexpr const char* kCollisionEvent = "VANTU_COLLISION_EVENT";
    static constexpr const char* kDitchFallEvent = "EVENT_VANTU_DITCHFALL";

    ~BaseObstacle() override;

    virtual int getCollisionYThreshold() const { return collisionYThreshold_; }
    virtual bool getisGroundCollision() const { return isGroundCollision_; }
    virtual ObstacleType getObstacleType() const { return obstacleType_; }
    virtual void setObstacleType(ObstacleType type) { obstacleType_ = type; }
    // 0 = the bottom lane; set at placement.
    virtual int getLane() const { return lane_; }
    virtual void setLane(int lane) { lane_ = lane; }

    // The per-frame test: the barrel's, tyre's and pothole's is the shared one, reporting at most
    // once per placement. layer is the run layer; no kind needs it. A null rider tests nothing.
    virtual void checkCollision(VantuMan* rider, RunLayer* layer);
    // Rebuilt on every call from the current bounding box (in the parent's space) and the
    // unscaled content size.
    virtual engine::Rect updateGroundCollisionArea();
    virtual engine::Rect updateAirCollisionArea();

    // Set once a hit of this placement has been reported; the manager clears it on recycling.
    bool isCollided() const { return collided_; }
    void setCollided(bool collided) { collided_ = collided; }

    // Moves left by dx points (the run's scroll speed per frame).
    void doUpdate(float dx);

    // Ground line of a lane in design points; lanes outside the table are clamped into it.
    static float groundY(int lane);

protected:
    // Loads the picture; only a sprite that has one starts as OBSTACLE_NONE (the kind's
    // constructor sets its own kind and anchor either way). A missing picture is logged once by
    // the texture cache and leaves an empty sprite.
    explicit BaseObstacle(const std::string& filename);

    // Dispatches the event with this obstacle as its user data.
    void report(const char* eventName);

    ObstacleType obstacleType_ = OBSTACLE_NONE;
    int lane_ = 0;
    bool collided_ = false;

private:
    int collisionYThreshold_ = 0;
    bool isGroundCollision_ = false;
};
