/*
 * Keeps input from the menu while a yes/no panel is up. filter() passes each event to handle(),
 * which gives touches and keys to the panel and hands the answer to choose(). The dialog is open
 * exactly while panel_ is set; the swallowed sets outlive it, so a press made on the dialog still
 * has its release dropped after close().
 */
#include "desktop/QuitDialog.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace desktop {

using namespace engine;

QuitDialog::~QuitDialog() = default;

void QuitDialog::open() {
    Scene* running = Director::getInstance()->getRunningScene();
    if (panel_ || !running) {
        return;
    }
    // The last argument is the place of No in the button list, counted from 0: Yes is 0, No is 1.
    panel_ = std::make_unique<DialogPanel>(
        kQuestion, kHint,
        std::vector<DialogPanel::Button>{{kYes, "dialog_btn_yes.png", "dialog_btn_yes_pressed.png"},
                                         {kNo, "dialog_btn_no.png", "dialog_btn_no_pressed.png"}},
        1);
    running->addChild(panel_->getNode(), kZOrder);
    Log::write(LogLevel::INFO, "desktop", "asking before quitting");
}

void QuitDialog::close() {
    panel_.reset();
}

void QuitDialog::choose(const std::string& id) {
    if (id == kYes) {
        // Closed first, so onQuit finds isOpen() false.
        close();
        Log::write(LogLevel::INFO, "desktop", "quit confirmed");
        if (onQuit) {
            onQuit();
        } else {
            Director::getInstance()->end();
        }
    } else if (id == kNo) {
        close();
        Log::write(LogLevel::INFO, "desktop", "quit cancelled");
    }
}

void QuitDialog::filter(std::vector<InputEvent>& events) {
    // A scene change under the dialog (none expected: the menu gets no input) takes it away.
    if (panel_ && panel_->getNode()->getParent() != Director::getInstance()->getRunningScene()) {
        close();
    }
    std::vector<InputEvent> out;
    out.reserve(events.size());
    for (const InputEvent& event : events) {
        if (handle(event)) {
            out.push_back(event);
        }
    }
    events.swap(out);
}

bool QuitDialog::handle(const InputEvent& event) {
    switch (event.type) {
    case InputEvent::Type::TOUCH_DOWN:
        if (!panel_) {
            return true;
        }
        swallowedTouches_.insert(event.touchId);
        choose(panel_->handle(event));
        return false;
    case InputEvent::Type::TOUCH_MOVE:
    case InputEvent::Type::TOUCH_UP:
    case InputEvent::Type::TOUCH_CANCEL: {
        // Read before the erase below. If touch 2 goes down on the dialog and Escape then closes
        // it, the up of touch 2 finds no panel, but ours is true and the menu does not see it.
        const bool ours = swallowedTouches_.count(event.touchId) > 0;
        if (event.type != InputEvent::Type::TOUCH_MOVE) {
            swallowedTouches_.erase(event.touchId);
        }
        if (panel_) {
            choose(panel_->handle(event));
            return false;
        }
        return !ours;
    }
    case InputEvent::Type::KEY_DOWN:
        if (!panel_ || event.key == KeyCode::F11 || event.key == KeyCode::ALT) {
            return true;
        }
        swallowedKeys_.insert(event.key);
        if (event.key == KeyCode::BACK || event.key == KeyCode::BACKSPACE) {
            choose(kNo);
        } else {
            choose(panel_->handle(event));
        }
        return false;
    case InputEvent::Type::KEY_UP:
        if (swallowedKeys_.erase(event.key)) {
            return false;
        }
        // A key pressed before the dialog opened is not in the set; its release is still kept from
        // the menu while the panel is up.
        return !panel_;
    default:
        return true;
    }
}

} // namespace desktop
