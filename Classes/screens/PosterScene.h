// The second screen: the game's poster over the whole screen for 3 s, then a fade to the main
// menu. It derives from the scene base for the notification overlay every screen carries.
#pragma once

#include "app/TabrelScene.h"

namespace engine {
class Scene;
}

class PosterScene : public TabrelScene {
public:
    static constexpr float kSeconds = 3.0f;
    static constexpr float kFadeSeconds = 0.5f;

    // A scene holding a new PosterScene; without it when init fails.
    static engine::Scene* createScene();

    ~PosterScene() override;
    bool init() override;

    // Replaces the running scene with the main menu through a 0.5 s fade; nothing when no menu
    // scene can be made.
    void goToMenu(float dt);

protected:
    PosterScene() = default;
};
