// Test helpers that write input events as short lines ("12 TOUCH_UP 100,200", "3 KEY_DOWN 8"),
// so a failing comparison of a player's or recorder's output reads as a timeline.
#pragma once

#include "desktop/ScriptPlayer.h"
#include "engine/events/InputEvent.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace testing_timeline {

inline const char* typeName(engine::InputEvent::Type type) {
    using Type = engine::InputEvent::Type;
    switch (type) {
    case Type::TOUCH_DOWN:
        return "TOUCH_DOWN";
    case Type::TOUCH_MOVE:
        return "TOUCH_MOVE";
    case Type::TOUCH_UP:
        return "TOUCH_UP";
    case Type::TOUCH_CANCEL:
        return "TOUCH_CANCEL";
    case Type::KEY_DOWN:
        return "KEY_DOWN";
    case Type::KEY_UP:
        return "KEY_UP";
    case Type::ENTER_BACKGROUND:
        return "ENTER_BACKGROUND";
    case Type::ENTER_FOREGROUND:
        return "ENTER_FOREGROUND";
    case Type::QUIT:
        return "QUIT";
    }
    return "?";
}

inline std::string describe(long frame, const engine::InputEvent& event) {
    char text[128];
    if (event.type == engine::InputEvent::Type::KEY_DOWN ||
        event.type == engine::InputEvent::Type::KEY_UP) {
        std::snprintf(text, sizeof text, "%ld %s %d", frame, typeName(event.type),
                      static_cast<int>(event.key));
    } else {
        std::snprintf(text, sizeof text, "%ld %s %g,%g id%d", frame, typeName(event.type),
                      static_cast<double>(event.location.x), static_cast<double>(event.location.y),
                      event.touchId);
    }
    return text;
}

// Every event the player hands out for frames 0..lastFrame, one line each.
inline std::vector<std::string> timeline(const desktop::ScriptPlayer& player) {
    std::vector<std::string> lines;
    for (long frame = 0; frame <= player.lastFrame(); ++frame) {
        std::vector<engine::InputEvent> events;
        player.play(frame, events);
        for (const engine::InputEvent& event : events) {
            lines.push_back(describe(frame, event));
        }
    }
    return lines;
}

// A player for `text`, failing the test if the script does not parse.
inline desktop::ScriptPlayer playerFor(const std::string& text) {
    std::vector<desktop::ScriptCommand> commands;
    std::string error;
    EXPECT_TRUE(desktop::parseInputScript(text, commands, error)) << error;
    return desktop::ScriptPlayer(commands);
}

} // namespace testing_timeline
