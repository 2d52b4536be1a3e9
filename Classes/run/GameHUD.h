// The layer above the run layer in the run scene: the scene base's notification overlay and its
// host-message handlers, registered under "GameHUD". It draws nothing of its own.
#pragma once

#include "app/TabrelScene.h"

class GameHUD : public TabrelScene {
public:
    static constexpr char kSelectorGroup[] = "GameHUD";

    static GameHUD* create();
    ~GameHUD() override;

    bool init() override;

protected:
    GameHUD() = default;
};
