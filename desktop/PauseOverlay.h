// The game's background state on a PC: the window losing focus or being minimised, or P, pauses
// the game through the application delegate and dims the screen with "PAUSED"; P, a click or any
// key resumes it. In a run the pause is a dialog instead, which Escape (and the HUD's pause
// button) opens too: Resume, and Leave run, which does what the back key does in a run; there
// only its buttons, P and Escape answer. While paused no input reaches the game, and the press
// that resumes (with its release) never does either, so Escape resumes rather than leaves the
// menu.
#pragma once

#include "desktop/DialogPanel.h"

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/events/InputEvent.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace engine {
class Application;
class Node;
class Scene;
} // namespace engine

namespace desktop {

class PauseOverlay {
public:
    // Above the house advertisement and the notices.
    static constexpr int kZOrder = 200000;
    static constexpr const char* kTitle = "PAUSED";
    static constexpr const char* kHint = "press P or click to resume";
    static constexpr const char* kRunHint = "Esc or P: resume";
    // The run dialog's buttons, left to right.
    static constexpr const char* kResume = "resume";
    static constexpr const char* kLeaveRun = "leave";

    // app: whose background and foreground hooks pause and resume the game (not owned).
    explicit PauseOverlay(engine::Application* app);
    ~PauseOverlay();

    // Called when the window comes back, paused or not (the desktop host's page check).
    std::function<void()> onWindowBack;
    // Leave run with no scene under the run (a program started in a run or on a map), where the
    // back key would end the program: goes where a run's back goes instead.
    std::function<void()> onLeaveLastScene;

    // The scene holds a run (its run layer): Escape pauses it, and the pause is the run dialog.
    static bool isRunScene(const engine::Scene* scene);

    // Takes one frame's raw input and leaves in it only what the game should get; focus events
    // and the pause keys are handled here.
    void filter(std::vector<engine::InputEvent>& events);

    void pause();
    void resume();
    // Resumes and leaves the run as the back key does.
    void leaveRun();
    bool isPaused() const { return paused_; }
    // Paused with the run dialog (Resume, Leave run).
    bool isRunDialog() const { return paused_ && runDialog_; }

    // The dimming layer; on the running scene while paused.
    engine::Node* getOverlay() const { return panel_ ? panel_->getNode() : nullptr; }
    DialogPanel* getPanel() const { return panel_.get(); }

private:
    // Keeps the overlay on the running scene (which a pause during a scene change may not be).
    void showOverlay();
    bool handlePaused(const engine::InputEvent& event);
    // The run dialog's share of handlePaused.
    void handleRunDialog(const engine::InputEvent& event);
    bool handleRunning(const engine::InputEvent& event);

    engine::Application* app_;
    std::unique_ptr<DialogPanel> panel_;
    bool paused_ = false;
    bool runDialog_ = false;
    // Touches the game has seen go down and not up, with where they are now: a pause cancels
    // them, since their release will not reach the game.
    std::map<int, engine::Vec2> gameTouches_;
    // The rest of a press that paused or resumed: not the game's.
    std::set<int> swallowedTouches_;
    std::set<engine::KeyCode> swallowedKeys_;
    // Cancels made by a pause, and the back key of a leave, for the game's next input.
    std::vector<engine::InputEvent> pending_;
};

} // namespace desktop
