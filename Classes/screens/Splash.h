// The first screen: the game's logo drawn frame by frame over a white background, with its
// sound. It loads the logo sheet, which no later screen uses (it leaves the caches when the
// splash does), and after 3 s fades to the poster, before the logo's animation has quite
// finished. A press hands over at once.
#pragma once

#include "engine/events/KeyCode.h"
#include "engine/scene/Layer.h"

namespace engine {
class Event;
class Scene;
class Sprite;
class Touch;
} // namespace engine

class Splash : public engine::Layer {
public:
    static constexpr char kLogoSheet[] = "logo.plist";
    static constexpr int kLogoFrames = 49; // "logo/0000" .. "logo/0048"
    static constexpr float kFrameDelay = 1.0f / 12.0f;
    static constexpr float kSeconds = 3.0f; // until the hand-over
    static constexpr float kFadeSeconds = 0.5f;

    // A scene holding a new Splash; without it when init fails.
    static engine::Scene* createScene();

    ~Splash() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // A touch or a key (the back keys aside) skips to the poster, once the splash is on screen
    // with its sound started: presses made while the game was still loading do not count.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onKeyPressed(engine::KeyCode key, engine::Event* event) override;

    // Replaces the running scene with the poster through a 0.5 s fade, once.
    void GoToPosterScene(float dt);
    // Whether a press would skip the splash now.
    bool isSkippable() const { return skippable_ && !handedOver_; }

    // The animated logo; null before init.
    engine::Sprite* getLogo() const { return logo_; }

protected:
    Splash() = default;

private:
    engine::Sprite* logo_ = nullptr;
    bool logoSoundStarted_ = false;
    bool skippable_ = false;
    bool handedOver_ = false;
};
