// Records a session's input as an input script (--record), so a bug report replays: touches
// become "touch down|move|up X Y" lines, the keys a script can name become "key NAME" lines,
// everything else is skipped. The desktop main loop feeds it each frame's events.
#pragma once

#include "desktop/InputScript.h"
#include "engine/events/InputEvent.h"

#include <string>
#include <vector>

namespace desktop {

class ScriptRecorder {
public:
    explicit ScriptRecorder(std::string path);

    // Records the events the program received at `frame` (frames since start), in order.
    void record(long frame, const std::vector<engine::InputEvent>& events);
    void record(long frame, const engine::InputEvent& event);
    // Ends the script at `frame`, so the replay stops where the session did.
    void recordQuit(long frame);

    // The script so far, frames in order. A key still held counts as pressed.
    std::string text() const;
    // Replaces the file with text() (through a temporary file, so a reader never sees half a
    // script). False, with one error line logged, if it cannot be written. Call it on quit.
    bool flush() const;

    const std::string& path() const { return path_; }

private:
    struct Entry {
        long order; // when the input arrived, to keep a frame's lines in arrival order
        ScriptCommand command;
    };
    struct HeldKey {
        engine::KeyCode key;
        long frame;
        long order;
    };

    void add(long frame, long order, ScriptCommand command);

    std::string path_;
    std::vector<Entry> entries_;
    std::vector<HeldKey> heldKeys_;
    long nextOrder_ = 0;
};

} // namespace desktop
