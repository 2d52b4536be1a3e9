// Moves a node by an offset in a number of hops of a given height (parabolas), over a duration.
// Like MoveBy, moves made meanwhile by anything else are kept.
#pragma once

#include "engine/actions/Tween.h"
#include "engine/actions/TweenProperties.h"

namespace engine {

class JumpBy : public Tween<PositionProperty, TweenPath::BY> {
public:
    // duration: seconds; delta and height: design points; jumps: number of hops.
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool initWithDuration(float duration, const Vec2& delta, float height, int jumps);

    void update(float time) override;

protected:
    JumpBy() = default;

    float height_ = 0;
    int jumps_ = 1;
};

} // namespace engine
