/*
 * Starts its members together and drives each from the shared elapsed seconds, scaled to that
 * member's own duration. states_ runs parallel to actions_ and shows which members still need
 * updates and a stop. Because a member may stop or restart the spawn while it is being called,
 * each loop keeps a copy of run_ and leaves as soon as the two differ.
 */
#include "engine/actions/Spawn.h"

#include "engine/actions/ActionTime.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* spawn = new Spawn();
    spawn->initWithActions(actions);
    return autoreleased(spawn);
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    actions_.clear();
    float longest = 0;
    for (FiniteTimeAction* action : actions) {
        if (action) {
            actions_.emplace_back(action);
            longest = std::max(longest, action->getDuration());
        }
    }
    states_.assign(actions_.size(), State::IDLE);
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    // A restart while members are running stops them first, so they are not started twice without
    // a stop between.
    if (std::find(states_.begin(), states_.end(), State::RUNNING) != states_.end()) {
        stop();
    }
    ActionInterval::startWithTarget(target);
    const unsigned run = ++run_;
    states_.assign(actions_.size(), State::IDLE);
    for (size_t i = 0; i < actions_.size(); ++i) {
        // Marked before the call, so a stop() from inside the member's start also stops this
        // member.
        states_[i] = State::RUNNING;
        actions_[i]->startWithTarget(target);
        if (run != run_) {
            return;
        }
    }
}

void Spawn::update(float time) {
    if (!target_) {
        return;
    }
    const unsigned run = run_;
    const float now = time * duration_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (states_[i] != State::RUNNING) {
            continue;
        }
        FiniteTimeAction* action = actions_[i].get();
        float duration = action->getDuration();
        // The longest members end only at the spawn's own end (every driver passes exactly 1
        // there), so an eased time past 1 does not cut them short.
        bool ended =
            time == 1 || (duration < duration_ && actiontime::reached(now, duration, duration_));
        // With members of 1 and 3 seconds, time 0.5 means 1.5 seconds: the first ends here and the
        // second goes on.
        if (ended) {
            states_[i] = State::FINISHED;
            action->update(1);
            if (run != run_) {
                return;
            }
            action->stop();
        } else if (duration > 0) {
            // In a spawn of 4 seconds, time 0.25 is 1 second, so a member of 2 seconds is at 0.5.
            float local = now / duration;
            action->update(time >= 0 ? std::max(local, 0.0f) : local);
        }
        if (run != run_) {
            return;
        }
    }
}

void Spawn::stop() {
    const unsigned run = ++run_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (states_[i] == State::RUNNING) {
            // Marked before the call, so a nested stop() skips this member.
            states_[i] = State::FINISHED;
            actions_[i]->stop();
            if (run != run_) {
                return; // the member's stop() started the spawn again
            }
        }
    }
    ActionInterval::stop();
}

} // namespace engine
