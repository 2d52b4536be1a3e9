/*
 * Drives the inner action by its own steps, and restarts it when done with the time left over. The
 * run counter shows when the inner action has stopped or restarted this one from inside a call,
 * and the loop then gives up.
 */
#include "engine/actions/RepeatForever.h"

#include <cassert>

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* repeat = new RepeatForever();
    repeat->initWithAction(action);
    return autoreleased(repeat);
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    assert(action && "RepeatForever: the action to repeat is null");
    inner_ = action;
    return initWithDuration(action ? action->getDuration() : 0);
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++run_;
    if (inner_) {
        inner_->startWithTarget(target);
    }
}

void RepeatForever::step(float dt) {
    if (!target_ || !inner_) {
        return;
    }
    const unsigned run = run_;
    inner_->step(dt);
    while (run == run_ && inner_->isDone()) {
        // Taken before the inner action is stopped and started again, while its elapsed time is
        // still that of the finished round.
        float overshoot = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        if (run != run_) {
            return;
        }
        inner_->startWithTarget(target_);
        // A round of no length runs once a frame rather than without end.
        if (run != run_ || overshoot <= 0 || inner_->getDuration() <= 0) {
            return;
        }
        // The loop goes on because the leftover may span rounds: 0.35 s over 0.1 s rounds finishes
        // three and enters a fourth.
        inner_->step(overshoot);
    }
}

// Progress given from outside goes straight to the inner action, with no restart.
void RepeatForever::update(float time) {
    if (target_ && inner_) {
        inner_->update(time);
    }
}

void RepeatForever::stop() {
    const unsigned run = ++run_;
    if (target_ && inner_) {
        inner_->stop();
        if (run != run_) {
            return; // the inner stop() started us again
        }
    }
    ActionInterval::stop();
}

} // namespace engine
