// A named event with an optional pointer of the sender's choosing (not owned).
#pragma once

#include "engine/events/Event.h"

#include <string>

namespace engine {

class EventDispatcher;

class EventCustom : public Event {
public:
    explicit EventCustom(std::string name)
        : Event(Type::CUSTOM), ownName_(std::move(name)), name_(&ownName_) {}
    // The name may point at the event's own copy: a copy of the event would point at ours.
    EventCustom(const EventCustom&) = delete;
    EventCustom& operator=(const EventCustom&) = delete;

    const std::string& getEventName() const { return *name_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

private:
    friend class EventDispatcher;
    struct BorrowName {};
    // For a delivery that ends before the caller's name goes: the name is not copied.
    EventCustom(BorrowName, const std::string& name) : Event(Type::CUSTOM), name_(&name) {}

    std::string ownName_;
    const std::string* name_;
    void* userData_ = nullptr;
};

} // namespace engine
