// A dialog the PC program lays over the running scene (the pause and the quit question): the
// screen dimmed, a board with a title, word buttons side by side and a line saying which keys
// answer. It is not an engine widget: the program's input filter hands it the raw events while it
// is up (the game below gets none), so it works while the director is paused. A button acts on a
// release over it after a press on it, as widgets do; the arrows, Tab, Enter and Space (and so a
// gamepad's d-pad and A) choose and press buttons, the chosen one ringed.
#pragma once

#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/events/InputEvent.h"

#include <string>
#include <vector>

namespace engine {
class Label;
class Node;
class Sprite;
} // namespace engine

namespace desktop {

class DialogPanel {
public:
    static constexpr const char* kBoard = "dialog_board.png";
    static constexpr const char* kFocusRing = "dialog_focus.png";
    static constexpr const char* kTitleFont = "vv_title.fnt";
    static constexpr const char* kHintFont = "desktop_host.fnt";
    // How dark the screen under the board goes (of 255).
    static constexpr int kDimOpacity = 170;

    struct Button {
        std::string id;              // what handle() answers when it is pressed
        std::string normal, pressed; // pictures
    };

    // title: the big line on the board; hint: the small line under the buttons (empty: none).
    DialogPanel(const std::string& title, const std::string& hint, std::vector<Button> buttons,
                size_t focused = 0);
    ~DialogPanel();
    DialogPanel(const DialogPanel&) = delete;
    DialogPanel& operator=(const DialogPanel&) = delete;

    // The whole dialog, the size of the screen; its parent's origin at the screen's.
    engine::Node* getNode() const { return node_.get(); }

    // One raw event: the id of the button it pressed, or empty. Keys other than the arrows, Tab,
    // Enter and Space are left to the owner.
    std::string handle(const engine::InputEvent& event);

    size_t getFocused() const { return focused_; }
    size_t buttonCount() const { return buttons_.size(); }
    const std::string& buttonId(size_t index) const { return buttons_[index].id; }
    // Where button index lies, in design points.
    engine::Rect buttonBox(size_t index) const;
    // The board's rectangle, design points.
    engine::Rect boardBox() const;
    // The button a touch went down on and has not left; -1 when none.
    int getPressedButton() const { return pressedButton_; }

private:
    struct Shown {
        std::string id;
        engine::Sprite* normal = nullptr;
        engine::Sprite* pressed = nullptr;
        engine::Rect box;
    };

    int buttonAt(const engine::Vec2& location) const;
    void showPressed(int index);
    void moveFocus(int step);

    engine::RefPtr<engine::Node> node_;
    engine::Sprite* board_ = nullptr;
    engine::Sprite* ring_ = nullptr;
    std::vector<Shown> buttons_;
    size_t focused_ = 0;
    int pressedButton_ = -1;
    int pressingTouch_ = -1;
};

} // namespace desktop
