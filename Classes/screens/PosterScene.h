// The second screen: the game's poster over the whole screen for 3 s, then a fade to the main
// menu; a press once it is shown goes at once. It derives from the scene base for the
// notification overlay every screen carries.
#pragma once

#include "app/TabrelScene.h"
#include "engine/events/KeyCode.h"

namespace engine {
class Event;
class Scene;
class Touch;
} // namespace engine

class PosterScene : public TabrelScene {
public:
    static constexpr float kSeconds = 3.0f;
    static constexpr float kFadeSeconds = 0.5f;

    // A scene holding a new PosterScene; without it when init fails.
    static engine::Scene* createScene();

    ~PosterScene() override;
    bool init() override;
    void onEnterTransitionDidFinish() override;
    // Once the fade in has ended, a touch or a key (the back keys aside) goes to the menu.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onKeyPressed(engine::KeyCode key, engine::Event* event) override;

    // Replaces the running scene with the main menu through a 0.5 s fade, once; nothing when no
    // menu scene can be made.
    void goToMenu(float dt);
    // Whether a press would skip the poster now.
    bool isSkippable() const { return skippable_ && !handedOver_; }

protected:
    PosterScene() = default;

private:
    bool skippable_ = false;
    bool handedOver_ = false;
};
