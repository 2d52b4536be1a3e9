// Hears touches one at a time. A touch is this listener's only if onTouchBegan returned true;
// then it alone gets that touch's moves and end. With swallowing on, a claimed touch reaches no
// listener after this one (no all-at-once listener either): widgets work this way.
#pragma once

#include "engine/events/EventListener.h"

#include <functional>
#include <vector>

namespace engine {

class Event;
class Touch;

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create() {
        return autoreleased(new EventListenerTouchOneByOne());
    }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}

    bool swallow_ = false;
    std::vector<Touch*> claimed_;
};

} // namespace engine
