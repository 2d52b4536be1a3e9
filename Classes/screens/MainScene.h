// The main menu: "MainScene.csb" with its opening animation (on the first menu of the process)
// and loop, the theme music, and the buttons to the level select, the tutorial, the store and
// the settings, and to leave the game.
// It stays at the bottom of the scene stack while the screens it opens are pushed over it.
#pragma once

#include "app/TabrelScene.h"
#include "engine/base/RefPtr.h"
#include "engine/events/KeyCode.h"
#include "engine/layout/ActionTimeline.h"

#include <functional>

namespace engine {
class Event;
class Node;
class Scene;
} // namespace engine

class MainScene : public TabrelScene {
public:
    static constexpr char kLayoutFile[] = "MainScene.csb";
    static constexpr char kMusic[] = "theme.aac";
    // The opening plays frames 0 to 340 once, then 235 to 340 loop.
    static constexpr int kLoopStartFrame = 235;
    static constexpr int kLoopEndFrame = 340;
    // After entering, seconds until the profile client is started if nothing started it.
    static constexpr float kProfileClientDelay = 2.0f;
    // When set, the exit button and the back key call it instead of ending the program (a
    // program that asks first).
    static std::function<void()> quitHandler;

    // A scene holding a new MainScene; without it when init fails.
    static engine::Scene* createScene();
    // The root of "MainScene.csb"; null and "couldnt load csb" when it cannot be loaded.
    static engine::Node* createGameScene();

    ~MainScene() override;
    // Each entry (a pop back to the menu too): asks the host for its user agent, and 2 s later
    // starts the profile client once per process.
    void onEnterTransitionDidFinish() override;
    bool init() override;
    // Back (6) and backspace (7) end the program at once (or call quitHandler); other keys do
    // nothing.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    // Null when the layout could not be loaded.
    engine::Node* getLayout() const { return layout_; }
    engine::ActionTimeline* getTimeline() const { return timeline_.get(); }
    // Whether a menu of this process has played the opening (later menus start on its loop).
    static bool hasPlayedOpening() { return openingPlayed_; }
    static void resetOpeningForTests() { openingPlayed_ = false; }

protected:
    MainScene() = default;

private:
    // Makes the layout's button call action on release; nothing when the layout lacks it.
    void connectButton(const char* name, void (*action)());
    void startProfileClient(float dt);

    engine::Node* layout_ = nullptr;
    engine::RefPtr<engine::ActionTimeline> timeline_;
    static bool openingPlayed_;
};
