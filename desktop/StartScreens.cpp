#include "desktop/StartScreens.h"

#include "engine/assets/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"
#include "levels/Bustop.h"
#include "levels/BustopManager.h"
#include "levels/BustopSelect.h"
#include "levels/LevelManager.h"
#include "run/GamePlay.h"
#include "screens/LevelScene.h"
#include "screens/MainScene.h"
#include "screens/Splash.h"

namespace desktop {

namespace {

// As the map's back key fades to the level select.
constexpr float kLeaveFadeSeconds = 0.3f;

} // namespace

std::string describeStartPoint(const StartPoint& start) {
    switch (start.kind) {
    case StartPoint::Kind::SPLASH:
        return "splash";
    case StartPoint::Kind::MENU:
        return "menu";
    case StartPoint::Kind::LEVELS:
        return "levels";
    case StartPoint::Kind::MAP:
        return "map:" + std::to_string(start.district);
    case StartPoint::Kind::RUN:
        return "run:" + std::to_string(start.district) + ":" + std::to_string(start.stop);
    }
    return "?";
}

namespace {

// What pressing pin S on district D's map does, without the map: the district selected, its
// pins built, stop S current with no board shown yet, and the run scene.
engine::Scene* makeRunScene(const StartPoint& start, std::string& error) {
    const int districts = static_cast<int>(LevelManager::levelNames.size());
    if (start.district < 0 || start.district >= districts) {
        error = "--start " + describeStartPoint(start) + ": no district " +
                std::to_string(start.district) + " (0-" + std::to_string(districts - 1) + ")";
        return nullptr;
    }
    LevelManager* levels = LevelManager::getInstance();
    levels->setLevel(static_cast<LEVEL>(start.district));
    const int stops = levels->getNoOfBusStops();
    if (start.stop < 0 || start.stop >= stops) {
        error = "--start " + describeStartPoint(start) + ": " +
                LevelManager::levelNames[static_cast<size_t>(start.district)] + " has stops 0-" +
                std::to_string(stops - 1);
        return nullptr;
    }
    // The launch's asset order, which the application delegate will set for every start.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (files->getSearchResolutionsOrder().empty())
        files->setSearchResolutionsOrder({"scene3", "scene4", "sounds"});
    BustopManager::getInstance()->initBustops();
    levels->setCurrentBusstopCount(start.stop);
    levels->setShowBustopBoard(false);
    // Pins pressed later (a map opened from the results) start runs the same way.
    if (!Bustop::runSceneFactory)
        Bustop::runSceneFactory = [] { return GamePlay::createScene(); };
    return GamePlay::createScene();
}

// District D's bus-stop map, as its card on the level select opens it.
engine::Scene* makeMapScene(const StartPoint& start, std::string& error) {
    const int districts = static_cast<int>(LevelManager::levelNames.size());
    if (start.district < 0 || start.district >= districts) {
        error = "--start " + describeStartPoint(start) + ": no district " +
                std::to_string(start.district) + " (0-" + std::to_string(districts - 1) + ")";
        return nullptr;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (files->getSearchResolutionsOrder().empty())
        files->setSearchResolutionsOrder({"scene3", "scene4", "sounds"});
    return BustopSelect::createScene(static_cast<LEVEL>(start.district));
}

} // namespace

void leaveRunWithNothingBeneath() {
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(kLeaveFadeSeconds, LevelScene::createScene()));
}

engine::Scene* makeStartScene(const StartPoint& start, bool /*startGiven*/, std::string& error) {
    if (start.kind == StartPoint::Kind::SPLASH) {
        return Splash::createScene();
    }
    switch (start.kind) {
    case StartPoint::Kind::MENU:
        return MainScene::createScene();
    case StartPoint::Kind::LEVELS:
        return LevelScene::createScene();
    case StartPoint::Kind::MAP:
        return makeMapScene(start, error);
    case StartPoint::Kind::RUN:
        return makeRunScene(start, error);
    case StartPoint::Kind::SPLASH:
        break;
    }
    error = "--start " + describeStartPoint(start) + ": no such screen";
    return nullptr;
}

} // namespace desktop
