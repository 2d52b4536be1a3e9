// The PC program around the game: sets up files, the renderer (a window, or offscreen for
// --headless), the input script and recorder, then runs frames until the game ends, the window
// closes or --frames is reached. Headless frames are exactly 1/60 s of driven time each.
#pragma once

#include "desktop/CommandLine.h"

#include "engine/events/InputEvent.h"

#include <memory>
#include <string>
#include <vector>

namespace desktop {

class DesktopProgram {
public:
    explicit DesktopProgram(Options options);
    ~DesktopProgram();

    // The process's exit status: 0 after a normal end, 1 when the program could not start, 2
    // for a bad file named on the command line.
    int run();

private:
    // start()'s answer when the program may go on to launch the game.
    static constexpr int kStarted = -1;

    // Logging, files, the input script and the renderer: kStarted, or the exit status.
    int start();
    // The desktop host, the pause overlay and the director's quit and screenshot hooks.
    void installHost();
    // The game's own launch and the first screen; false with the reason in error.
    bool launchGame(std::string& error);
    // The display.fit setting onto the view the game's launch set up.
    void applyDisplayFit();
    // Frames until the game ends, the script quits or --frames is reached; the frames run.
    long runFrames();
    // One frame's input from the window, the script and the autopilot, recorded and filtered.
    void gatherInput(long frame, std::vector<engine::InputEvent>& events);
    // Headless: exactly one driven frame; in a window: the real time since the last frame.
    void stepFrame(double frameStart, double& lastFrame);
    // The recording's end, the autopilot's figure, and the scene graph let go.
    void finish(long frames);
    bool setUpFiles(std::string& error);
    bool setUpRenderer(std::string& error);
    bool loadScript(std::string& error);
    void saveScreenshot(const std::string& file);
    void paceFrame(double frameStart);
    // A script's "autopilot on|off" (1, 0; -1 leaves it): a new autopilot takes the rider, or
    // the one riding lets go of what it holds (into this frame's events) and hands it back.
    void switchAutopilot(int on, std::vector<engine::InputEvent>& events);

    Options options_;
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace desktop
