#include "engine/actions/JumpTo.h"

namespace engine {

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* action = new JumpTo();
    action->initWithDuration(duration, position, height, jumps);
    return autoreleased(action);
}

bool JumpTo::initWithDuration(float duration, const Vec2& position, float height, int jumps) {
    JumpBy::initWithDuration(duration, Vec2::kZero, height, jumps);
    end_ = position;
    return true;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // The offset is measured afresh on every run, from wherever the node is then.
    goal_ = end_ - target->getPosition();
}

} // namespace engine
