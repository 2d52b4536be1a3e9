// The controls hint of a new player's first run, where the player has keys (a PC): a board over
// the sky with the keys for the lanes, the jump, the power-ups and the pause ("ControlsHint.csb"),
// shown for the run's first seconds and gone at the first key or touch. It shows once per player:
// the stored flag "controls_hint_shown" is set as it appears. The run layer adds it; the
// how-to-play screen asks playerHasKeys() too.
#pragma once

#include "engine/events/KeyCode.h"
#include "engine/scene/Layer.h"

namespace engine {
class Event;
class Node;
class Touch;
} // namespace engine

class ControlsHint : public engine::Layer {
public:
    static constexpr char kLayoutFile[] = "ControlsHint.csb";
    // Setting: the player has keys (and perhaps a gamepad) beside touches. False unless the
    // program says otherwise: the desktop host sets it, the phone keeps its gestures alone.
    static constexpr char kKeysSettingKey[] = "controls.keys";
    // Stored setting: the hint has been shown to this player.
    static constexpr char kShownKey[] = "controls_hint_shown";
    // Seconds on screen unless a press comes first, and of the fades in and out.
    static constexpr float kSeconds = 6.0f;
    static constexpr float kFadeSeconds = 0.4f;
    // Above the road, the rider and the HUD.
    static constexpr int kZOrder = 10000;

    static bool playerHasKeys();
    // The hint for a player with keys who has never seen it, its flag stored; null otherwise and
    // when its layout cannot be loaded (then the flag stays as it was).
    static ControlsHint* createForFirstRun();

    bool init() override;
    // A press dismisses the hint and goes on to whatever else listens: the hint claims nothing.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onKeyPressed(engine::KeyCode key, engine::Event* event) override;

    // Fades the hint out, hidden for the rest of the run; a second call does nothing.
    void dismiss();
    bool isDismissed() const { return dismissed_; }
    // The loaded layout.
    engine::Node* getBoard() const { return board_; }

protected:
    ControlsHint() = default;

private:
    engine::Node* board_ = nullptr;
    bool dismissed_ = false;
};
