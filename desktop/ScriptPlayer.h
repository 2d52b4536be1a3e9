// Plays an input script: asked for a frame, it hands out the input events due that frame and
// says which screenshots to take and whether to quit. The desktop main loop asks once a frame.
#pragma once

#include "desktop/InputScript.h"
#include "engine/events/InputEvent.h"

#include <string>
#include <vector>

namespace desktop {

class ScriptPlayer {
public:
    // What a frame asks of the program besides input.
    struct Requests {
        std::vector<std::string> screenshots; // names in the screenshot folder, for the frame drawn
        bool quit = false;                    // quit after the screenshots are taken
        // The autopilot from this frame on: 1 on, 0 off, -1 no change (the last line wins).
        int autopilot = -1;

        bool operator==(const Requests&) const = default;
    };

    // Where a swipe starts (the centre of the design screen), how far it goes and in how many
    // moves: 300 points in 6 frames is far faster and longer than a gesture needs.
    static constexpr engine::Vec2 kSwipeStart{960, 540};
    static constexpr float kSwipeLength = 300;
    static constexpr int kSwipeSteps = 6;
    // A tap holds the touch this many frames; a key is held one frame.
    static constexpr int kTapFrames = 2;

    ScriptPlayer() = default;
    explicit ScriptPlayer(const std::vector<ScriptCommand>& commands);

    // Appends the events due at `frame` to `events`: the touches, then the keys, each in script
    // order. Any frame may be asked, in any order; the same frame twice gives the same events.
    Requests play(long frame, std::vector<engine::InputEvent>& events) const;

    // The last frame at which anything happens, -1 for an empty script.
    long lastFrame() const { return lastFrame_; }

private:
    struct TimedEvent {
        long frame;
        engine::InputEvent event;
    };

    void add(long frame, engine::InputEvent::Type type, engine::Vec2 location);
    void addKey(long frame, engine::InputEvent::Type type, engine::KeyCode key);

    std::vector<TimedEvent> events_;      // in the order play() hands them out
    std::vector<ScriptCommand> requests_; // screenshots and quits, sorted like events_
    long lastFrame_ = -1;
};

} // namespace desktop
