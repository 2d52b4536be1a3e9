/*
 * Keeps timers grouped by target and fires the due ones once per update. The vector targets_ gives
 * the serving order, while byTarget_ finds the live entry for a target. Callbacks may change both
 * during a pass, so removal only marks entries and timers then, and the erasing waits until the
 * pass ends. Functions from other threads enter through a locked queue, which update empties
 * before it advances the timers; the rest of the state has no lock and belongs to the thread that
 * calls update.
 */
#include "engine/scheduler/Scheduler.h"

#include "engine/base/Ref.h"

#include <algorithm>
#include <cmath>

namespace engine {

// One keyed timer. Once removed is set it counts as gone for lookups and firing, though it may
// stay in the list until the pass ends.
struct Scheduler::Timer {
    std::string key;
    Callback callback;
    float interval = 0;
    float delay = 0;
    int repeat = kRepeatForever;
    float elapsed = 0;
    int timesFired = 0;
    bool waitingForDelay = false;
    bool removed = false;
};

struct Scheduler::Target {
    // A plain pointer, retained only while update serves this target, so the timers must be
    // unscheduled before the target is destroyed.
    Ref* target = nullptr;
    bool paused = false;
    bool removed = false;
    std::vector<std::shared_ptr<Timer>> timers;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::Target* Scheduler::findTarget(const Ref* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second.get();
}

void Scheduler::schedule(const Callback& callback, Ref* target, float interval, int repeat,
                         float delay, bool paused, const std::string& key) {
    Target* entry = findTarget(target);
    if (!entry) {
        auto fresh = std::make_shared<Target>();
        fresh->target = target;
        // The paused argument counts only when the entry is made; a target already known keeps its
        // present state.
        fresh->paused = paused;
        targets_.push_back(fresh);
        byTarget_[target] = fresh;
        entry = fresh.get();
    }
    Timer* timer = nullptr;
    for (auto& existing : entry->timers) {
        // A timer in its last firing is already marked removed, so its key gets a new timer at the
        // end.
        if (!existing->removed && existing->key == key) {
            timer = existing.get();
            break;
        }
    }
    if (!timer) {
        entry->timers.push_back(std::make_shared<Timer>());
        timer = entry->timers.back().get();
        timer->key = key;
    }
    // Same key again: one timer, in its old place, armed afresh as if it were new.
    timer->callback = callback;
    timer->interval = std::max(0.0f, interval);
    timer->repeat = repeat;
    timer->delay = delay;
    timer->elapsed = 0;
    timer->timesFired = 0;
    // A positive delay replaces the first interval: delay 2 with interval 0.5 fires at about 2,
    // 2.5 and 3 seconds.
    timer->waitingForDelay = delay > 0;
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    Target* entry = findTarget(target);
    if (!entry) {
        return;
    }
    for (auto& timer : entry->timers) {
        if (!timer->removed && timer->key == key) {
            timer->removed = true;
            // Drops what the callback captured at once. A callback that unschedules itself keeps
            // running, because update calls a copy.
            timer->callback = nullptr;
        }
    }
    // Erasing during a pass would shift the indexes that update is walking.
    if (!updating_) {
        std::erase_if(entry->timers, [](const auto& t) { return t->removed; });
    }
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) {
        return;
    }
    std::shared_ptr<Target> entry = it->second;
    // Leaves the map at once, so scheduling for this target later in the same pass starts a fresh
    // entry instead of reviving the removed one.
    byTarget_.erase(it);
    entry->removed = true;
    for (auto& timer : entry->timers) {
        timer->removed = true;
        timer->callback = nullptr;
    }
    if (!updating_) {
        purgeDeadTargets();
    }
}

void Scheduler::unscheduleAll() {
    {
        std::lock_guard<std::mutex> guard(mainThreadLock_);
        // Functions that update has already taken out of the queue still run.
        mainThreadQueue_.clear();
    }
    // The targets are collected first because unscheduleAllForTarget may erase from targets_.
    std::vector<Ref*> all;
    for (auto& entry : targets_) {
        if (!entry->removed) {
            all.push_back(entry->target);
        }
    }
    for (Ref* target : all) {
        unscheduleAllForTarget(target);
    }
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    Target* entry = findTarget(target);
    if (!entry) {
        return false;
    }
    return std::any_of(entry->timers.begin(), entry->timers.end(),
                       [&](const auto& t) { return !t->removed && t->key == key; });
}

void Scheduler::pauseTarget(Ref* target) {
    if (Target* entry = findTarget(target)) {
        entry->paused = true;
    }
}

void Scheduler::resumeTarget(Ref* target) {
    if (Target* entry = findTarget(target)) {
        entry->paused = false;
    }
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    Target* entry = findTarget(target);
    return entry && entry->paused;
}

size_t Scheduler::timerCount() const {
    size_t count = 0;
    for (const auto& entry : targets_) {
        if (!entry->removed) {
            count += static_cast<size_t>(std::count_if(entry->timers.begin(), entry->timers.end(),
                                                       [](const auto& t) { return !t->removed; }));
        }
    }
    return count;
}

// Must run only when no pass is under way, since it moves entries that update reaches by index.
void Scheduler::purgeDeadTargets() {
    std::erase_if(targets_, [](const auto& entry) { return entry->removed; });
    for (auto& entry : targets_) {
        std::erase_if(entry->timers, [](const auto& t) { return t->removed; });
    }
}

void Scheduler::runOnMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> guard(mainThreadLock_);
    mainThreadQueue_.push_back(std::move(fn));
}

void Scheduler::update(float dt) {
    {
        std::lock_guard<std::mutex> guard(mainThreadLock_);
        // Swapped under the lock but run outside it, so a queued function can call runOnMainThread
        // without deadlock.
        mainThreadRunning_.swap(mainThreadQueue_);
    }
    // Functions queued by these run in the next frame.
    for (auto& fn : mainThreadRunning_) {
        fn();
    }
    mainThreadRunning_.clear();
    // Applied after the queued functions, so a time scale set by one of them already holds for
    // this frame.
    dt *= timeScale_;
    // A count rather than a flag, so that with nested passes the erasing waits for the outermost
    // one.
    ++updating_;
    // Targets and timers added during this pass wait for the next frame.
    const size_t targetCount = targets_.size();
    for (size_t i = 0; i < targetCount; ++i) {
        // Holds its own reference, because a callback that schedules for a new target may make
        // targets_ reallocate.
        std::shared_ptr<Target> entry = targets_[i];
        if (entry->removed || entry->paused) {
            continue;
        }
        // The target may be released to destruction by its own callback: hold it until done.
        entry->target->retain();
        const size_t timerCount = entry->timers.size();
        // Checked again before each timer, so a callback that pauses or unschedules its target
        // stops the timers after it in this same pass.
        for (size_t j = 0; j < timerCount && !entry->removed && !entry->paused; ++j) {
            std::shared_ptr<Timer> timer = entry->timers[j];
            if (timer->removed) {
                continue;
            }
            timer->elapsed += dt;
            float due = timer->waitingForDelay ? timer->delay : timer->interval;
            if (timer->elapsed < due) {
                continue;
            }
            float firedWith = timer->elapsed;
            bool afterDelayOrInterval = timer->waitingForDelay || timer->interval > 0;
            // Keep what lies beyond the due time, but never a whole missed interval.
            float rest = timer->elapsed - due;
            // With interval 0.1 and elapsed 0.35 the timer fires once, the rest is 0.25, and about
            // 0.05 is carried over. After a delay, the surplus counts towards the first interval.
            timer->elapsed = timer->interval > 0 ? std::fmod(rest, timer->interval) : 0;
            timer->waitingForDelay = false;
            ++timer->timesFired;
            // Repeat 2 allows three firings, the third being the last; a negative repeat never
            // ends.
            bool last = timer->repeat >= 0 && timer->timesFired > timer->repeat;
            Callback callback = timer->callback; // the callback may reschedule or unschedule
            if (last) {
                timer->removed = true;
                timer->callback = nullptr;
            }
            if (callback) {
                // Delayed and interval timers receive the full time since they were last armed or
                // fired, including any carried part; per-frame timers receive this frame's scaled
                // dt.
                callback(afterDelayOrInterval ? firedWith : dt);
            }
        }
        entry->target->release();
    }
    --updating_;
    if (!updating_) {
        // Forget targets whose timers are all gone so their pointers can be reused safely.
        for (auto& entry : targets_) {
            // An entry with an empty list also qualifies. Its pause state goes with it, so the
            // next schedule call sets that anew.
            if (!entry->removed && std::all_of(entry->timers.begin(), entry->timers.end(),
                                               [](const auto& t) { return t->removed; })) {
                entry->removed = true;
                byTarget_.erase(entry->target);
            }
        }
        purgeDeadTargets();
    }
}

} // namespace engine
