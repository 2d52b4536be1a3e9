/*
 * Maps the progress of the whole repeat onto rounds of the inner action, starting, updating and
 * stopping it for each. One update may finish several rounds. The inner action can stop or restart
 * this repeat from within any call, so the run counter is compared after calls that more work
 * follows.
 */
#include "engine/actions/Repeat.h"

#include "engine/actions/ActionTime.h"

#include <algorithm>
#include <cassert>

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* repeat = new Repeat();
    repeat->initWithAction(action, times);
    return autoreleased(repeat);
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned times) {
    assert(action && "Repeat: the action to repeat is null");
    inner_ = action;
    times_ = action ? times : 0;
    return initWithDuration(action ? action->getDuration() * static_cast<float>(times_) : 0);
}

void Repeat::startWithTarget(Node* target) {
    // A restart in mid-round stops the inner action first, so its start and stop stay paired.
    if (roundStarted_) {
        stop();
    }
    ActionInterval::startWithTarget(target);
    ++run_;
    round_ = 0;
    roundStarted_ = false;
}

void Repeat::update(float time) {
    if (!target_) {
        return;
    }
    const unsigned run = run_;
    const float now = time * duration_;
    const float length = inner_ ? inner_->getDuration() : 0;
    while (round_ < times_) {
        if (!roundStarted_) {
            roundStarted_ = true;
            inner_->startWithTarget(target_);
            if (run != run_) {
                return;
            }
        }
        // The last round ends only at the repeat's own end (every driver passes exactly 1 there),
        // so an eased time past 1 does not cut it short.
        bool last = round_ + 1 == times_;
        float end = length * static_cast<float>(round_ + 1);
        bool ended = last ? time == 1 : actiontime::reached(now, end, duration_);
        if (!ended) {
            if (length > 0) {
                // With rounds of 2 s and 3 times, time 0.5 is 3 s: round 1 ends at 4 s, so local
                // is 0.5.
                float local = (now - (end - length)) / length;
                // A round that ended within the slack leaves the next one slightly below 0, which
                // is held at 0; a truly negative eased time passes through.
                inner_->update(time >= 0 ? std::max(local, 0.0f) : local);
            }
            return;
        }
        inner_->update(1);
        if (run != run_) {
            return;
        }
        // The round is closed before the inner stop, so a stop() made from inside it does not stop
        // the inner action twice.
        roundStarted_ = false;
        ++round_;
        inner_->stop();
        if (run != run_) {
            return;
        }
    }
}

void Repeat::stop() {
    const unsigned run = ++run_;
    if (roundStarted_) {
        roundStarted_ = false;
        inner_->stop();
        if (run != run_) {
            return; // the inner stop() started the repeat again
        }
    }
    ActionInterval::stop();
}

} // namespace engine
