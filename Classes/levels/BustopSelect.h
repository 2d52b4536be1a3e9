// The bus-stop map of one district: its map picture with a pin per stop, the stops already
// reached pressable. A press shows "LOADING...." and starts the run from that stop; the back key
// opens the level select over the map.
#pragma once

#include "app/TabrelScene.h"
#include "engine/events/KeyCode.h"
#include "levels/Level.h"

#include <functional>

namespace engine {
class Event;
class Scene;
} // namespace engine

class BustopManager;
class LevelManager;

// The pins of the open map (the manager's single instance once a map was made).
extern BustopManager* bsManager;

class BustopSelect : public TabrelScene {
public:
    // The back key's fade, seconds.
    static constexpr float kBackFadeSeconds = 0.3f;

    // Makes the level select the back key pushes (tests put their own).
    static std::function<engine::Scene*()> levelSelectFactory;
    // When set, the map also has the other screens' round back button (top left), which does
    // what the back key does (a program played with a mouse sets it).
    static bool showBackButton;

    // A scene holding a new map of the district; without it when init fails.
    static engine::Scene* createScene(LEVEL level);

    ~BustopSelect() override;

    using TabrelScene::init;
    // Selects the district, shows its picture and places its pins; pins 0 to the saved stop
    // enabled, the saved stop bouncing.
    virtual bool init(LEVEL level);
    // The map closes: the manager forgets the positions (the pins stay for the run).
    void onExit() override;
    // Nothing moves on the map by itself.
    void update(float dt) override;
    // Back (6) and backspace (7) push the level select with a 0.3 s fade.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    // The pressed pin's "LOADING...." toast, which stays until the run replaces the map.
    void openGame();
    // What the back key and the back button do: the level select over the map.
    void goBack();

    // The back button; null unless showBackButton was set when the map was made.
    engine::Node* getBackButton() const { return backButton_; }

    // The district's picture (empty, after a log line, when the file is missing).
    engine::Node* getMapPicture() const { return mapPicture_; }

protected:
    BustopSelect() = default;

private:
    LevelManager* catalogue_ = nullptr;
    engine::Node* mapPicture_ = nullptr;
    engine::Node* backButton_ = nullptr;
};
