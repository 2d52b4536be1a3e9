// The pothole ("hole.png"): driving into its left quarter in its lane drops the rider in
// ("EVENT_VANTU_DITCHFALL"); a rider at the top of a jump passes over it.
#pragma once

#include "obstacles/BaseObstacle.h"

class PotHoleObstacle : public BaseObstacle {
public:
    // Made by the obstacle manager; the caller owns the one reference.
    PotHoleObstacle();

    engine::Rect updateGroundCollisionArea() override;
    // Nothing to hit from the air: the empty rectangle at the origin.
    engine::Rect updateAirCollisionArea() override;
};
