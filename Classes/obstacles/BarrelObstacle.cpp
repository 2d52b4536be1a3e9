/*
 * A hazard that sets only its picture, kind and near-bottom anchor and otherwise behaves as the
 * shared base does.
 */
#include "obstacles/BarrelObstacle.h"

BarrelObstacle::BarrelObstacle() : BaseObstacle("7.png") {
    setObstacleType(OBSTACLE_BARREL);
    setAnchorPoint(engine::Vec2(0.5f, 0.1f));
}
