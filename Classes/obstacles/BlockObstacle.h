// The road block ("obstacle 1.png"): tall enough to catch a rider whose jump has not yet cleared
// it, and on the ground it stops whatever its rectangles touch, in any lane.
#pragma once

#include "obstacles/BaseObstacle.h"

class BlockObstacle : public BaseObstacle {
public:
    // Points above the lane's ground line a jumping rider's foot must be to clear the block.
    static constexpr int kJumpClearance = 60;

    // Made by the obstacle manager; the caller owns the one reference.
    BlockObstacle();

    // Jumping: a foot on the block's ground area less than jumpClearance above the lane's
    // ground line is a hit, and so is the body meeting the air area in the block's lane (one call
    // may report both). Driving: the body meeting the ground area, lane not compared.
    void checkCollision(VantuMan* rider, RunLayer* layer) override;
    // Its height is a fixed 233 points, whatever the picture's.
    engine::Rect updateGroundCollisionArea() override;
    engine::Rect updateAirCollisionArea() override;

    int getJumpClearance() const { return jumpClearance_; }
    // The lower barricade stands in the lane below, so the bottom lane shows only the upper.
    void setLane(int lane) override;
    bool showsLowerBarricade() const;

private:
    int jumpClearance_ = kJumpClearance;
    // A child the size of the block's picture ("block_lower.png"), owned by the child list.
    engine::Sprite* lowerBarricade_ = nullptr;
};
