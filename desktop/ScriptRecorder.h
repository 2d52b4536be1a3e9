// Records a session's input as an input script (--record), so a bug report replays: touches
// become "touch down|move|up X Y" lines, the keys a script can name become "key NAME" lines,
// everything else is skipped. The desktop main loop feeds it each frame's events and ends each
// frame; the lines go into the file as the session goes, so a crash keeps the input before it.
#pragma once

#include "desktop/InputScript.h"
#include "engine/events/InputEvent.h"

#include <string>
#include <vector>

namespace desktop {

class ScriptRecorder {
public:
    explicit ScriptRecorder(std::string path);
    ~ScriptRecorder();
    ScriptRecorder(const ScriptRecorder&) = delete;
    ScriptRecorder& operator=(const ScriptRecorder&) = delete;

    // Opens the file for this session and writes the script's first line: a new file, or a
    // regular file whose old content goes. Anything else (a symbolic link, a folder, a FIFO, a
    // device) is refused and left as it is. False with `error` as the reason, for the caller to
    // put after the file name.
    bool open(std::string& error);

    // Records the events the program received at `frame` (frames since start), in order.
    void record(long frame, const std::vector<engine::InputEvent>& events);
    void record(long frame, const engine::InputEvent& event);
    // After the last event of `frame`: appends to the file, at once, every line that no later
    // input can come before. A line waits at most a frame, or while a key is held (a key's line
    // goes where it is released).
    void endFrame(long frame);
    // Ends the script at `frame`, so the replay stops where the session did.
    void recordQuit(long frame);
    // Appends the lines still waiting (a key still held counts as pressed) and closes the file.
    // False if the file was not open or a write failed. Call it on quit.
    bool finish();

    // The script so far, frames in order: what the file holds once finish() has run.
    std::string text() const;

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
    // Moves the waiting lines before `frame` into the script and appends them to the file.
    void commitBefore(long frame);
    // Appends to the file; a failure is logged once and ends the writing.
    void write(const std::string& text);
    bool writeAll(const std::string& text); // false with errno set
    void closeFile();

    std::string path_;
    int fd_ = -1;
    bool writeFailed_ = false;
    std::string committed_;      // the lines in the file, in order
    std::vector<Entry> waiting_; // lines whose place is not settled yet
    std::vector<HeldKey> heldKeys_;
    long nextOrder_ = 0;
};

} // namespace desktop
