// A moment others may subscribe to without the one that fires it knowing them: the director
// fires its scene-change hook, and storage (a lower module) checkpoints on it. Subscribers run in
// the order they subscribed; one unsubscribed while the hook fires (by itself or another) is
// skipped from then on, and one subscribed while it fires runs in that firing too. Main thread
// only.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

class Hook {
public:
    using Subscription = size_t;

    // Returns what unsubscribe() takes (never 0).
    Subscription subscribe(std::function<void()> callback) {
        subscribers_.push_back({++lastSubscription_, std::move(callback)});
        return lastSubscription_;
    }
    void unsubscribe(Subscription subscription) {
        for (Subscriber& subscriber : subscribers_) {
            if (subscriber.id == subscription) {
                subscriber.callback = nullptr;
            }
        }
        if (firing_ == 0) {
            compact();
        }
    }
    void fire() {
        ++firing_;
        // By index: a subscriber may subscribe another while this runs.
        for (size_t i = 0; i < subscribers_.size(); ++i) {
            if (subscribers_[i].callback) {
                std::function<void()> callback = subscribers_[i].callback;
                callback();
            }
        }
        if (--firing_ == 0) {
            compact();
        }
    }
    size_t subscriberCount() const {
        size_t count = 0;
        for (const Subscriber& subscriber : subscribers_) {
            count += subscriber.callback ? 1 : 0;
        }
        return count;
    }

private:
    struct Subscriber {
        Subscription id;
        std::function<void()> callback;
    };
    void compact() {
        std::erase_if(subscribers_, [](const Subscriber& s) { return !s.callback; });
    }

    std::vector<Subscriber> subscribers_;
    Subscription lastSubscription_ = 0;
    int firing_ = 0;
};

} // namespace engine
