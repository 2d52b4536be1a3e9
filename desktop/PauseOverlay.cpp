/*
 * Sits between the raw input and the game: filter() hands each event to handlePaused() or
 * handleRunning(), whichever fits the state at that moment, and keeps those they return true for.
 * Either handler may switch the state through pause() or resume(), so one frame's list can be
 * split between the two. gameTouches_ remembers what the game must be told to drop, and the
 * swallowed sets remember presses whose release it must not see. pause() leaves its cancels in
 * pending_, which filter() drains into the output.
 */
#include "desktop/PauseOverlay.h"

#include "desktop/HouseAdLayer.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace desktop {

using namespace engine;

namespace {

constexpr const char* kTitleFont = "vv_title.fnt";

bool isPauseKey(KeyCode key) {
    return key == KeyCode::P || key == KeyCode::PAUSE;
}

bool isTouch(InputEvent::Type type) {
    return type == InputEvent::Type::TOUCH_DOWN || type == InputEvent::Type::TOUCH_MOVE ||
           type == InputEvent::Type::TOUCH_UP || type == InputEvent::Type::TOUCH_CANCEL;
}

// The labels sit beside the dimming layer, not in it: opacity cascades to children.
Node* makeOverlay() {
    Size size = Director::getInstance()->getVisibleSize();
    Node* overlay = Node::create();
    overlay->setContentSize(size);
    overlay->addChild(LayerColor::create({0, 0, 0, 160}, size.width, size.height));
    Label* title =
        Label::createWithBMFont(kTitleFont, PauseOverlay::kTitle, TextHAlignment::CENTER);
    title->setAnchorPoint(Vec2(0.5f, 0.5f));
    title->setPosition(size.width / 2, size.height / 2 + 60);
    overlay->addChild(title);
    Label* hint =
        Label::createWithBMFont(HouseAdLayer::kFont, PauseOverlay::kHint, TextHAlignment::CENTER);
    hint->setAnchorPoint(Vec2(0.5f, 0.5f));
    hint->setPosition(size.width / 2, size.height / 2 - 60);
    overlay->addChild(hint);
    return overlay;
}

} // namespace

PauseOverlay::PauseOverlay(Application* app) : app_(app) {}

PauseOverlay::~PauseOverlay() {
    // The overlay may still be a scene's child here, and would stay on screen after this object is
    // gone.
    if (overlay_ && overlay_->getParent()) {
        overlay_->removeFromParent();
    }
}

// A second call while paused does nothing, so the delegate's background hook is not run twice.
// After a call from outside filter(), the cancels wait in pending_ until filter() next handles an
// event.
void PauseOverlay::pause() {
    if (paused_) {
        return;
    }
    paused_ = true;
    for (const auto& [id, location] : gameTouches_) {
        InputEvent cancel;
        cancel.type = InputEvent::Type::TOUCH_CANCEL;
        cancel.touchId = id;
        cancel.location = location;
        pending_.push_back(cancel);
    }
    gameTouches_.clear();
    if (app_) {
        app_->applicationDidEnterBackground();
    }
    AudioEngine::getInstance()->pauseAll();
    showOverlay();
    Log::write(LogLevel::INFO, "desktop", "paused");
}

// Undoes pause() in reverse: the overlay, then the audio, then the delegate.
void PauseOverlay::resume() {
    if (!paused_) {
        return;
    }
    paused_ = false;
    if (overlay_ && overlay_->getParent()) {
        overlay_->removeFromParent();
    }
    AudioEngine::getInstance()->resumeAll();
    if (app_) {
        app_->applicationWillEnterForeground();
    }
    Log::write(LogLevel::INFO, "desktop", "resumed");
}

void PauseOverlay::showOverlay() {
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running) {
        return;
    }
    // Built once and reused; overlay_ holds it while it has no parent.
    if (!overlay_) {
        overlay_ = makeOverlay();
    }
    // Also true after a scene change during the pause: the node must leave the old scene before it
    // joins the new one.
    if (overlay_->getParent() != running) {
        if (overlay_->getParent()) {
            overlay_->removeFromParent();
        }
        running->addChild(overlay_.get(), kZOrder);
    }
}

void PauseOverlay::filter(std::vector<InputEvent>& events) {
    std::vector<InputEvent> out;
    out.reserve(events.size());
    for (const InputEvent& event : events) {
        bool keep = paused_ ? handlePaused(event) : handleRunning(event);
        // A pause just made cancels the game's touches before anything after it.
        out.insert(out.end(), pending_.begin(), pending_.end());
        pending_.clear();
        if (keep) {
            out.push_back(event);
        }
    }
    events.swap(out);
    if (paused_) {
        showOverlay();
    }
}

bool PauseOverlay::handlePaused(const InputEvent& event) {
    switch (event.type) {
    case InputEvent::Type::QUIT:
        return true;
    case InputEvent::Type::ENTER_FOREGROUND:
        // Back in front, still paused: the player resumes when ready.
        if (onWindowBack) {
            onWindowBack();
        }
        return false;
    case InputEvent::Type::TOUCH_DOWN:
        // Recorded before resume(), so that handleRunning() drops the rest of this press.
        swallowedTouches_.insert(event.touchId);
        resume();
        return false;
    case InputEvent::Type::KEY_DOWN:
        // The fullscreen toggle's keys leave the game paused.
        if (event.key != KeyCode::NONE && event.key != KeyCode::F11 && event.key != KeyCode::ALT) {
            swallowedKeys_.insert(event.key);
            resume();
        }
        return false;
    case InputEvent::Type::TOUCH_UP:
    case InputEvent::Type::TOUCH_CANCEL:
        // The press is over, so its id leaves the set; otherwise a later touch with the same id
        // would be dropped whole.
        swallowedTouches_.erase(event.touchId);
        return false;
    case InputEvent::Type::KEY_UP:
        swallowedKeys_.erase(event.key);
        return false;
    default:
        return false;
    }
}

bool PauseOverlay::handleRunning(const InputEvent& event) {
    // Moves of the resuming touch are dropped and its id stays; the release is dropped too but
    // frees the id.
    if (isTouch(event.type) && swallowedTouches_.count(event.touchId)) {
        if (event.type == InputEvent::Type::TOUCH_UP ||
            event.type == InputEvent::Type::TOUCH_CANCEL) {
            swallowedTouches_.erase(event.touchId);
        }
        return false;
    }
    switch (event.type) {
    case InputEvent::Type::ENTER_BACKGROUND:
        pause();
        return false;
    case InputEvent::Type::ENTER_FOREGROUND:
        if (onWindowBack) {
            onWindowBack();
        }
        return false;
    case InputEvent::Type::KEY_DOWN:
        if (isPauseKey(event.key)) {
            // P twice: this press is swallowed and pauses, handlePaused() erases its release, the
            // next press is swallowed there and resumes, and the KEY_UP case below erases that
            // release.
            swallowedKeys_.insert(event.key);
            pause();
            return false;
        }
        return true;
    case InputEvent::Type::KEY_UP:
        // erase() returns 1 only for a key whose press was swallowed; other releases go to the
        // game.
        if (swallowedKeys_.erase(event.key)) {
            return false;
        }
        return true;
    case InputEvent::Type::TOUCH_DOWN:
    case InputEvent::Type::TOUCH_MOVE:
        // Refreshed on each move, so that a cancel carries the touch's latest position.
        gameTouches_[event.touchId] = event.location;
        return true;
    case InputEvent::Type::TOUCH_UP:
    case InputEvent::Type::TOUCH_CANCEL:
        gameTouches_.erase(event.touchId);
        return true;
    default:
        return true;
    }
}

} // namespace desktop
