// Raw input as the platform reports it, already in design points, queued by the window, the
// script player or a test and dispatched by the director at the start of the next frame.
#pragma once

#include "engine/base/Vec2.h"
#include "engine/events/KeyCode.h"

namespace engine {

struct InputEvent {
    enum class Type {
        TOUCH_DOWN,
        TOUCH_MOVE,
        TOUCH_UP,
        TOUCH_CANCEL,
        KEY_DOWN,
        KEY_UP,
        ENTER_BACKGROUND, // focus lost or minimised
        ENTER_FOREGROUND,
        QUIT,
    };

    Type type = Type::TOUCH_DOWN;
    int touchId = 0; // finger or mouse button
    Vec2 location;   // design points, y up
    KeyCode key = KeyCode::NONE;
};

} // namespace engine
