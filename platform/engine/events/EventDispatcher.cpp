/*
 * Delivers touch, keyboard and custom events synchronously to registered listeners. Raw input
 * enters through dispatchTouchInput, which keeps one Touch per finger id from press to lift and
 * hands an EventTouch to dispatchTouchEvent; other events enter through dispatchEvent or
 * dispatchCustomEvent. A dispatch rebuilds the draw order if the tree or scene changed, collects
 * and sorts the listeners that can hear the event, then calls them until one stops it. Callbacks
 * may add or remove listeners and dispatch further events, because a delivery works on its own
 * retained list.
 */
#include "engine/events/EventDispatcher.h"

#include "engine/base/Log.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/ListenerGraph.h"
#include "engine/events/Touch.h"

#include <algorithm>
#include <cassert>

namespace engine {

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    // Listeners go first, so the cancels that follow find nobody to call and just release the
    // touches still held in activeTouches_.
    removeAllEventListeners();
    cancelAllTouches();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    assert(listener && node && "addEventListenerWithSceneGraphPriority: listener and node needed");
    assert(!listener->registered_ && "this listener is registered already; create a new one");
    if (!listener || !node || listener->registered_) {
        return;
    }
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    listener->registered_ = true;
    listener->order_ = ++registrationCounter_;
    listener->paused_ = false;
    listeners_.pushBack(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    assert(listener && priority != 0 && "fixed priority 0 is reserved for scene-graph listeners");
    assert(!listener->registered_ && "this listener is registered already; create a new one");
    if (!listener || listener->registered_) {
        return;
    }
    listener->node_ = nullptr;
    // 0 is the value scene-graph listeners carry, so with asserts compiled out a 0 is registered
    // as 1.
    listener->fixedPriority_ = priority == 0 ? 1 : priority;
    listener->registered_ = true;
    listener->order_ = ++registrationCounter_;
    listeners_.pushBack(listener);
}

EventListenerCustom*
EventDispatcher::addCustomEventListener(const std::string& eventName,
                                        const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) {
        return;
    }
    // Cleared first, so a delivery under way that still holds this listener skips it.
    listener->registered_ = false;
    if (auto* oneByOne = dynamic_cast<EventListenerTouchOneByOne*>(listener)) {
        // Forgets the touches it claimed: registered again, it must not receive the rest of a
        // press it began before.
        oneByOne->claimed_.clear();
    }
    listeners_.eraseObject(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    // Matches are gathered first because removeEventListener erases from listeners_, which would
    // upset a loop over it.
    std::vector<EventListener*> doomed;
    for (EventListener* listener : listeners_) {
        if (listener->node_ == node) {
            doomed.push_back(listener);
        }
    }
    for (EventListener* listener : doomed) {
        removeEventListener(listener);
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    std::vector<EventListener*> doomed;
    for (EventListener* listener : listeners_) {
        auto* custom = dynamic_cast<EventListenerCustom*>(listener);
        if (custom && custom->getEventName() == eventName) {
            doomed.push_back(listener);
        }
    }
    for (EventListener* listener : doomed) {
        removeEventListener(listener);
    }
}

void EventDispatcher::removeAllEventListeners() {
    // Ends because a listener in listeners_ has registered_ set; removeEventListener returns early
    // on any other, and the list would then never shrink.
    while (!listeners_.empty()) {
        removeEventListener(listeners_.back());
    }
}

// Affects listeners already registered for the node; one added later starts unpaused. canHear
// reads the flag while a delivery collects its list, so pausing from a callback counts from the
// next collection.
void EventDispatcher::pauseEventListenersForTarget(Node* node) {
    for (EventListener* listener : listeners_) {
        if (listener->node_ == node) {
            listener->paused_ = true;
        }
    }
}

void EventDispatcher::resumeEventListenersForTarget(Node* node) {
    for (EventListener* listener : listeners_) {
        if (listener->node_ == node) {
            listener->paused_ = false;
        }
    }
}

// The lists of one delivery, taken from the dispatcher's spares for its depth. The listeners
// put in it are retained (one may remove itself or others while called) and released when the
// delivery ends; the lists keep their capacity for the next delivery at this depth.
class EventDispatcher::Delivery {
public:
    explicit Delivery(EventDispatcher& dispatcher)
        : dispatcher_(dispatcher), lists_(dispatcher.takeDeliveryLists()) {}
    ~Delivery() {
        std::vector<EventListener*>& held = lists_.listeners;
        for (EventListener* listener : held) {
            listener->release();
        }
        held.clear();
        lists_.touches.clear();
        // The depth drops last: an event dispatched while a listener is released above takes the
        // lists one level deeper, not these.
        --dispatcher_.deliveryDepth_;
    }
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;

    // Fills the listener list with those hearing the event now, in order, and retains them.
    const std::vector<EventListener*>& collect(EventListener::Type type,
                                               const std::string* customName) {
        dispatcher_.collectListeners(type, customName, lists_.listeners);
        for (EventListener* listener : lists_.listeners) {
            listener->retain();
        }
        return lists_.listeners;
    }
    std::vector<Touch*>& touches() { return lists_.touches; }

private:
    EventDispatcher& dispatcher_;
    DeliveryLists& lists_;
};

// Hands out the lists for the current depth and goes one deeper. A nested dispatch may append an
// entry while outer deliveries hold references to theirs, so deliveryLists_ must be a container
// whose emplace_back leaves references valid.
EventDispatcher::DeliveryLists& EventDispatcher::takeDeliveryLists() {
    if (deliveryDepth_ == deliveryLists_.size()) {
        deliveryLists_.emplace_back();
    }
    return deliveryLists_[deliveryDepth_++];
}

// Needs drawOrder_ up to date, so collectListeners rebuilds it first. A fixed-priority listener
// has only to be registered and enabled; a scene-graph one must also be unpaused, on a running
// node, and that node must have been met in the walk of scene_.
bool EventDispatcher::canHear(const EventListener* listener) const {
    if (!listener->registered_ || !listener->isEnabled()) {
        return false;
    }
    if (listener->node_) {
        return !listener->paused_ && graph_ && graph_->isRunning(listener->node_) &&
               drawIndex(listener->node_) != npos;
    }
    return true;
}

namespace {

bool byNode(const std::pair<const Node*, size_t>& a, const std::pair<const Node*, size_t>& b) {
    return std::less<const Node*>()(a.first, b.first);
}

} // namespace

void EventDispatcher::rebuildSceneGraphOrder() {
    const unsigned long version = graph_ ? graph_->treeVersion() : 0;
    // The cached order holds as long as both the tree version and the scene are the same; without
    // a graph the version counts as 0.
    if (drawOrderVersion_ == version && drawOrderScene_ == scene_) {
        return;
    }
    drawOrder_.clear();
    if (scene_ && graph_) {
        // The size before insertion is the node's draw index, so the first node gets 0 and the
        // next 1. The sort by address afterwards leaves that index in the pair.
        graph_->walkInDrawOrder(
            scene_, [this](Node* node) { drawOrder_.emplace_back(node, drawOrder_.size()); });
        std::sort(drawOrder_.begin(), drawOrder_.end(), byNode);
    }
    drawOrderVersion_ = version;
    drawOrderScene_ = scene_;
}

// Binary search by address; byNode ignores the second member, so the 0 in the key is filler. Gives
// npos for a node outside the scene walked.
size_t EventDispatcher::drawIndex(const Node* node) const {
    auto it = std::lower_bound(drawOrder_.begin(), drawOrder_.end(),
                               std::make_pair(node, size_t{0}), byNode);
    return it != drawOrder_.end() && it->first == node ? it->second : npos;
}

void EventDispatcher::collectListeners(EventListener::Type type, const std::string* customName,
                                       std::vector<EventListener*>& out) {
    rebuildSceneGraphOrder();
    out.clear();
    for (EventListener* listener : listeners_) {
        if (listener->getType() != type || !canHear(listener)) {
            continue;
        }
        if (customName &&
            static_cast<EventListenerCustom*>(listener)->getEventName() != *customName) {
            continue;
        }
        out.push_back(listener);
    }
    // Negative priorities run first, then scene-graph listeners, then positive ones: fixed -2, a
    // node's listener, fixed 1 and fixed 5 are called in that order.
    auto band = [](const EventListener* l) { return l->fixedPriority_ < 0 ? 0 : l->node_ ? 1 : 2; };
    // graph_ is not null here: canHear lets a scene-graph listener through only with a graph.
    auto globalZ = [this](const Node* node) { return graph_->effectiveGlobalZOrder(node); };
    // Registration order is unique, so no two listeners tie and std::sort (which, unlike
    // std::stable_sort, needs no buffer) gives the one order.
    std::sort(out.begin(), out.end(), [&](EventListener* a, EventListener* b) {
        int bandA = band(a), bandB = band(b);
        if (bandA != bandB) {
            return bandA < bandB;
        }
        if (bandA == 1) {
            // Topmost first: higher global z, then later in draw order.
            float za = globalZ(a->node_), zb = globalZ(b->node_);
            if (za != zb) {
                return za > zb;
            }
            size_t oa = drawIndex(a->node_), ob = drawIndex(b->node_);
            if (oa != ob) {
                return oa > ob;
            }
            return a->order_ < b->order_;
        }
        if (a->fixedPriority_ != b->fixedPriority_) {
            return a->fixedPriority_ < b->fixedPriority_;
        }
        return a->order_ < b->order_;
    });
}

// An event that is neither touch nor custom is treated as keyboard, so a new Event::Type needs its
// own branch here.
void EventDispatcher::dispatchEvent(Event* event) {
    if (event->getType() == Event::Type::TOUCH) {
        dispatchTouchEvent(static_cast<EventTouch*>(event));
        return;
    }
    const std::string* name = nullptr;
    EventListener::Type type = EventListener::Type::KEYBOARD;
    if (event->getType() == Event::Type::CUSTOM) {
        type = EventListener::Type::CUSTOM;
        name = &static_cast<EventCustom*>(event)->getEventName();
    }
    Delivery delivery(*this);
    for (EventListener* listener : delivery.collect(type, name)) {
        if (event->isStopped()) {
            break;
        }
        // An earlier callback may have removed or disabled this listener since the list was
        // collected.
        if (!listener->registered_ || !listener->isEnabled()) {
            continue;
        }
        event->setCurrentTarget(listener->node_);
        if (type == EventListener::Type::CUSTOM) {
            static_cast<EventListenerCustom*>(listener)->invoke(static_cast<EventCustom*>(event));
        } else {
            auto* keyboard = static_cast<EventListenerKeyboard*>(listener);
            auto* keyEvent = static_cast<EventKeyboard*>(event);
            auto& handler =
                keyEvent->isPressed() ? keyboard->onKeyPressed : keyboard->onKeyReleased;
            if (handler) {
                handler(keyEvent->getKeyCode(), event);
            }
        }
    }
}

// The event lives on this stack frame, so a listener must not keep a pointer to it.
void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // The delivery ends before the caller's name can go, so the event borrows it.
    EventCustom event(EventCustom::BorrowName{}, eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

// Runs in two passes. One-by-one listeners see the touches singly and may claim and swallow them;
// the touches left over then go together to the all-at-once listeners. With touches A and B and a
// swallowing listener that claims only A, the second pass delivers just B.
void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    using Code = EventTouch::EventCode;
    const Code code = event->getEventCode();
    Delivery oneByOneDelivery(*this);
    const std::vector<EventListener*>& oneByOne =
        oneByOneDelivery.collect(EventListener::Type::TOUCH_ONE_BY_ONE, nullptr);
    std::vector<Touch*>& unswallowed = oneByOneDelivery.touches();
    for (Touch* touch : event->getTouches()) {
        bool swallowed = false;
        for (EventListener* base : oneByOne) {
            if (event->isStopped()) {
                break;
            }
            auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
            if (!listener->registered_ || !listener->isEnabled()) {
                continue;
            }
            event->setCurrentTarget(listener->node_);
            auto& claimed = listener->claimed_;
            bool claims = false;
            if (code == Code::BEGAN) {
                // Without an onTouchBegan handler nothing is claimed, so the listener hears no
                // later phase of the touch either.
                claims = listener->onTouchBegan && listener->onTouchBegan(touch, event);
                // The callback may have removed the listener, which cleared its claims; one added
                // now would outlive the registration.
                if (claims && listener->registered_) {
                    claimed.push_back(touch);
                }
            } else {
                // Claims are matched by Touch pointer, which works because dispatchTouchInput
                // keeps the same object for the whole press.
                auto it = std::find(claimed.begin(), claimed.end(), touch);
                claims = it != claimed.end();
                if (claims) {
                    // An end or cancel drops the claim before the handler runs, as the handler
                    // could change claimed and leave the iterator invalid.
                    if (code != Code::MOVED) {
                        claimed.erase(it);
                    }
                    auto& handler = code == Code::MOVED   ? listener->onTouchMoved
                                    : code == Code::ENDED ? listener->onTouchEnded
                                                          : listener->onTouchCancelled;
                    if (handler) {
                        handler(touch, event);
                    }
                }
            }
            if (claims && listener->swallow_) {
                swallowed = true;
                break;
            }
        }
        if (!swallowed) {
            unswallowed.push_back(touch);
        }
    }
    if (unswallowed.empty() || event->isStopped()) {
        return;
    }
    // Collected after the first pass, so listeners its callbacks added, removed or paused are
    // taken into account. The first Delivery stays alive because unswallowed is one of its lists.
    Delivery allAtOnceDelivery(*this);
    for (EventListener* base :
         allAtOnceDelivery.collect(EventListener::Type::TOUCH_ALL_AT_ONCE, nullptr)) {
        if (event->isStopped()) {
            break;
        }
        auto* listener = static_cast<EventListenerTouchAllAtOnce*>(base);
        if (!listener->registered_ || !listener->isEnabled()) {
            continue;
        }
        event->setCurrentTarget(listener->node_);
        auto& handler = code == Code::BEGAN   ? listener->onTouchesBegan
                        : code == Code::MOVED ? listener->onTouchesMoved
                        : code == Code::ENDED ? listener->onTouchesEnded
                                              : listener->onTouchesCancelled;
        if (handler) {
            handler(unswallowed, event);
        }
    }
}

void EventDispatcher::dispatchTouchInput(const InputEvent& input) {
    using Code = EventTouch::EventCode;
    auto it = activeTouches_.find(input.touchId);
    switch (input.type) {
    case InputEvent::Type::TOUCH_DOWN: {
        if (it != activeTouches_.end()) {
            // A second press for a finger that never lifted: end the old touch first.
            InputEvent up = input;
            up.type = InputEvent::Type::TOUCH_CANCEL;
            up.location = it->second->getLocation();
            // Erases the old entry, so the iterator must not be used after this call.
            dispatchTouchInput(up);
        }
        Touch* touch = Touch::create(input.touchId, input.location);
        touch->retain();
        activeTouches_[input.touchId] = touch;
        EventTouch event(Code::BEGAN, {touch});
        dispatchTouchEvent(&event);
        break;
    }
    case InputEvent::Type::TOUCH_MOVE: {
        if (it == activeTouches_.end()) {
            return; // a move without a press (the mouse hovering) is no touch
        }
        Touch* touch = it->second;
        touch->moveTo(input.location);
        EventTouch event(Code::MOVED, {touch});
        dispatchTouchEvent(&event);
        break;
    }
    case InputEvent::Type::TOUCH_UP:
    case InputEvent::Type::TOUCH_CANCEL: {
        if (it == activeTouches_.end()) {
            return;
        }
        Touch* touch = it->second;
        // Taken out before the dispatch, so a press with the same id made from a handler starts a
        // new touch.
        activeTouches_.erase(it);
        touch->moveTo(input.location);
        EventTouch event(input.type == InputEvent::Type::TOUCH_UP ? Code::ENDED : Code::CANCELLED,
                         {touch});
        dispatchTouchEvent(&event);
        // Listeners that were disabled, or cut off by a swallow or a stop, may still hold this
        // touch. Their claims must go before the release, or a later Touch at the same address
        // could pass as claimed.
        for (EventListener* listener : listeners_) {
            if (auto* oneByOne = dynamic_cast<EventListenerTouchOneByOne*>(listener)) {
                std::erase(oneByOne->claimed_, touch);
            }
        }
        touch->release();
        break;
    }
    default:
        break;
    }
}

void EventDispatcher::cancelAllTouches() {
    // Each cancel erases its entry, and the iterator is fetched anew because handlers may change
    // the map meanwhile.
    while (!activeTouches_.empty()) {
        auto it = activeTouches_.begin();
        InputEvent cancel;
        cancel.type = InputEvent::Type::TOUCH_CANCEL;
        cancel.touchId = it->first;
        cancel.location = it->second->getLocation();
        dispatchTouchInput(cancel);
    }
}

} // namespace engine
