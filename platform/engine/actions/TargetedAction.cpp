/*
 * Wraps an action so that it plays on a fixed node, while the wrapper itself is started, timed and
 * stopped like any other interval action.
 */
#include "engine/actions/TargetedAction.h"

#include <cassert>

namespace engine {

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    auto* targeted = new TargetedAction();
    targeted->initWithTarget(target, action);
    return autoreleased(targeted);
}

bool TargetedAction::initWithTarget(Node* target, FiniteTimeAction* action) {
    assert(target && action && "TargetedAction: the node and the action must not be null");
    forcedTarget_ = target;
    inner_ = action;
    // Taking over the inner duration lets update() hand its time straight through. A null action
    // gives 0 where asserts are compiled out.
    return initWithDuration(action ? action->getDuration() : 0);
}

void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (forcedTarget_ && inner_) {
        inner_->startWithTarget(forcedTarget_.get());
    }
}

void TargetedAction::update(float time) {
    if (target_ && forcedTarget_ && inner_) {
        inner_->update(time);
    }
}

void TargetedAction::stop() {
    if (target_ && forcedTarget_ && inner_) {
        inner_->stop();
    }
    ActionInterval::stop();
}

} // namespace engine
