/*
 * Builds the settings screen from a layout file, adds a pair of sound buttons and a hidden credits
 * panel above it, and connects the buttons to callbacks. Pieces that fail to load stay null, and
 * the methods using them check for that, so init still succeeds with a reduced screen. The sound
 * choice lives in the stored settings rather than in a member, and whether the credits are open is
 * read from the panel's visibility. The back button and the back keys both end in leave, but the
 * keys close open credits first.
 */
#include "screens/SettingScene.h"

#include "app/TabrelScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Button.h"
#include "screens/HowToPlayScene.h"
#include "screens/MainScene.h"

#include <string>

using engine::ui::Button;

// Held as replaceable functions so the target scene can be swapped; an emptied one is treated like
// a factory that returns null.
std::function<engine::Scene*()> SettingScene::mainMenuSceneFactory = [] {
    return MainScene::createScene();
};
std::function<engine::Scene*()> SettingScene::howToPlaySceneFactory = [] {
    return HowToPlayScene::createScene();
};

namespace {

// The credits panel must be above the layout, as both are children of this layer and the panel
// covers the settings while open.
constexpr int kLayoutZ = 1;
constexpr int kCreditsZ = 10;

} // namespace

engine::Scene* SettingScene::createScene() {
    return TabrelScene::sceneWith(new SettingScene());
}

engine::Node* SettingScene::createGameScene() {
    engine::Node* root = engine::LayoutLoader::createNode(kLayoutFile);
    if (!root) {
        engine::Log::write(engine::LogLevel::ERROR, "main", "%s", "couldnt load csb");
    }
    return root;
}

SettingScene::~SettingScene() = default;

bool SettingScene::init() {
    if (!Layer::init()) {
        return false;
    }
    // Enabled before the layout is loaded, so the back keys can still leave the screen when
    // loading fails.
    setKeyboardEnabled(true);

    layout_ = createGameScene();
    // Without a layout the screen stays empty but valid: the sound buttons and the credits panel
    // remain null.
    if (!layout_) {
        return true;
    }
    addChild(layout_, kLayoutZ);

    if (Button* back = TabrelScene::findLayoutChild<Button>(layout_, "backbtn", kLayoutFile)) {
        back->addTouchEventListener(
            [this](engine::Ref* sender, TouchEventType type) { buttonCallbackBack(sender, type); });
    }
    if (Button* tutorial =
            TabrelScene::findLayoutChild<Button>(layout_, "titlepagehowtoplaybtn", kLayoutFile)) {
        tutorial->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) {
            buttonCallbackHowToPlay(sender, type);
        });
    }
    if (engine::Node* checkbox =
            TabrelScene::findLayoutChild<engine::Node>(layout_, "sound_checkbox", kLayoutFile)) {
        checkbox->setVisible(false);
    }
    // The layout only marks the place; the two buttons made here stand on it.
    engine::Vec2 soundPlace;
    if (engine::Node* placeholder =
            TabrelScene::findLayoutChild<engine::Node>(layout_, "soundbtn", kLayoutFile)) {
        placeholder->setVisible(false);
        // The placeholder's position is relative to its own parent, which need not be the layout
        // root, so it goes through world space and back into layout_ space below. With an unscaled
        // parent at (100, 50) in the layout and the placeholder at (20, 10) in it, the buttons
        // land at (120, 60).
        soundPlace = placeholder->getParent()->convertToWorldSpace(placeholder->getPosition());
    }

    soundCheck_ = Button::create("soundon.png");
    soundUncheck_ = Button::create("soundoff.png");
    // Both buttons share one handler, which decides from the stored value and not from the sender.
    for (Button* sound : {soundCheck_, soundUncheck_}) {
        sound->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) {
            buttonCallbackSound(sender, type);
        });
        sound->setPosition(layout_->convertToNodeSpace(soundPlace));
    }
    // A missing "sound" shows as on, as the launch takes it.
    bool soundOn = engine::StoredSettings::getInstance()->getBool(kSoundKey, true);
    // Exactly one of the pair is visible: with sound on, soundCheck_ is hidden and soundUncheck_
    // takes the touch that turns it off.
    soundCheck_->setVisible(!soundOn);
    soundUncheck_->setVisible(soundOn);
    layout_->addChild(soundCheck_);
    layout_->addChild(soundUncheck_);

    if (Button* credits =
            TabrelScene::findLayoutChild<Button>(layout_, "credits_btn", kLayoutFile)) {
        credits->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) {
            buttonCallbackCredits(sender, type);
        });
    }
    creditsLayer_ = engine::LayoutLoader::createNode(kCreditsFile);
    // The settings work without the panel: openCredits then does nothing and isCreditsOpen stays
    // false, so the back keys leave directly.
    if (!creditsLayer_) {
        engine::Log::write(engine::LogLevel::ERROR, "main", "%s", "couldnt load csb");
        return true;
    }
    creditsTimeline_ = engine::LayoutLoader::createTimeline(kCreditsFile);
    if (creditsTimeline_) {
        // The timeline is attached to the panel once here; openCredits and closeCredits later only
        // restart and pause it.
        creditsLayer_->runAction(creditsTimeline_.get());
    }
    if (Button* creditsBack =
            TabrelScene::findLayoutChild<Button>(creditsLayer_, "credits_backbtn", kCreditsFile)) {
        creditsBack->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) {
            buttonCallbackCreditsBack(sender, type);
        });
    }
    // The panel has no widget of its own under its text: without this, a touch on it would reach
    // the settings' buttons beneath.
    auto* cover = engine::EventListenerTouchOneByOne::create();
    cover->setSwallowTouches(true);
    // Claims touches only while the panel shows; claiming them when it is hidden would block the
    // settings' buttons.
    cover->onTouchBegan = [this](engine::Touch*, engine::Event*) { return isCreditsOpen(); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        cover, creditsLayer_);
    creditsLayer_->setVisible(false);
    addChild(creditsLayer_, kCreditsZ);
    return true;
}

void SettingScene::leave() {
    // Calling an empty std::function would throw, so it is checked first and ends in the same
    // logged return as a null scene.
    engine::Scene* menu = mainMenuSceneFactory ? mainMenuSceneFactory() : nullptr;
    if (!menu) {
        engine::Log::write(engine::LogLevel::ERROR, "main", "%s",
                           "SettingScene: no main menu scene to open");
        return;
    }
    engine::Director::getInstance()->pushScene(
        engine::TransitionFade::create(kMenuFadeSeconds, menu));
}

void SettingScene::openCredits() {
    if (!creditsLayer_) {
        return;
    }
    creditsLayer_->setVisible(true);
    if (creditsTimeline_) {
        // Starts from frame 0 on each opening, so reopened credits begin again instead of resuming
        // where closeCredits paused them.
        creditsTimeline_->gotoFrameAndPlay(0, creditsTimeline_->getDuration(), true);
    }
}

void SettingScene::closeCredits() {
    if (!creditsLayer_) {
        return;
    }
    creditsLayer_->setVisible(false);
    if (creditsTimeline_) {
        creditsTimeline_->pause();
    }
}

bool SettingScene::isCreditsOpen() const {
    // Visibility is the only record of the open state, so the cover listener and the back keys
    // cannot disagree with what is shown.
    return creditsLayer_ && creditsLayer_->isVisible();
}

void SettingScene::buttonCallbackBack(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::ENDED) {
        leave();
    }
}

void SettingScene::buttonCallbackHowToPlay(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    engine::Scene* tutorial = howToPlaySceneFactory ? howToPlaySceneFactory() : nullptr;
    if (!tutorial) {
        engine::Log::write(engine::LogLevel::ERROR, "main", "%s",
                           "SettingScene: no tutorial scene to open");
        return;
    }
    engine::Director::getInstance()->pushScene(tutorial);
}

void SettingScene::buttonCallbackSound(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    engine::StoredSettings* settings = engine::StoredSettings::getInstance();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // Unlike init (and the launch), the switch takes a missing "sound" as off: on a store
    // without the key, the first touch turns sound on whichever button shows.
    bool soundOn = settings->getBool(kSoundKey, false);
    // soundOn is the state before this touch. A stored true therefore sets both volumes to 0,
    // shows soundCheck_, hides soundUncheck_ and stores false; the next touch reads that false and
    // restores 0.7 and 0.5.
    if (!soundOn) {
        audio->setEffectsVolume(kEffectsVolume);
        audio->setBackgroundMusicVolume(kMusicVolume);
    } else {
        audio->setEffectsVolume(0);
        audio->setBackgroundMusicVolume(0);
    }
    // Both are null when init stopped at a missing layout. The visibility is the reverse of init's
    // because soundOn here holds the old value, not the new one.
    if (soundCheck_ && soundUncheck_) {
        soundCheck_->setVisible(soundOn);
        soundUncheck_->setVisible(!soundOn);
    }
    settings->setBool(kSoundKey, !soundOn);
}

void SettingScene::buttonCallbackCredits(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::ENDED) {
        openCredits();
    }
}

void SettingScene::buttonCallbackCreditsBack(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::ENDED) {
        closeCredits();
    }
}

void SettingScene::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key != engine::KeyCode::BACK && key != engine::KeyCode::BACKSPACE) {
        return;
    }
    // Credits are tested first so that one key release closes only the panel; a second one leaves
    // the screen.
    if (isCreditsOpen()) {
        closeCredits();
    } else {
        leave();
    }
}
