#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    action->initWithDuration(duration, delta);
    return autoreleased(action);
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    ActionInterval::initWithDuration(duration);
    delta_ = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    previous_ = start_;
}

void MoveBy::update(float time) {
    if (!target_) {
        return;
    }
    // Whatever moved the node since our last update shifts our path by as much.
    start_ += target_->getPosition() - previous_;
    previous_ = start_ + delta_ * time;
    target_->setPosition(previous_);
}

} // namespace engine
