// A pin's place on a district's bus-stop map, in design points of the 1920 x 1080 screen.
// BustopManager keeps one per stop while a map is open.
#pragma once

#include "engine/base/Vec2.h"

class BustopPosition {
public:
    BustopPosition() = default;
    explicit BustopPosition(const engine::Vec2& position) : position_(position) {}
    virtual ~BustopPosition();

    virtual engine::Vec2 getPosition() const { return position_; }
    virtual void setPosition(const engine::Vec2& position) { position_ = position; }

private:
    engine::Vec2 position_;
};
