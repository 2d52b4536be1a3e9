/*
 * Creates the HUD layer through TabrelScene::init with its selector group, and defines the static
 * switches, off until set.
 */
#include "run/GameHUD.h"

bool GameHUD::showSegmentProgress = false;
std::function<void()> GameHUD::pauseHandler;

GameHUD* GameHUD::create() {
    auto* hud = new GameHUD();
    if (!hud->init()) {
        delete hud;
        return nullptr;
    }
    return engine::autoreleased(hud);
}

GameHUD::~GameHUD() = default;

bool GameHUD::init() {
    return TabrelScene::init(kSelectorGroup);
}
