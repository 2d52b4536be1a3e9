/*
 * Connects a screen-sized node to touch and key input. Enabling an input registers a listener with
 * the event dispatcher at this node's scene graph priority, and its callbacks forward to the
 * virtual handlers at the end, which subclasses override. The layer holds one reference to each
 * listener it points to. A touch listener that is switched off is kept as a spare for the next
 * time, while a keyboard listener is dropped and made anew.
 */
#include "engine/scene/Layer.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"

namespace engine {

Layer* Layer::create() {
    auto* layer = new Layer();
    if (layer->init()) {
        return autoreleased(layer);
    }
    delete layer;
    return nullptr;
}

// The size is read once, here; a later change of the design size doesn't reach the layer through
// this code.
bool Layer::init() {
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

Layer::~Layer() {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // The callbacks capture this layer, so the listeners must leave the dispatcher before it is
    // gone.
    for (EventListener* listener : {touchListener_, keyboardListener_}) {
        if (listener) {
            dispatcher->removeEventListener(listener);
            listener->release();
        }
    }
    // Already removed from the dispatcher when it became the spare, so only the reference is left
    // to drop.
    if (spareTouchListener_) {
        spareTouchListener_->release();
    }
}

// Builds a listener for the current touchMode_. The layer's own reference is not taken here;
// setTouchEnabled() retains the result.
EventListener* Layer::makeTouchListener() {
    if (touchMode_ == TouchMode::ONE_BY_ONE) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallowTouches_);
        listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        return listener;
    }
    auto* listener = EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) {
        onTouchesBegan(t, e);
    };
    listener->onTouchesMoved = [this](const std::vector<Touch*>& t, Event* e) {
        onTouchesMoved(t, e);
    };
    listener->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) {
        onTouchesEnded(t, e);
    };
    listener->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event* e) {
        onTouchesCancelled(t, e);
    };
    return listener;
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) {
        return;
    }
    touchEnabled_ = enabled;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (touchListener_) {
        dispatcher->removeEventListener(touchListener_);
        // A spare can still be here if the active listener was newly made during a delivery. The
        // older one is released, and the active one moves over together with its reference, so the
        // count needs no change.
        if (spareTouchListener_) {
            spareTouchListener_->release();
        }
        spareTouchListener_ = touchListener_;
        touchListener_ = nullptr;
    }
    if (!enabled) {
        return;
    }
    // Inside a delivery a listener registered again could hear the event being delivered,
    // which a new one does not: then a new one.
    if (spareTouchListener_ && !spareTouchListener_->isRegistered() &&
        !dispatcher->isDelivering()) {
        touchListener_ = spareTouchListener_;
        spareTouchListener_ = nullptr;
        // setSwallowsTouches() reaches only the active listener, so the spare may carry an
        // outdated setting.
        if (auto* oneByOne = dynamic_cast<EventListenerTouchOneByOne*>(touchListener_)) {
            oneByOne->setSwallowTouches(swallowTouches_);
        }
    } else {
        touchListener_ = makeTouchListener();
        touchListener_->retain();
    }
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener_, this);
}

void Layer::setTouchMode(TouchMode mode) {
    if (touchMode_ == mode) {
        return;
    }
    touchMode_ = mode;
    // The order matters: switching off moves the active listener to the spare slot, the spare is
    // dropped, and switching on must then build one for the mode stored above. A layer with touch
    // off stays off and just loses its spare.
    const bool enabled = touchEnabled_;
    setTouchEnabled(false);
    // The kept listener is of the old mode.
    if (spareTouchListener_) {
        spareTouchListener_->release();
        spareTouchListener_ = nullptr;
    }
    setTouchEnabled(enabled);
}

void Layer::setSwallowsTouches(bool swallow) {
    swallowTouches_ = swallow;
    // The cast gives null when touch is off or the mode is all-at-once; the stored flag then waits
    // for the next one-by-one listener.
    if (auto* oneByOne = dynamic_cast<EventListenerTouchOneByOne*>(touchListener_)) {
        oneByOne->setSwallowTouches(swallow);
    }
}

void Layer::setKeyboardEnabled(bool enabled) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // The pointer itself is the on/off state, so a repeated call can't register a second listener.
    if (enabled == (keyboardListener_ != nullptr)) {
        return;
    }
    if (!enabled) {
        dispatcher->removeEventListener(keyboardListener_);
        keyboardListener_->release();
        keyboardListener_ = nullptr;
        return;
    }
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [this](KeyCode k, Event* e) { onKeyPressed(k, e); };
    listener->onKeyReleased = [this](KeyCode k, Event* e) { onKeyReleased(k, e); };
    // This reference belongs to keyboardListener_ and is given back on disabling or in the
    // destructor.
    listener->retain();
    keyboardListener_ = listener;
    dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
}

// Accepts every touch, wherever it lands; a subclass that wants only some of them must override
// this.
bool Layer::onTouchBegan(Touch*, Event*) {
    return true;
}
// The remaining handlers do nothing, so a subclass overrides just those it needs.
void Layer::onTouchMoved(Touch*, Event*) {}
void Layer::onTouchEnded(Touch*, Event*) {}
void Layer::onTouchCancelled(Touch*, Event*) {}
void Layer::onTouchesBegan(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesMoved(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesEnded(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesCancelled(const std::vector<Touch*>&, Event*) {}
void Layer::onKeyPressed(KeyCode, Event*) {}
void Layer::onKeyReleased(KeyCode, Event*) {}

} // namespace engine
