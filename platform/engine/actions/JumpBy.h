// Moves a node by an offset in a number of hops of a given height (parabolas), over a duration.
// Like MoveBy, moves made meanwhile by anything else are kept.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

class JumpBy : public ActionInterval {
public:
    // duration: seconds; delta and height: design points; jumps: number of hops.
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool initWithDuration(float duration, const Vec2& delta, float height, int jumps);

    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    JumpBy() = default;

    Vec2 delta_;
    float height_ = 0;
    int jumps_ = 1;
    Vec2 start_;
    Vec2 previous_;
};

} // namespace engine
