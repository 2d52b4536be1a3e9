/*
 * Follows one touch at a time from press to release and turns it into highlight changes and
 * callbacks. The listener's handlers pass each phase to the listener* methods, which drop any
 * touch other than activeTouch_ and hand the rest to the overridable onTouch* methods or, once an
 * ancestor has taken the touch over, to that ancestor in interceptor_. Whether a press counts is
 * asked of isTouchableAt again at each move and at the release, so a widget hidden or disabled
 * meanwhile ends in a cancel. Pictures are drawn through sprites that are fitted to the widget
 * just before each visit.
 */
#include "engine/ui/Widget.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace engine::ui {

Widget::Widget() {
    anchor_ = Vec2::kAnchorMiddle;
}

Widget::~Widget() {
    // The handlers capture this as a bare pointer, so the listener must leave the dispatcher
    // before the widget is gone.
    if (listener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    }
}

Widget* Widget::create() {
    auto* widget = new Widget();
    if (widget->init()) {
        return autoreleased(widget);
    }
    delete widget;
    return nullptr;
}

bool Widget::init() {
    return Node::init();
}

void Widget::addTouchEventListener(TouchCallback callback) {
    touchCallback_ = std::move(callback);
}

void Widget::addClickEventListener(ClickCallback callback) {
    clickCallback_ = std::move(callback);
}

// --- state ------------------------------------------------------------------------------------

void Widget::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    if (!enabled) {
        // Cleared directly, not through setHighlighted, so that one change calls one hook, the
        // disabled one. A touch in progress stays active and reports CANCELED if it is released
        // while the widget is still disabled.
        highlighted_ = false;
    }
    pressStateChanged();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) {
        return;
    }
    highlighted_ = highlighted;
    pressStateChanged();
}

void Widget::pressStateChanged() {
    // Disabled outranks pressed: a highlight set on a disabled widget calls the disabled hook
    // again.
    if (!enabled_) {
        onPressStateChangedToDisabled();
    } else if (highlighted_) {
        onPressStateChangedToPressed();
    } else {
        onPressStateChangedToNormal();
    }
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) {
        return;
    }
    touchEnabled_ = enabled;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!enabled) {
        abandonTouch();
        if (listener_) {
            dispatcher->removeEventListener(listener_.get());
            listener_.reset();
        }
        return;
    }
    // The widget owns the listener and the listener owns the handlers, so a RefPtr captured in
    // them would be a cycle that keeps the widget alive for good. The hold is therefore taken
    // inside each call.
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(swallowTouches_);
    // Each handler holds the widget: a callback may remove it from the tree or destroy it.
    listener_->onTouchBegan = [this](Touch* touch, Event*) {
        RefPtr<Widget> hold(this);
        return listenerBegan(touch);
    };
    listener_->onTouchMoved = [this](Touch* touch, Event*) {
        RefPtr<Widget> hold(this);
        listenerMoved(touch);
    };
    listener_->onTouchEnded = [this](Touch* touch, Event*) {
        RefPtr<Widget> hold(this);
        listenerEnded(touch);
    };
    listener_->onTouchCancelled = [this](Touch* touch, Event*) {
        RefPtr<Widget> hold(this);
        listenerCancelled(touch);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (listener_) {
        listener_->setSwallowTouches(swallow);
    }
}

void Widget::onExit() {
    // The rest of a touch never reaches a node outside the running scene.
    abandonTouch();
    Node::onExit();
}

void Widget::abandonTouch() {
    if (interceptor_) {
        // Moved out first, so that a handler leading back here finds no interceptor and is not
        // told twice. activeTouch_ is reset only afterwards because the handler still receives it.
        RefPtr<Widget> interceptor = std::move(interceptor_);
        interceptor->onInterceptedTouchCancelled(activeTouch_.get());
    }
    activeTouch_.reset();
    setHighlighted(false);
}

// --- hit testing ------------------------------------------------------------------------------

bool Widget::hitTest(const Vec2& worldPoint) const {
    if (contentSize_.width <= 0 || contentSize_.height <= 0) {
        return false;
    }
    AffineTransform toWorld = getNodeToWorldTransform();
    // A zero determinant means the transform is collapsed and has no inverse.
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0) {
        return false;
    }
    // Testing in local space takes care of scale and rotation. A 100 by 50 widget centred at (200,
    // 100) with scale 2 maps (290, 100) to (95, 25), a hit.
    Vec2 local = toWorld.inverse().apply(worldPoint);
    return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(local);
}

bool Widget::isTouchableAt(const Vec2& worldPoint) const {
    if (!touchEnabled_ || !enabled_ || !visible_) {
        return false;
    }
    // The walk goes up to the root, since one hidden node or disabled widget anywhere above is
    // enough to refuse the touch.
    for (const Node* node = parent_; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
        if (const auto* widget = dynamic_cast<const Widget*>(node)) {
            if (!widget->enabled_) {
                return false;
            }
            if (widget->confinesDescendantTouches() && !widget->hitTest(worldPoint)) {
                return false;
            }
        }
    }
    return hitTest(worldPoint);
}

// --- the touch --------------------------------------------------------------------------------

bool Widget::listenerBegan(Touch* touch) {
    // A second finger is refused while the first is still tracked.
    if (activeTouch_ || !isTouchableAt(touch->getLocation())) {
        return false;
    }
    // Set before the callbacks run, so that one of them turning touch off has a touch to abandon;
    // the later phases then no longer match and are ignored.
    activeTouch_ = touch;
    touchBeganPosition_ = touch->getLocation();
    touchMovePosition_ = touchBeganPosition_;
    onTouchBegan(touch);
    return true;
}

void Widget::listenerMoved(Touch* touch) {
    if (touch != activeTouch_.get()) {
        return;
    }
    if (interceptor_) {
        // Held by a local reference, because the handler may lead to interceptor_ being cleared
        // while it runs.
        RefPtr<Widget> interceptor = interceptor_;
        interceptor->onInterceptedTouchMoved(touch);
        return;
    }
    touchMovePosition_ = touch->getLocation();
    for (Node* node = parent_; node; node = node->getParent()) {
        auto* widget = dynamic_cast<Widget*>(node);
        if (widget && widget->interceptTouch(this, touch)) {
            // Stored before CANCELED is reported: if that callback turns touch off, abandonTouch
            // can still tell the ancestor that its drag is over.
            interceptor_ = widget;
            setHighlighted(false);
            reportTouch(TouchEventType::CANCELED);
            return;
        }
    }
    onTouchMoved(touch);
}

void Widget::listenerEnded(Touch* touch) {
    if (touch != activeTouch_.get()) {
        return;
    }
    if (interceptor_) {
        RefPtr<Widget> interceptor = std::move(interceptor_);
        // The state is cleared before the handler runs, so anything it does to this widget finds
        // no touch in progress.
        activeTouch_.reset();
        interceptor->onInterceptedTouchEnded(touch);
        return;
    }
    touchEndPosition_ = touch->getLocation();
    activeTouch_.reset();
    onTouchEnded(touch);
}

void Widget::listenerCancelled(Touch* touch) {
    if (touch != activeTouch_.get()) {
        return;
    }
    // The claimer already reported CANCELED when the touch was taken over, so only the ancestor
    // hears of this one.
    if (interceptor_) {
        RefPtr<Widget> interceptor = std::move(interceptor_);
        activeTouch_.reset();
        interceptor->onInterceptedTouchCancelled(touch);
        return;
    }
    touchEndPosition_ = touch->getLocation();
    activeTouch_.reset();
    onTouchCancelled(touch);
}

void Widget::onTouchBegan(Touch*) {
    setHighlighted(true);
    reportTouch(TouchEventType::BEGAN);
}

void Widget::onTouchMoved(Touch* touch) {
    // The highlight goes when the finger slides off and returns when it slides back.
    setHighlighted(isTouchableAt(touch->getLocation()));
    reportTouch(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch) {
    // Released over the widget counts as a press; anywhere else (or once the widget cannot be
    // touched any more) as a cancel.
    bool inside = isTouchableAt(touch->getLocation());
    // The position was tested before this call because a pressed-state hook may move or rescale
    // the widget and change the answer.
    setHighlighted(false);
    reportTouch(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::onTouchCancelled(Touch*) {
    setHighlighted(false);
    reportTouch(TouchEventType::CANCELED);
}

bool Widget::interceptTouch(Widget*, Touch*) {
    return false;
}

void Widget::onInterceptedTouchMoved(Touch*) {}

void Widget::onInterceptedTouchEnded(Touch*) {}

void Widget::onInterceptedTouchCancelled(Touch*) {}

void Widget::reportTouch(TouchEventType type) {
    // Copies: a callback may replace itself or the other.
    if (touchCallback_) {
        TouchCallback callback = touchCallback_;
        callback(this, type);
    }
    // Read after the touch callback has run, so a click callback it replaced or removed takes
    // effect for this same release.
    if (type == TouchEventType::ENDED && clickCallback_) {
        ClickCallback callback = clickCallback_;
        callback(this);
    }
}

// --- pictures ---------------------------------------------------------------------------------

bool Widget::loadPicture(Sprite* sprite, const std::string& name, TextureResType type) {
    if (!name.empty()) {
        if (type == TextureResType::PLIST) {
            if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
                sprite->setSpriteFrame(frame);
                return true;
            }
        } else if (Texture2D* texture =
                       Director::getInstance()->getTextureCache()->addImage(name)) {
            sprite->setTexture(texture);
            return true;
        }
    }
    // An empty name and a failed lookup both end here, so the sprite does not keep its previous
    // picture.
    sprite->setTexture(nullptr);
    return false;
}

void Widget::drawPicture(Sprite* picture, const Color3B& tint, float zoom, RenderQueue& queue,
                         const AffineTransform& world, float globalZ) {
    const Size& size = picture->getContentSize();
    // Also keeps the divisions below from dividing by zero.
    if (size.width <= 0 || size.height <= 0 || contentSize_.width <= 0 ||
        contentSize_.height <= 0) {
        return;
    }
    // The sprite is no child: its transform and colour are brought up to date here, touching
    // it only when something changed.
    Vec2 middle(contentSize_.width / 2, contentSize_.height / 2);
    if (picture->getPosition() != middle) {
        picture->setPosition(middle);
    }
    // Each axis is stretched on its own, without keeping proportions: a 64 by 32 picture in a 128
    // by 128 widget at zoom 1.5 gets scales 3 and 6.
    float scaleX = contentSize_.width / size.width * zoom;
    float scaleY = contentSize_.height / size.height * zoom;
    if (picture->getScaleX() != scaleX || picture->getScaleY() != scaleY) {
        picture->setScale(scaleX, scaleY);
    }
    // A white tint leaves the displayed colour as it is; 128 tinted by 128 gives 64.
    Color3B color{static_cast<uint8_t>(displayedColor_.r * tint.r / 255),
                  static_cast<uint8_t>(displayedColor_.g * tint.g / 255),
                  static_cast<uint8_t>(displayedColor_.b * tint.b / 255)};
    if (picture->getColor() != color) {
        picture->setColor(color);
    }
    if (picture->getOpacity() != displayedOpacity_) {
        picture->setOpacity(displayedOpacity_);
    }
    picture->visit(queue, world, globalZ);
}

} // namespace engine::ui
