#include "engine/net/OwnerWatch.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"

#include <cassert>

namespace engine {

namespace {

// Never dispatched: the listener exists only so that its lifetime follows the node's.
const char* const kWatchEvent = "__engine_owner_watch";

// Lives inside the listener's callback, so it dies with the listener and marks the state.
struct Sentinel {
    explicit Sentinel(std::shared_ptr<void> keep, EventListener** slot)
        : keep_(std::move(keep)), slot_(slot) {}
    ~Sentinel() { *slot_ = nullptr; }
    Sentinel(const Sentinel&) = delete;
    Sentinel& operator=(const Sentinel&) = delete;

    std::shared_ptr<void> keep_; // keeps the slot's state alive
    EventListener** slot_;
};

EventDispatcher* watchDispatcher = nullptr;

} // namespace

void OwnerWatch::useDispatcher(EventDispatcher* dispatcher) {
    watchDispatcher = dispatcher;
}

OwnerWatch::~OwnerWatch() {
    stop();
}

void OwnerWatch::watch(Node* node) {
    stop();
    if (!node) {
        return;
    }
    assert(watchDispatcher && "OwnerWatch::watch: no dispatcher; the engine context names it");
    if (!watchDispatcher) {
        return;
    }
    auto state = std::make_shared<State>();
    state->node = node;
    auto sentinel = std::make_shared<Sentinel>(state, &state->listener);
    EventListenerCustom* listener =
        EventListenerCustom::create(kWatchEvent, [sentinel](EventCustom*) {});
    watchDispatcher->addEventListenerWithSceneGraphPriority(listener, node);
    state->listener = listener;
    state_ = std::move(state);
}

void OwnerWatch::stop() {
    if (state_ && state_->listener && state_->listener->isRegistered() && watchDispatcher) {
        watchDispatcher->removeEventListener(state_->listener);
    }
    state_.reset();
}

bool OwnerWatch::isGone() const {
    // A listener that was unregistered but is still held (by a delivery in progress, or the
    // autorelease pool) already means its node is going.
    return state_ && (!state_->listener || !state_->listener->isRegistered());
}

Node* OwnerWatch::get() const {
    return state_ && !isGone() ? state_->node : nullptr;
}

} // namespace engine
