// The crevice ("6.png"): a crack running up across the lanes, three areas stepping up to the
// right. A driving rider whose lane line crosses an area it touches is hit on every such frame;
// a rider at the top of a jump clears it.
#pragma once

#include "obstacles/BaseObstacle.h"

#include <vector>

class CreviceObstacle : public BaseObstacle {
public:
    // Made by the obstacle manager; the caller owns the one reference.
    CreviceObstacle();

    // Reports once per matching area, every frame of the overlap; the collided flag is unused.
    void checkCollision(VantuMan* rider, RunLayer* layer) override;
    // Refills the kept list in place from the current bounding box and returns it.
    const std::vector<engine::Rect>& updateGroundCollisionAreas();
    const std::vector<engine::Rect>& getCollisionAreas() const { return collisionAreas_; }

private:
    std::vector<engine::Rect> collisionAreas_;
};
