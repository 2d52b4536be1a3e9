// One entry of an obstacle pattern: what to place, how far beyond the right screen edge, and in
// which row (row 4 is always the district's top lane: lane = lanes + row - 5).
#pragma once

#include "obstacles/ObstacleType.h"

#include "engine/base/Vec2.h"

class ObstaclePosition {
public:
    // position.x: points beyond the right edge; position.y: the row.
    ObstaclePosition(ObstacleType type, const engine::Vec2& position);
    virtual ~ObstaclePosition() = default;
    ObstaclePosition(const ObstaclePosition&) = default;
    ObstaclePosition& operator=(const ObstaclePosition&) = default;

    virtual ObstacleType getObstacleType() const { return obstacleType_; }
    virtual void setObstacleType(ObstacleType type) { obstacleType_ = type; }
    virtual const engine::Vec2& getPosition() const { return position_; }
    virtual void setPosition(const engine::Vec2& position) { position_ = position; }

private:
    ObstacleType obstacleType_;
    engine::Vec2 position_;
};
