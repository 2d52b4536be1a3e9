// The tyre ("8.png"): the plain hazard, hit from the ground or from the top of a jump by the
// shared test, once per placement.
#pragma once

#include "obstacles/BaseObstacle.h"

class TireObstacle : public BaseObstacle {
public:
    // Made by the obstacle manager; the caller owns the one reference.
    TireObstacle();
};
