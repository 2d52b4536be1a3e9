/*
 * Sets the position outright from the two end points on each update, so moves made meanwhile by
 * anything else are overwritten, unlike in MoveBy.
 */
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    action->initWithDuration(duration, position);
    return autoreleased(action);
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    ActionInterval::initWithDuration(duration);
    end_ = position;
    return true;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read on each start, so a repeated run sets out from where the node is then.
    start_ = target->getPosition();
}

void MoveTo::update(float time) {
    if (target_) {
        // Weighted this way both ends are exact.
        target_->setPosition(start_ * (1 - time) + end_ * time);
    }
}

} // namespace engine
