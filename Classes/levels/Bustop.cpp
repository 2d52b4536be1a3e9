/*
 * Takes a bus-stop pin from touch to game start. A press records the stop in the LevelManager,
 * then an action sequence on the pin calls onOpenGame, waits, and replaces the scene with the one
 * runSceneFactory makes. The bounce and the start sequence carry separate tags, so replacing the
 * bounce leaves a pending start running. The best score is stored under the pin's name, so the
 * name must be set before a score is read or written.
 */
#include "levels/Bustop.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/storage/StoredSettings.h"
#include "levels/LevelManager.h"

namespace {

constexpr char kPinPicture[] = "bus_stop_pin.png";
constexpr char kPinOffPicture[] = "bus_stop_pin2.png";

// Tags of the pin's own actions, so they can be found again.
constexpr int kBounceTag = 41001;
constexpr int kStartRunTag = 41002;

// The map's "LOADING...." stays up this long before the run replaces it.
constexpr float kLoadingSeconds = 1.5f;
constexpr float kFadeSeconds = 0.25f;

} // namespace

std::function<void(Bustop*)> Bustop::onOpenGame;
std::function<engine::Scene*()> Bustop::runSceneFactory;

Bustop::Bustop() = default;

Bustop::~Bustop() = default;

Bustop* Bustop::create() {
    auto* pin = new Bustop();
    if (!pin->init()) {
        delete pin;
        return nullptr;
    }
    return engine::autoreleased(pin);
}

bool Bustop::init() {
    if (!Button::init()) {
        return false;
    }
    loadTextureDisabled(kPinOffPicture);
    loadTextureNormal(kPinPicture);
    loadTexturePressed(kPinPicture);
    setEnabled(false);
    return true;
}

void Bustop::enable(bool on) {
    setEnabled(on);
    loadTextureNormal(on ? kPinPicture : kPinOffPicture);
}

// A disabled pin is left still, so enable(true) has to come first. One cycle takes 2 seconds: up
// to 1.5 and back to 1.0, twice.
void Bustop::animate() {
    if (!isEnabled()) {
        return;
    }
    playBounce(engine::RepeatForever::create(engine::Sequence::create({
        engine::ScaleTo::create(0.5f, 1.5f),
        engine::ScaleTo::create(0.5f, 1.0f),
        engine::ScaleTo::create(0.5f, 1.5f),
        engine::ScaleTo::create(0.5f, 1.0f),
    })));
}

void Bustop::playBounce(engine::Action* action) {
    // The map asks the saved stop to bounce after the manager already did: two bounces on one
    // pin would fight over its scale.
    stopAllActionsByTag(kBounceTag);
    // The next playBounce() finds the running bounce by this tag; an untagged action would keep
    // running beside the new one.
    action->setTag(kBounceTag);
    runAction(action);
}

int Bustop::getScore() const {
    return engine::StoredSettings::getInstance()->getInt(getName(), 0);
}

// With 300 stored, 250 or 300 changes nothing and 301 replaces it. A stop with no entry reads as
// 0, so a score of 0 is not written.
void Bustop::setScore(int s) {
    if (getScore() < s) {
        engine::StoredSettings::getInstance()->setInt(getName(), s);
    }
}

void Bustop::onPressStateChangedToPressed() {
    LevelManager* catalogue = LevelManager::getInstance();
    catalogue->setCurrentBusstopCount(getTag());
    catalogue->setShowBustopBoard(false);

    // A finger sliding off and back on presses again; the run is started once.
    if (getActionByTag(kStartRunTag) == nullptr) {
        auto* startRun = engine::Sequence::create({
            engine::CallFunc::create([this] {
                if (onOpenGame) {
                    onOpenGame(this);
                }
            }),
            engine::DelayTime::create(kLoadingSeconds),
            engine::CallFunc::create([] {
                // With no factory, or one that returns null, the map stays up. The sequence then
                // ends, so a later press can try again.
                engine::Scene* run = runSceneFactory ? runSceneFactory() : nullptr;
                if (run == nullptr) {
                    engine::Log::write(engine::LogLevel::ERROR, "main",
                                       "bus-stop pin: no run scene to start (set "
                                       "Bustop::runSceneFactory)");
                    return;
                }
                engine::Director::getInstance()->replaceScene(
                    engine::TransitionFade::create(kFadeSeconds, run));
            }),
        });
        // The check above looks for this tag, which is found until the sequence ends.
        startRun->setTag(kStartRunTag);
        runAction(startRun);
    }

    engine::Log::write(engine::LogLevel::DEBUG, "main", "BUSTOP PRESSED %s", getName().c_str());
}
