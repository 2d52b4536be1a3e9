/*
 * Builds and retires a one-time overlay layer. createForFirstRun() checks the key setting and the
 * stored flag, then init() loads the board, fades it in and starts a timer. The timer, a touch and
 * a key press all lead to dismiss(), which fades the board out and then hides the layer.
 */
#include "run/ControlsHint.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Config.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/storage/StoredSettings.h"

using namespace engine;

namespace {
constexpr char kDismissKey[] = "ControlsHint::dismiss";
}

bool ControlsHint::playerHasKeys() {
    return Config::getInstance().getBool(kKeysSettingKey, false);
}

ControlsHint* ControlsHint::createForFirstRun() {
    StoredSettings* settings = StoredSettings::getInstance();
    if (!playerHasKeys() || settings->getBool(kShownKey, false))
        return nullptr;
    auto* hint = new ControlsHint();
    if (!hint->init()) {
        delete hint;
        return nullptr;
    }
    // Stored after init() has succeeded, so a layout that fails to load leaves the hint due for a
    // later run.
    settings->setBool(kShownKey, true);
    Log::write(LogLevel::DEBUG, "main", "controls hint shown");
    return autoreleased(hint);
}

bool ControlsHint::init() {
    if (!Layer::init())
        return false;
    board_ = LayoutLoader::createNode(kLayoutFile);
    if (!board_) {
        Log::write(LogLevel::ERROR, "main", "%s: couldnt load csb", kLayoutFile);
        return false;
    }
    addChild(board_);
    board_->setOpacity(0);
    board_->runAction(FadeIn::create(kFadeSeconds));
    scheduleOnce([this](float) { dismiss(); }, kSeconds, kDismissKey);
    // Every press is seen first and passed on.
    setTouchMode(TouchMode::ONE_BY_ONE);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    setKeyboardEnabled(true);
    return true;
}

bool ControlsHint::onTouchBegan(Touch*, Event*) {
    dismiss();
    return false;
}

void ControlsHint::onKeyPressed(KeyCode, Event*) {
    dismiss();
}

void ControlsHint::dismiss() {
    if (dismissed_)
        return;
    dismissed_ = true;
    // When a press comes first the timer is still pending, and its key lets it be cancelled here.
    unschedule(kDismissKey);
    setTouchEnabled(false);
    setKeyboardEnabled(false);
    // A press in the first 0.4 seconds finds the fade-in still running; it must not work against
    // the fade-out.
    board_->stopAllActions();
    board_->runAction(Sequence::create(
        {FadeTo::create(kFadeSeconds, 0), CallFunc::create([this] { setVisible(false); })}));
}
