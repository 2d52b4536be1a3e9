// The base of the UI widgets: a node that can claim touches (one one-by-one listener at its
// scene-graph priority, swallowing by default) and reports their phases to a callback, with an
// enabled flag, a highlighted (pressed) state and the pressed-state hooks subclasses override.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <functional>
#include <string>

namespace engine::ui {

class Widget : public Node {
public:
    // The numbers are the game's: began 0, moved 1, ended 2, cancelled 3.
    enum class TouchEventType { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };
    // LOCAL: picture files found through the file search; PLIST: sprite-frame names.
    enum class TextureResType { LOCAL = 0, PLIST = 1 };

    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    // A plain widget: touch disabled until setTouchEnabled(true).
    static Widget* create();
    ~Widget() override;

    bool init() override;

    // Replaces the callback. A claimed touch reports BEGAN, then MOVED for each move, then
    // ENDED when released over the widget, or CANCELED when released elsewhere, cancelled by
    // the system, taken over by an ancestor (a page view's drag), or released once the widget
    // could no longer be touched (disabled, hidden).
    void addTouchEventListener(TouchCallback callback);
    // Called after the ENDED phase only.
    void addClickEventListener(ClickCallback callback);

    // A disabled widget claims no touch, and neither does any widget below it in the tree.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Registers or removes the widget's touch listener. Turning touch off while a finger is
    // down ends that touch silently (no callback) and drops the highlight.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Default true: a claimed touch reaches no listener below this widget.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }
    // Calls the matching pressed-state hook when the state changes.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }

    // Whether the world point lies in the content rectangle (edges inclusive). An empty or
    // collapsed (scale 0) widget is never hit.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Whether a touch at the world point would be claimed now: touch-enabled, enabled, visible
    // with all its ancestors, no ancestor widget disabled, and hit (inside any ancestor that
    // confines its descendants' touches, too).
    bool isTouchableAt(const Vec2& worldPoint) const;

    // Locations of the current or last touch, in world design points.
    const Vec2& getTouchBeganPosition() const { return touchBeganPosition_; }
    const Vec2& getTouchMovePosition() const { return touchMovePosition_; }
    const Vec2& getTouchEndPosition() const { return touchEndPosition_; }

    void onExit() override;

protected:
    Widget();

    // The pressed-state hooks: called when the widget becomes normal, pressed (a touch went
    // down on it, or came back over it) or disabled. The base does nothing; drawing does not
    // depend on them, so an override need not call the base.
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}

    // The widget's own handling of a touch it claimed; the base highlights and reports the
    // phases. Called with the widget held, so callbacks may remove or destroy it.
    virtual void onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);

    // Asked of each ancestor widget, nearest first, when a touch claimed by a descendant moves:
    // returning true takes the touch over. The claimer then gets CANCELED and the rest of the
    // touch goes to the onInterceptedTouch* handlers of the ancestor.
    virtual bool interceptTouch(Widget* claimer, Touch* touch);
    virtual void onInterceptedTouchMoved(Touch* touch);
    virtual void onInterceptedTouchEnded(Touch* touch);
    virtual void onInterceptedTouchCancelled(Touch* touch);

    // True where descendants reach beyond this widget's rectangle but must be touched only
    // inside it (the page view's neighbouring pages).
    virtual bool confinesDescendantTouches() const { return false; }

    // Calls the touch callback (and the click callback after ENDED).
    void reportTouch(TouchEventType type);

    // Shows the named picture in the sprite; false, and the sprite emptied, for an empty name
    // or a picture that is not there (the texture or sprite-frame cache logs it once).
    static bool loadPicture(Sprite* sprite, const std::string& name, TextureResType type);
    // Draws the sprite stretched over this widget's content and zoomed about its middle, in
    // the widget's displayed colour (times tint) and opacity.
    void drawPicture(Sprite* picture, const Color3B& tint, float zoom, RenderQueue& queue,
                     const AffineTransform& world, float globalZ);

    bool enabled_ = true;
    bool touchEnabled_ = false;
    bool swallowTouches_ = true;
    bool highlighted_ = false;

private:
    bool listenerBegan(Touch* touch);
    void listenerMoved(Touch* touch);
    void listenerEnded(Touch* touch);
    void listenerCancelled(Touch* touch);
    // Drops the touch in progress without a callback (touch turned off, widget left the scene).
    void abandonTouch();
    void pressStateChanged();

    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    RefPtr<EventListenerTouchOneByOne> listener_;
    RefPtr<Touch> activeTouch_;
    RefPtr<Widget> interceptor_; // the ancestor that took the active touch over
    Vec2 touchBeganPosition_, touchMovePosition_, touchEndPosition_;
};

using TextureResType = Widget::TextureResType;

} // namespace engine::ui
