// The ramp ("Ramp.png"): never a hit; a rider driving onto it in its lane is launched into a
// jump (which starts only from straight driving, so later frames of the overlap change nothing).
#pragma once

#include "obstacles/BaseObstacle.h"

class RampObstacle : public BaseObstacle {
public:
    // Made by the obstacle manager; the caller owns the one reference.
    RampObstacle();

    void checkCollision(VantuMan* rider, RunLayer* layer) override;
    engine::Rect updateGroundCollisionArea() override;
    engine::Rect updateAirCollisionArea() override;
};
