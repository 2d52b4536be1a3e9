// The layer above the run layer in the run scene: the scene base's notification overlay and its
// host-message handlers, registered under "GameHUD". It draws nothing of its own.
// It also holds the switches of the run HUD's extras, which the program turns on where they fit
// (the phone's HUD is the score and the power-ups only).
#pragma once

#include "app/TabrelScene.h"

#include <functional>

class GameHUD : public TabrelScene {
public:
    static constexpr char kSelectorGroup[] = "GameHUD";

    // The bar at the top of the run filling with the segment's time, with the next stop's name.
    static bool showSegmentProgress;
    // When set, the run HUD has a pause button that calls it on release.
    static std::function<void()> pauseHandler;

    static GameHUD* create();
    ~GameHUD() override;

    bool init() override;

protected:
    GameHUD() = default;
};
