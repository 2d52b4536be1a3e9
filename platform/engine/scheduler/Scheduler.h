// Per-target timers. A target's timers (its per-frame update included) fire in the order they
// were scheduled; targets are served in the order they first scheduled something. Interval 0
// fires every frame; a longer interval fires at most once per frame, keeps the part of the
// elapsed time beyond the interval and drops whole intervals missed in a long stall. Scheduling
// a key again keeps one timer, in its place in the order, and arms it afresh: the new delay,
// interval and repeat count from that moment, as for a new timer (a timer re-armed in the timer
// pass before its turn counts that frame). Timers may be scheduled and unscheduled (their own
// included) from inside a callback; a timer is gone once its last firing starts, so scheduling
// its key from that callback makes a new timer, last in the order.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Ref;

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr int kRepeatForever = -1;

    Scheduler();
    ~Scheduler();

    // interval, delay in seconds; repeat: extra firings after the first (kRepeatForever).
    void schedule(const Callback& callback, Ref* target, float interval, int repeat, float delay,
                  bool paused, const std::string& key);
    void unschedule(const std::string& key, Ref* target);
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const Ref* target) const;

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    // Scales the dt handed to update() (1 is real time).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // Queues fn to run on the main thread at the start of the next timer pass; safe to call from
    // any thread (worker threads hand their results to the game this way).
    void runOnMainThread(std::function<void()> fn);

    // Runs the functions queued for the main thread, then advances every timer by dt seconds,
    // firing those that are due.
    void update(float dt);

    size_t timerCount() const;

private:
    struct Timer;
    struct Target;
    Target* findTarget(const Ref* target) const;
    void purgeDeadTargets();

    std::vector<std::shared_ptr<Target>> targets_;
    std::unordered_map<const Ref*, std::shared_ptr<Target>> byTarget_;
    float timeScale_ = 1;
    int updating_ = 0;
    std::mutex mainThreadLock_;
    std::vector<std::function<void()>> mainThreadQueue_;
    std::vector<std::function<void()>> mainThreadRunning_;
};

} // namespace engine
