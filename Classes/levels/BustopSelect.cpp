/*
 * Shows a district's bus-stop map and leads on to a run or back to the level select. init()
 * selects the district, draws its picture, hooks up the pins' callbacks, then has the shared
 * BustopManager rebuild and place the pins. A pressed pin reaches this scene through
 * Bustop::onOpenGame for the loading toast and gets the run from Bustop::runSceneFactory. The back
 * key, backspace and the optional back button all end in goBack().
 */
#include "levels/BustopSelect.h"

#include "app/Util.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"
#include "levels/Bustop.h"
#include "levels/BustopManager.h"
#include "levels/Districts.h"
#include "levels/LevelManager.h"
#include "run/GamePlay.h"
#include "screens/LevelScene.h"

// Set by init() and used again in onExit(). It points at the shared instance, which this scene
// does not own.
BustopManager* bsManager = nullptr;

namespace {

constexpr char kGroup[] = "BustopSelect";
constexpr char kLoadingText[] = "LOADING....";
constexpr int kPictureZ = 1;
// Above the pins (z 2), in the corner where the level select and the settings have theirs.
constexpr int kBackButtonZ = 3;
constexpr char kBackButtonName[] = "backbutton";
constexpr char kBackPicture[] = "menu_back.png";
constexpr char kBackPressedPicture[] = "menu_back_pressed.png";
// Smaller than theirs and further in the corner: the maps' pins and names come close to it.
constexpr float kBackButtonX = 80, kBackButtonY = 1005, kBackButtonScale = 0.7f;

} // namespace

bool BustopSelect::showBackButton = false;

std::function<engine::Scene*()> BustopSelect::levelSelectFactory = [] {
    return LevelScene::createScene();
};

engine::Scene* BustopSelect::createScene(LEVEL level) {
    return sceneWith(new BustopSelect(), level);
}

BustopSelect::~BustopSelect() = default;

bool BustopSelect::init(LEVEL level) {
    setKeyboardEnabled(true);
    if (!TabrelScene::init(kGroup)) {
        return false;
    }

    catalogue_ = LevelManager::getInstance();
    // Has to come before the manager is used: initBustops() reads the stops and the saved progress
    // of the district selected here.
    catalogue_->setLevel(level);
    const LEVEL selected = catalogue_->getCurrentLevel();
    engine::Log::write(engine::LogLevel::DEBUG, "main", "BUSTOP LEVEL:: %d", selected);

    const engine::Size screen = Util::screenSize();
    auto* picture = engine::Sprite::create(kDistrictTable[selected].mapPicture);
    // Without a picture the map still opens and its pins are still placed.
    if (picture) {
        picture->setPosition(engine::Vec2(screen.width / 2, screen.height / 2));
        addChild(picture, kPictureZ);
        mapPicture_ = picture;
    }

    // A press asks its map for the toast, then starts the run: both through the pin's seams.
    Bustop::onOpenGame = [](Bustop* pin) {
        // The map is looked up from the pin's parent at press time, so this static callback holds
        // no pointer to a scene that may be gone.
        if (auto* map = dynamic_cast<BustopSelect*>(pin->getParent())) {
            map->openGame();
        }
    };
    // A factory set earlier is kept; GamePlay is the default.
    if (!Bustop::runSceneFactory) {
        Bustop::runSceneFactory = [] { return GamePlay::createScene(); };
    }

    bsManager = BustopManager::getInstance();
    // Again: the instance may hold the pins of the district an earlier map showed.
    bsManager->initBustops();
    bsManager->placeBustops(this);

    const int saved = catalogue_->getSavedBustop();
    for (int i = 0; i <= saved; ++i) {
        // Pins carry their stop number as their tag. The cast passes over a child of another type,
        // and a saved number past the last stop finds no pin.
        if (auto* pin = dynamic_cast<Bustop*>(getChildByTag(i))) {
            pin->enable(true);
        }
    }
    if (auto* pin = dynamic_cast<Bustop*>(getChildByTag(saved))) {
        pin->animate();
    }
    if (showBackButton) {
        auto* back = engine::ui::Button::create(kBackPicture, kBackPressedPicture);
        back->setName(kBackButtonName);
        back->setPosition(engine::Vec2(kBackButtonX, kBackButtonY));
        back->setScale(kBackButtonScale);
        back->addTouchEventListener([this](engine::Ref*, TouchEventType type) {
            if (type == TouchEventType::ENDED) {
                goBack();
            }
        });
        addChild(back, kBackButtonZ);
        backButton_ = back;
    }
    return true;
}

void BustopSelect::onExit() {
    TabrelScene::onExit();
    if (bsManager) {
        bsManager->onExit();
    }
}

void BustopSelect::update(float) {}

void BustopSelect::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key == engine::KeyCode::BACK || key == engine::KeyCode::BACKSPACE) {
        goBack();
    }
}

void BustopSelect::goBack() {
    // The level select is pushed, so this map stays beneath it on the scene stack. If no scene can
    // be made, the map simply stays up.
    engine::Scene* levels = levelSelectFactory ? levelSelectFactory() : nullptr;
    if (!levels) {
        engine::Log::write(engine::LogLevel::ERROR, "main",
                           "BustopSelect: no level select to open (set "
                           "BustopSelect::levelSelectFactory)");
        return;
    }
    engine::Director::getInstance()->pushScene(
        engine::TransitionFade::create(kBackFadeSeconds, levels));
}

void BustopSelect::openGame() {
    showNotification2(kLoadingText);
}
