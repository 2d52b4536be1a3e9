/*
 * Builds the run's overlay layer; a failed init() deletes it and create() returns null.
 */
#include "run/GameHUD.h"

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
