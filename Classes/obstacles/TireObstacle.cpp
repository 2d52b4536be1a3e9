/*
 * Sets the tyre's image, kind and anchor; the base class does the rest.
 */
#include "obstacles/TireObstacle.h"

TireObstacle::TireObstacle() : BaseObstacle("8.png") {
    setObstacleType(OBSTACLE_TIRE);
    setAnchorPoint(engine::Vec2(0.5f, 0.1f));
}
