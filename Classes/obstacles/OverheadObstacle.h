// The overhead bar ("overhead_stand.png", with its "overhead_bar.png" drawn behind everything at
// global z -1): five areas climbing to the left across the lanes. A driving rider's head, or a
// jumping rider's body, meeting an area its lane line crosses is hit on every such frame.
#pragma once

#include "obstacles/BaseObstacle.h"

#include <vector>

class OverheadObstacle : public BaseObstacle {
public:
    // Made by the obstacle manager; the caller owns the one reference.
    OverheadObstacle();

    // Reports once per matching area, every frame of the overlap; the collided flag is unused.
    void checkCollision(VantuMan* rider, RunLayer* layer) override;
    // Refills the kept list in place (fixed 50 x 200 areas) and returns it.
    const std::vector<engine::Rect>& updateCollisionAreas();
    const std::vector<engine::Rect>& getCollisionAreas() const { return collisionAreas_; }
    engine::Sprite* getBar() const { return bar_; }

private:
    std::vector<engine::Rect> collisionAreas_;
    // A child; owned by the tree.
    engine::Sprite* bar_ = nullptr;
};
