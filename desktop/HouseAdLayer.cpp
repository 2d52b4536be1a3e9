/*
 * Shows a card over the game and reports its closing through a callback. The timeout set in
 * build() and a touch released in the close box both lead to close(), where a flag lets the first
 * one through. The touch listener is held from entering the scene until leaving it.
 */
#include "desktop/HouseAdLayer.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

namespace desktop {

using namespace engine;

// Returns nullptr when the base layer fails to start; that object is deleted directly because it
// was not yet autoreleased.
HouseAdLayer* HouseAdLayer::create(float seconds, std::function<void()> onClosed) {
    auto* layer = new HouseAdLayer();
    if (!layer->build(seconds, std::move(onClosed))) {
        delete layer;
        return nullptr;
    }
    return autoreleased(layer);
}

// Spans x 1370 to 1470 and y 780 to 880. The drawn button and the touch test both use it, so they
// cannot drift apart.
Rect HouseAdLayer::closeBox() {
    return {1370, 780, 100, 100};
}

bool HouseAdLayer::build(float seconds, std::function<void()> onClosed) {
    if (!Layer::init()) {
        return false;
    }
    onClosed_ = std::move(onClosed);
    const Size size = getContentSize();
    // Added first so that the dimming lies under the card and the text.
    addChild(LayerColor::create({0, 0, 0, 170}));
    LayerColor* card = LayerColor::create({255, 196, 64, 255}, 1020, 660);
    // Centres the card: a 1920 by 1080 layer puts its corner at 450, 210.
    card->setPosition((size.width - 1020) / 2, (size.height - 660) / 2);
    addChild(card);
    Sprite* picture = Sprite::create(kPicture);
    picture->setPosition(size.width / 2, size.height / 2 + 40);
    addChild(picture);
    Label* title = Label::createWithBMFont(kFont, "VANTU VIROR", TextHAlignment::CENTER);
    title->setPosition(size.width / 2, 330);
    addChild(title);
    Label* line =
        Label::createWithBMFont(kFont, "Ride every bus stop of the city!", TextHAlignment::CENTER);
    line->setPosition(size.width / 2, 270);
    addChild(line);
    Rect box = closeBox();
    LayerColor* closeButton =
        LayerColor::create({40, 40, 40, 255}, box.size.width, box.size.height);
    closeButton->setPosition(box.origin);
    addChild(closeButton);
    Label* cross = Label::createWithBMFont(kFont, "X", TextHAlignment::CENTER);
    cross->setPosition(box.getMidX(), box.getMidY());
    addChild(cross);
    scheduleOnce([this](float) { close(); }, seconds, "house-ad-timeout");
    return true;
}

void HouseAdLayer::onEnter() {
    Layer::onEnter();
    // Ahead of every scene listener: while the card is up the game below gets no touch.
    auto* blocker = EventListenerTouchOneByOne::create();
    blocker->setSwallowTouches(true);
    // Claiming the touch here, together with swallowing, keeps it from later listeners.
    blocker->onTouchBegan = [](Touch*, Event*) { return true; };
    blocker->onTouchEnded = [this](Touch* touch, Event*) {
        // Only the point of release counts; a touch may begin elsewhere.
        if (closeBox().containsPoint(touch->getLocation())) {
            close();
        }
    };
    // Our own reference, since the member is a plain pointer; onExit or the destructor gives it
    // back.
    blocker->retain();
    touchBlocker_ = blocker;
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(blocker,
                                                                                     -1000);
}

void HouseAdLayer::onExit() {
    if (touchBlocker_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(touchBlocker_);
        touchBlocker_->release();
        // Nulled so that the destructor does not release it a second time.
        touchBlocker_ = nullptr;
    }
    Layer::onExit();
}

// Covers a layer destroyed while its listener is still registered, which would otherwise call into
// a dead object.
HouseAdLayer::~HouseAdLayer() {
    if (touchBlocker_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(touchBlocker_);
        touchBlocker_->release();
    }
}

// Set before the callback, the flag stops a second call, even one made from inside the callback.
// The callback runs while the card is still in the scene.
void HouseAdLayer::close() {
    if (closed_) {
        return;
    }
    closed_ = true;
    retain(); // the callback or the removal may drop the last outside reference
    if (onClosed_) {
        onClosed_();
    }
    removeFromParent();
    // May delete the layer, so nothing may touch a member after it.
    release();
}

} // namespace desktop
