/*
 * Stands between the raw input and the game and holds the pause state. filter() sends each event
 * of a frame to handlePaused() or handleRunning(), depending on paused_, and passes on what they
 * keep. pause() and leaveRun() can also be called between frames; the events they make wait in
 * pending_ until filter() puts them out. The swallowed sets remember presses used up here, so
 * their releases are dropped even after the state has changed.
 */
#include "desktop/PauseOverlay.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "run/GamePlay.h"

namespace desktop {

using namespace engine;

namespace {

bool isPauseKey(KeyCode key) {
    return key == KeyCode::P || key == KeyCode::PAUSE;
}

bool isBackKey(KeyCode key) {
    return key == KeyCode::BACK || key == KeyCode::BACKSPACE;
}

bool isTouch(InputEvent::Type type) {
    return type == InputEvent::Type::TOUCH_DOWN || type == InputEvent::Type::TOUCH_MOVE ||
           type == InputEvent::Type::TOUCH_UP || type == InputEvent::Type::TOUCH_CANCEL;
}

InputEvent keyEvent(InputEvent::Type type, KeyCode key) {
    InputEvent event;
    event.type = type;
    event.key = key;
    return event;
}

} // namespace

// Looks at direct children only, so a GamePlay nested deeper does not count. A null scene gives
// false, and a pause then gets the plain panel.
bool PauseOverlay::isRunScene(const Scene* scene) {
    if (!scene) {
        return false;
    }
    for (Node* child : scene->getChildren()) {
        if (dynamic_cast<GamePlay*>(child)) {
            return true;
        }
    }
    return false;
}

PauseOverlay::PauseOverlay(Application* app) : app_(app) {}

PauseOverlay::~PauseOverlay() = default;

void PauseOverlay::pause() {
    if (paused_) {
        return;
    }
    paused_ = true;
    // A touch put down at (100, 200) and moved to (140, 200) is cancelled at (140, 200), the last
    // location handleRunning() stored.
    for (const auto& [id, location] : gameTouches_) {
        InputEvent cancel;
        cancel.type = InputEvent::Type::TOUCH_CANCEL;
        cancel.touchId = id;
        cancel.location = location;
        pending_.push_back(cancel);
    }
    gameTouches_.clear();
    // Decided once for each pause: handlePaused() goes by this flag until the next pause(), even
    // if the running scene changes.
    runDialog_ = isRunScene(Director::getInstance()->getRunningScene());
    if (runDialog_) {
        panel_ = std::make_unique<DialogPanel>(
            kTitle, kRunHint,
            std::vector<DialogPanel::Button>{
                {kResume, "dialog_btn_resume.png", "dialog_btn_resume_pressed.png"},
                {kLeaveRun, "dialog_btn_leave.png", "dialog_btn_leave_pressed.png"}});
    } else {
        // No buttons are needed: handlePaused() resumes on a press itself and does not ask this
        // panel.
        panel_ = std::make_unique<DialogPanel>(kTitle, kHint, std::vector<DialogPanel::Button>{});
    }
    if (app_) {
        app_->applicationDidEnterBackground();
    }
    AudioEngine::getInstance()->pauseAll();
    showOverlay();
    Log::write(LogLevel::INFO, "desktop", "paused");
}

// Undoes pause() in reverse order: sound first, then the foreground hook. The swallowed sets are
// left alone, because the release of the press that resumed is still to come.
void PauseOverlay::resume() {
    if (!paused_) {
        return;
    }
    paused_ = false;
    panel_.reset();
    AudioEngine::getInstance()->resumeAll();
    if (app_) {
        app_->applicationWillEnterForeground();
    }
    Log::write(LogLevel::INFO, "desktop", "resumed");
}

void PauseOverlay::leaveRun() {
    resume();
    Director* director = Director::getInstance();
    // With 2 scenes on the stack, or no callback set, the run gets a back press and release; with
    // 1 scene and a callback, the callback runs instead. filter() copies pending_ straight to its
    // output, so this BACK does not pass through handleRunning(), which would open the pause
    // again.
    if (director->getSceneStackSize() > 1 || !onLeaveLastScene) {
        // The back key, as the run hears it from the phone.
        pending_.push_back(keyEvent(InputEvent::Type::KEY_DOWN, KeyCode::BACK));
        pending_.push_back(keyEvent(InputEvent::Type::KEY_UP, KeyCode::BACK));
    } else {
        onLeaveLastScene();
    }
    Log::write(LogLevel::INFO, "desktop", "left the run");
}

void PauseOverlay::showOverlay() {
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running || !panel_) {
        return;
    }
    Node* overlay = panel_->getNode();
    // filter() comes here every paused frame. If scene A has given way to scene B, the overlay is
    // taken off A before it is added to B; on the same scene nothing is done.
    if (overlay->getParent() != running) {
        if (overlay->getParent()) {
            overlay->removeFromParent();
        }
        running->addChild(overlay, kZOrder);
    }
}

void PauseOverlay::filter(std::vector<InputEvent>& events) {
    // What a pause or a leave made between frames (the HUD's button) comes first.
    std::vector<InputEvent> out;
    // The swap also empties pending_, so the insert in the loop does not add the same events
    // twice.
    out.swap(pending_);
    out.reserve(out.size() + events.size());
    for (const InputEvent& event : events) {
        // paused_ is read anew for each event. With touch 3 down, P down and touch 3 up in one
        // frame, the down is kept, P pauses and is replaced by a cancel for 3, and the up is
        // dropped by handlePaused(). The game gets down, cancel.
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
    if (runDialog_ && event.type != InputEvent::Type::QUIT &&
        event.type != InputEvent::Type::ENTER_FOREGROUND) {
        handleRunDialog(event);
        return false;
    }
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
        // Noted before resuming, so handleRunning() drops the moves and the release that follow.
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
        swallowedTouches_.erase(event.touchId);
        return false;
    case InputEvent::Type::KEY_UP:
        swallowedKeys_.erase(event.key);
        return false;
    default:
        return false;
    }
}

void PauseOverlay::handleRunDialog(const InputEvent& event) {
    switch (event.type) {
    case InputEvent::Type::TOUCH_DOWN:
        swallowedTouches_.insert(event.touchId);
        break;
    case InputEvent::Type::TOUCH_UP:
    case InputEvent::Type::TOUCH_CANCEL:
        swallowedTouches_.erase(event.touchId);
        break;
    case InputEvent::Type::KEY_UP:
        swallowedKeys_.erase(event.key);
        return;
    case InputEvent::Type::KEY_DOWN:
        if (event.key == KeyCode::NONE || event.key == KeyCode::F11 || event.key == KeyCode::ALT) {
            return;
        }
        // Held keys repeat their press; the first one is the one whose release is kept back.
        swallowedKeys_.insert(event.key);
        if (isPauseKey(event.key) || isBackKey(event.key)) {
            resume();
            return;
        }
        break;
    default:
        return;
    }
    const std::string chosen = panel_->handle(event);
    if (chosen == kResume) {
        resume();
    } else if (chosen == kLeaveRun) {
        leaveRun();
    }
}

bool PauseOverlay::handleRunning(const InputEvent& event) {
    // Checked before the switch, or a move of the touch that resumed would enter gameTouches_ and
    // reach the game. The id is forgotten at its release, since a later touch may carry the same
    // number.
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
        // In a run, Escape (and backspace, which the game takes for it) asks before leaving.
        if (isPauseKey(event.key) ||
            (isBackKey(event.key) && isRunScene(Director::getInstance()->getRunningScene()))) {
            swallowedKeys_.insert(event.key);
            pause();
            return false;
        }
        return true;
    case InputEvent::Type::KEY_UP:
        if (swallowedKeys_.erase(event.key)) {
            return false;
        }
        return true;
    case InputEvent::Type::TOUCH_DOWN:
    case InputEvent::Type::TOUCH_MOVE:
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
