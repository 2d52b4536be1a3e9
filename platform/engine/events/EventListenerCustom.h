// Hears custom events of one name.
#pragma once

#include "engine/events/EventCustom.h"
#include "engine/events/EventListener.h"

#include <functional>
#include <string>

namespace engine {

// Ties one event name to one callback, both set at construction; invoke() hands over whatever
// event it is given without comparing names, so the caller must match getEventName() first.
class EventListenerCustom : public EventListener {
public:
    using Callback = std::function<void(EventCustom*)>;

    static EventListenerCustom* create(const std::string& eventName, const Callback& callback) {
        auto* listener = new EventListenerCustom(eventName, callback);
        return autoreleased(listener);
    }

    const std::string& getEventName() const { return eventName_; }
    void invoke(EventCustom* event) const {
        // Calling an empty std::function throws std::bad_function_call, so a listener made without
        // a callback ignores the event.
        if (callback_) {
            callback_(event);
        }
    }

private:
    EventListenerCustom(std::string eventName, Callback callback)
        : EventListener(Type::CUSTOM), eventName_(std::move(eventName)),
          callback_(std::move(callback)) {}

    std::string eventName_;
    Callback callback_;
};

} // namespace engine
