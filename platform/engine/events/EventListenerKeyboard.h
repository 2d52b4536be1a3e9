// Hears keys going down (onKeyPressed) and up (onKeyReleased).
#pragma once

#include "engine/events/EventListener.h"
#include "engine/events/KeyCode.h"

#include <functional>

namespace engine {

// Offers two public callbacks, both empty after create(); the code calling them must test each one
// first, since calling an empty std::function throws std::bad_function_call.
class Event;

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create() { return autoreleased(new EventListenerKeyboard()); }

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

} // namespace engine
