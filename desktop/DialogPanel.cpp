/*
 * Builds a dialog once, as a tree of sprites and labels under one node, and then turns raw events
 * into button ids. The constructor measures the pictures, places them and stores for each button
 * its two sprites and its hit box. Each event then goes through handle(): touches are matched
 * against the boxes by buttonAt() and shown by showPressed(), keys move the ring through
 * moveFocus(). Two states run side by side: focused_, which the keys act on, and the pair
 * pressingTouch_ and pressedButton_, which is set on a press and cleared together on its release
 * or cancel.
 */
#include "desktop/DialogPanel.h"

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

namespace desktop {

using namespace engine;

namespace {

// From the board's middle: the title above, the buttons below it, the hint at the bottom.
constexpr float kTitleRise = 150;
constexpr float kButtonsDrop = 50;
constexpr float kHintDrop = 215;
// Free space between the boxes of neighbouring buttons.
constexpr float kButtonGap = 70;
// Board width the title must leave free, both sides together.
constexpr float kTitleMargin = 120;

bool isTouch(InputEvent::Type type) {
    return type == InputEvent::Type::TOUCH_DOWN || type == InputEvent::Type::TOUCH_MOVE ||
           type == InputEvent::Type::TOUCH_UP || type == InputEvent::Type::TOUCH_CANCEL;
}

} // namespace

DialogPanel::DialogPanel(const std::string& title, const std::string& hint,
                         std::vector<Button> buttons, size_t focused) {
    const Size screen = Director::getInstance()->getVisibleSize();
    const Vec2 middle(screen.width / 2, screen.height / 2);
    node_ = Node::create();
    node_->setContentSize(screen);
    // The labels sit beside the dimming layer, not in it: opacity cascades to children.
    node_->addChild(LayerColor::create({0, 0, 0, kDimOpacity}, screen.width, screen.height));
    board_ = Sprite::create(kBoard);
    board_->setPosition(middle);
    node_->addChild(board_);
    const float boardWidth = board_->getContentSize().width;

    Label* titleLabel = Label::createWithBMFont(kTitleFont, title, TextHAlignment::CENTER);
    titleLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    titleLabel->setPosition(middle.x, middle.y + kTitleRise);
    const float titleWidth = titleLabel->getContentSize().width;
    // A title too wide for the board is shrunk to fit: on a board 800 wide it may take 680, so a
    // title of 1000 is scaled by 0.68. The first test keeps a board narrower than the margin from
    // giving a zero or negative scale.
    if (boardWidth > kTitleMargin && titleWidth > boardWidth - kTitleMargin) {
        titleLabel->setScale((boardWidth - kTitleMargin) / titleWidth);
    }
    node_->addChild(titleLabel);

    // Without buttons ring_ stays null; moveFocus() returns before using it in that case.
    if (!buttons.empty()) {
        ring_ = Sprite::create(kFocusRing);
        node_->addChild(ring_);
    }
    // Side by side, centred; each button's box is its picture's.
    std::vector<Sprite*> normals;
    // The row's left edge depends on its whole width, so the normal pictures are created and
    // measured first and placed in a second pass.
    float rowWidth = 0;
    for (const Button& button : buttons) {
        Sprite* normal = Sprite::create(button.normal);
        normals.push_back(normal);
        rowWidth += normal->getContentSize().width;
    }
    // With no buttons size() - 1 would wrap round to a huge number, hence the test. Two buttons
    // 200 wide make a row of 470, starting 235 left of the middle, with centres 135 either side of
    // it.
    rowWidth += kButtonGap * static_cast<float>(buttons.empty() ? 0 : buttons.size() - 1);
    float left = middle.x - rowWidth / 2;
    for (size_t i = 0; i < buttons.size(); ++i) {
        Shown shown;
        shown.id = buttons[i].id;
        shown.normal = normals[i];
        shown.pressed = Sprite::create(buttons[i].pressed);
        const Size size = shown.normal->getContentSize();
        const Vec2 centre(left + size.width / 2, middle.y - kButtonsDrop);
        // The box is compared with event locations as they come, without conversion, so it is
        // right only while the node lies at the screen's origin.
        shown.box =
            Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
        for (Sprite* sprite : {shown.normal, shown.pressed}) {
            sprite->setPosition(centre);
            node_->addChild(sprite);
        }
        shown.pressed->setVisible(false);
        buttons_.push_back(shown);
        left += size.width + kButtonGap;
    }

    if (!hint.empty()) {
        Label* hintLabel = Label::createWithBMFont(kHintFont, hint, TextHAlignment::CENTER);
        hintLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
        hintLabel->setPosition(middle.x, middle.y - kHintDrop);
        node_->addChild(hintLabel);
    }
    // A start index past the end falls back to the last button: 5 with two buttons becomes 1.
    focused_ = buttons_.empty() ? 0 : std::min(focused, buttons_.size() - 1);
    // A step of 0 keeps the focus and only puts the ring in place.
    moveFocus(0);
}

// A dialog that was never added, or was already taken out, has no parent and needs no removal.
DialogPanel::~DialogPanel() {
    if (node_ && node_->getParent()) {
        node_->removeFromParent();
    }
}

// Throws std::out_of_range for an index without a button.
Rect DialogPanel::buttonBox(size_t index) const {
    return buttons_.at(index).box;
}

Rect DialogPanel::boardBox() const {
    return board_->getBoundingBox();
}

int DialogPanel::buttonAt(const Vec2& location) const {
    for (size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i].box.containsPoint(location)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Shows exactly one of each button's two pictures; -1 matches no button and so releases them all.
void DialogPanel::showPressed(int index) {
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const bool pressed = static_cast<int>(i) == index;
        buttons_[i].pressed->setVisible(pressed);
        buttons_[i].normal->setVisible(!pressed);
    }
}

void DialogPanel::moveFocus(int step) {
    if (buttons_.empty()) {
        return;
    }
    const int count = static_cast<int>(buttons_.size());
    // Adding count keeps the sum from going negative on a step back: from 0 of 3, (0 - 1 + 3) % 3
    // is 2, the last button. This holds for steps down to -count.
    focused_ = static_cast<size_t>((static_cast<int>(focused_) + step + count) % count);
    ring_->setPosition(buttons_[focused_].normal->getPosition());
}

std::string DialogPanel::handle(const InputEvent& event) {
    if (isTouch(event.type)) {
        const int over = buttonAt(event.location);
        switch (event.type) {
        case InputEvent::Type::TOUCH_DOWN:
            // Only one touch can press at a time, and a touch that starts off the buttons is not
            // followed, so sliding onto a button later does nothing. The focus goes along, leaving
            // the ring on the button last pressed.
            if (pressingTouch_ < 0 && over >= 0) {
                pressingTouch_ = event.touchId;
                pressedButton_ = over;
                focused_ = static_cast<size_t>(over);
                moveFocus(0);
            }
            break;
        case InputEvent::Type::TOUCH_MOVE:
            // Sliding off changes only the picture; pressedButton_ is kept, so sliding back shows
            // the press again and a release there still counts.
            if (event.touchId == pressingTouch_) {
                // Pressed only while over the button it went down on.
                showPressed(over == pressedButton_ ? pressedButton_ : -1);
                return {};
            }
            break;
        case InputEvent::Type::TOUCH_UP:
        case InputEvent::Type::TOUCH_CANCEL:
            if (event.touchId == pressingTouch_) {
                // Kept in a local because the press is cleared before the release is judged; the
                // next touch can then start a new press whatever the outcome. A cancel clears it
                // too, but gives no id.
                const int pressed = pressedButton_;
                pressingTouch_ = pressedButton_ = -1;
                showPressed(-1);
                if (event.type == InputEvent::Type::TOUCH_UP && over == pressed && pressed >= 0) {
                    return buttons_[static_cast<size_t>(pressed)].id;
                }
            }
            return {};
        default:
            break;
        }
        showPressed(pressedButton_);
        return {};
    }
    // Also protects the lookup by focused_ below, which is 0 even when there are no buttons.
    if (event.type != InputEvent::Type::KEY_DOWN || buttons_.empty()) {
        return {};
    }
    switch (event.key) {
    case KeyCode::LEFT_ARROW:
    case KeyCode::UP_ARROW:
        moveFocus(-1);
        return {};
    case KeyCode::RIGHT_ARROW:
    case KeyCode::DOWN_ARROW:
    case KeyCode::TAB:
        moveFocus(1);
        return {};
    case KeyCode::ENTER:
    case KeyCode::SPACE:
        // Keys answer on the way down, without waiting for a release.
        return buttons_[focused_].id;
    default:
        return {};
    }
}

} // namespace desktop
