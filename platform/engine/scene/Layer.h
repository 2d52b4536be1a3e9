// A full-screen node that can take touches and keys. Turning touch on registers a listener of
// the chosen mode (one by one = 1, all at once = 0) at this layer's scene-graph priority, bound to
// the virtual handlers below; turning it off unregisters it.
#pragma once

#include "engine/events/KeyCode.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {

class Event;
class EventListener;
class Touch;

class Layer : public Node {
public:
    enum class TouchMode { ALL_AT_ONCE = 0, ONE_BY_ONE = 1 };

    static Layer* create();
    bool init() override;
    ~Layer() override;

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    virtual void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return touchMode_; }
    // One-by-one mode only: whether touches this layer claims reach nothing else.
    void setSwallowsTouches(bool swallow);
    bool isSwallowsTouches() const { return swallowTouches_; }

    virtual void setKeyboardEnabled(bool enabled);
    bool isKeyboardEnabled() const { return keyboardListener_ != nullptr; }

    // One-by-one handlers; onTouchBegan returns whether the layer claims the touch.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // All-at-once handlers.
    virtual void onTouchesBegan(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesMoved(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesEnded(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches, Event* event);
    virtual void onKeyPressed(KeyCode key, Event* event);
    virtual void onKeyReleased(KeyCode key, Event* event);

protected:
    Layer() = default;
    // Makes the listener for the current mode bound to the handlers above (not registered).
    EventListener* makeTouchListener();

    bool touchEnabled_ = false;
    TouchMode touchMode_ = TouchMode::ALL_AT_ONCE;
    bool swallowTouches_ = true;
    EventListener* touchListener_ = nullptr; // retained while registered
    // The listener of the last time touch was on, kept (retained) to be registered again when
    // it comes back on in the same mode: a touch gate opening allocates nothing.
    EventListener* spareTouchListener_ = nullptr;
    EventListener* keyboardListener_ = nullptr; // retained while registered
};

} // namespace engine
