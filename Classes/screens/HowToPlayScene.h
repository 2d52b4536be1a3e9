// The how-to-play tutorial: "HOWTOPLAY.csb" demonstrating swipe up, swipe down and tap to jump
// in a 31 s cycle of timeline ranges that repeats for as long as the screen is shown, opening on
// its first demonstration. Where the player has keys (a PC) it shows them beside the gestures.
// Pushed by the main menu and the settings; its back button and the back key pop it.
#pragma once

#include "app/TabrelScene.h"
#include "engine/events/KeyCode.h"

#include <string>

namespace engine {
class ActionTimeline;
class Event;
class Node;
class Scene;
} // namespace engine

class HowToPlayScene : public TabrelScene {
public:
    static constexpr char kLayoutFile[] = "HOWTOPLAY.csb";
    // The tutorial plays at this fraction of the layout's own speed.
    static constexpr float kTimeSpeed = 0.4f;
    // The layout's key and gamepad pictures: beside each gesture's caption, and a panel with
    // the pause and power-up keys. Shown only where the player has keys.
    static constexpr const char* kKeysNodes[] = {"keys_up", "keys_down", "keys_jump", "keys_more"};

    // One step of the cycle: a timeline range, and the seconds until the next step.
    struct Step {
        const char* name;
        int startFrame;
        int endFrame;
        bool loop;
        float nextAfter;
    };
    static constexpr int kStepCount = 7;
    static const Step kSteps[kStepCount];

    // A scene holding a new HowToPlayScene; without it when init fails.
    static engine::Scene* createScene();
    // The root of "HOWTOPLAY.csb"; null and "couldnt load csb" when it cannot be loaded.
    static engine::Node* createGameScene();

    ~HowToPlayScene() override;
    bool init() override;

    // Back (6) and backspace (7) pop the tutorial; other keys nothing.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    // Acts on the release only.
    void buttonCallbackBack(engine::Ref* sender, TouchEventType type);

    // The steps of the cycle, in order; each plays its range and schedules the next. dt: the
    // seconds its timer waited.
    void transitionStart(float dt);
    void playUpTutorial(float dt);
    void transitionUpToDown(float dt);
    void playDownTutorial(float dt);
    void transitionDownToJump(float dt);
    void playJumpTutorial(float dt);
    void transitionEnd(float dt);

    // The step played last (index into kSteps), -1 before the first.
    int getCurrentStep() const { return currentStep_; }
    engine::ActionTimeline* getTutorialTimeline() const { return tutorialTimeline_; }
    // Null when the layout could not be loaded.
    engine::Node* getLayout() const { return layout_; }

protected:
    HowToPlayScene() = default;

private:
    void playStep(int index, float firedAfter);
    void close();

    engine::Node* layout_ = nullptr;
    engine::ActionTimeline* tutorialTimeline_ = nullptr; // run by layout_, which holds it
    int currentStep_ = -1;
    float pendingDelay_ = 0; // the delay the next step's timer was given
    // Set by the first close: a second back press in the same frame must not pop the screen
    // underneath as well.
    bool closing_ = false;
};
