// The game's background state on a PC: the window losing focus or being minimised, or P, pauses
// the game through the application delegate and dims the screen with "PAUSED"; P, a click or any
// key resumes it. While paused no input reaches the game, and the press that resumes (with its
// release) never does either, so Escape resumes rather than leaves the menu.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/events/InputEvent.h"

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace engine {
class Application;
class Node;
} // namespace engine

namespace desktop {

class PauseOverlay {
public:
    // Above the house advertisement and the notices.
    static constexpr int kZOrder = 200000;
    static constexpr const char* kTitle = "PAUSED";
    static constexpr const char* kHint = "press P or click to resume";

    // app: whose background and foreground hooks pause and resume the game (not owned).
    explicit PauseOverlay(engine::Application* app);
    ~PauseOverlay();

    // Called when the window comes back, paused or not (the desktop host's page check).
    std::function<void()> onWindowBack;

    // Takes one frame's raw input and leaves in it only what the game should get; focus events
    // and the pause keys are handled here.
    void filter(std::vector<engine::InputEvent>& events);

    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // The dimming layer; on the running scene while paused.
    engine::Node* getOverlay() const { return overlay_.get(); }

private:
    // Keeps the overlay on the running scene (which a pause during a scene change may not be).
    void showOverlay();
    bool handlePaused(const engine::InputEvent& event);
    bool handleRunning(const engine::InputEvent& event);

    engine::Application* app_;
    engine::RefPtr<engine::Node> overlay_;
    bool paused_ = false;
    // Touches the game has seen go down and not up, with where they are now: a pause cancels
    // them, since their release will not reach the game.
    std::map<int, engine::Vec2> gameTouches_;
    // The rest of a press that paused or resumed: not the game's.
    std::set<int> swallowedTouches_;
    std::set<engine::KeyCode> swallowedKeys_;
    // Cancels made by a pause in the middle of filtering.
    std::vector<engine::InputEvent> pending_;
};

} // namespace desktop
