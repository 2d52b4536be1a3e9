// Raw input events as the window hands them to the desktop program, for tests that feed the
// pause overlay and the dialogs directly.
#pragma once

#include "engine/base/Vec2.h"
#include "engine/events/InputEvent.h"
#include "engine/events/KeyCode.h"

namespace test_input {

inline constexpr engine::InputEvent::Type kDown = engine::InputEvent::Type::KEY_DOWN;
inline constexpr engine::InputEvent::Type kUp = engine::InputEvent::Type::KEY_UP;

inline engine::InputEvent key(engine::InputEvent::Type type, engine::KeyCode code) {
    engine::InputEvent event;
    event.type = type;
    event.key = code;
    return event;
}

// Design points; touch 0 is the mouse.
inline engine::InputEvent touch(engine::InputEvent::Type type,
                                engine::Vec2 location = engine::Vec2(500, 500), int id = 0) {
    engine::InputEvent event;
    event.type = type;
    event.location = location;
    event.touchId = id;
    return event;
}

// An event with nothing but its type (focus, quit).
inline engine::InputEvent plain(engine::InputEvent::Type type) {
    engine::InputEvent event;
    event.type = type;
    return event;
}

} // namespace test_input
