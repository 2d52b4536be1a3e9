// A touch event: the phase and the touches it concerns.
#pragma once

#include "engine/events/Event.h"

#include <vector>

namespace engine {

class Touch;

class EventTouch : public Event {
public:
    // Widget touch phases use the same numbers: began 0, moved 1, ended 2, cancelled 3.
    enum class EventCode { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELLED = 3 };

    EventTouch(EventCode code, std::vector<Touch*> touches)
        : Event(Type::TOUCH), code_(code), touches_(std::move(touches)) {}

    EventCode getEventCode() const { return code_; }
    const std::vector<Touch*>& getTouches() const { return touches_; }

private:
    EventCode code_;
    std::vector<Touch*> touches_;
};

} // namespace engine
