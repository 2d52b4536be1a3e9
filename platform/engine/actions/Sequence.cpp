/*
 * Plays its members in order by turning the overall progress into seconds and walking current_
 * forward through the table of member end times. One update may finish several members, giving
 * each its start, final update(1) and stop before the next begins. Calls into a member can
 * re-enter the sequence, so run_ is compared after them and the outer call gives up if it changed.
 */
#include "engine/actions/Sequence.h"

#include "engine/actions/ActionTime.h"

#include <algorithm>

namespace engine {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = new Sequence();
    sequence->initWithActions(actions);
    return autoreleased(sequence);
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    actions_.clear();
    ends_.clear();
    // Durations 1, 0 and 2 give the ends 1, 1 and 3.
    float total = 0;
    for (FiniteTimeAction* action : actions) {
        if (action) {
            actions_.emplace_back(action);
            total += action->getDuration();
            ends_.push_back(total);
        }
    }
    return initWithDuration(total);
}

void Sequence::startWithTarget(Node* target) {
    if (currentStarted_) {
        stop();
    }
    ActionInterval::startWithTarget(target);
    ++run_;
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::update(float time) {
    if (!target_) {
        return;
    }
    const unsigned run = run_;
    const float now = time * duration_;
    while (current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_].get();
        if (!currentStarted_) {
            // Set before the call, so a stop() made from inside the member's start still reaches
            // that member.
            currentStarted_ = true;
            action->startWithTarget(target_);
            if (run != run_) {
                return;
            }
        }
        // The last member ends only at the sequence's own end (every driver passes exactly 1
        // there), so an eased time past 1 does not cut it short.
        bool last = current_ + 1 == actions_.size();
        bool ended = last ? time == 1 : actiontime::reached(now, ends_[current_], duration_);
        if (!ended) {
            float duration = action->getDuration();
            if (duration > 0) {
                // For a member of 2 seconds that ends at 3, now = 2 gives (2 - 1) / 2 = 0.5.
                float local = (now - (ends_[current_] - duration)) / duration;
                // Below 0 only from an easing that swings back, or from rounding at the start.
                action->update(time >= 0 ? std::max(local, 0.0f) : local);
            }
            return;
        }
        action->update(1);
        if (run != run_) {
            return;
        }
        // Moves on before calling stop(), so a nested stop() of the sequence does not stop this
        // member a second time.
        currentStarted_ = false;
        ++current_;
        action->stop();
        if (run != run_) {
            return;
        }
    }
}

void Sequence::stop() {
    const unsigned run = ++run_;
    if (currentStarted_ && current_ < actions_.size()) {
        currentStarted_ = false;
        actions_[current_]->stop();
        if (run != run_) {
            return; // the member's stop() started the sequence again
        }
    }
    ActionInterval::stop();
}

} // namespace engine
