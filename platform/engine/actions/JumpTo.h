// Moves a node to a position in a number of hops of a given height, over a duration.
#pragma once

#include "engine/actions/JumpBy.h"

namespace engine {

class JumpTo : public JumpBy {
public:
    // duration: seconds; position: in the parent's space; height: design points.
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool initWithDuration(float duration, const Vec2& position, float height, int jumps);

    void startWithTarget(Node* target) override;

protected:
    JumpTo() = default;

    Vec2 end_;
};

} // namespace engine
