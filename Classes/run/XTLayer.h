// A layer that turns raw touches into gestures: tap, double tap, long tap and a four-way swipe,
// plus raw begin/move/end notifications. Only the first touch of each event is looked at.
// Subclasses override the xt* hooks, which do nothing here; the run layer is the one that does.
#pragma once

#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

#include <cstdint>
#include <vector>

class XTLayer : public engine::Layer {
public:
    // The direction the finger travelled.
    enum XTTouchDirection { LEFT = 0, RIGHT = 1, UP = 2, DOWN = 3 };

    void onExit() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesCancelled(const std::vector<engine::Touch*>& touches,
                            engine::Event* event) override;

    // The hooks, in the order a touch reaches them.
    virtual void xtTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void xtTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void xtTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void xtTouchesBegan(const engine::Vec2& position);
    virtual void xtTouchesMoved(const engine::Vec2& position);
    virtual void xtTouchesEnded(const engine::Vec2& position);
    virtual void xtTapGesture(const engine::Vec2& position);
    virtual void xtDoubleTapGesture(const engine::Vec2& position);
    virtual void xtLongTapGesture(const engine::Vec2& position);
    // distance in points along the swipe's axis; speed in points per millisecond.
    virtual void xtSwipeGesture(XTTouchDirection direction, float distance, float speed);

    // Turns touch handling on or off (a listener of the current mode is made when turned on).
    virtual void xtTouchEnabled(bool on);
    virtual void xtTouchMode(engine::Layer::TouchMode mode);

    // The wall clock in milliseconds, wrapping in 32 bits: only differences are meaningful.
    static int32_t millisecondNow();
    // The tap window's timer: reports the delayed single tap or the double tap.
    void tapHandler(float dt);

    float getSwipeMinPercent() const { return swipeMinPercent_; }
    float getSwipeMaxTime() const { return swipeMaxTime_; }
    float getLongTapTime() const { return longTapTime_; }
    float getDoubleTapWindow() const { return doubleTapWindow_; }
    XTTouchDirection getSwipeDirection() const { return swipeDirection_; }

protected:
    XTLayer() = default;

    float swipeMinPercent_ = 10.0f;  // of the window's size on the swipe's axis
    float swipeMaxTime_ = 500.0f;    // ms
    float longTapTime_ = 2000.0f;    // ms
    float doubleTapWindow_ = 150.0f; // ms
    XTTouchDirection swipeDirection_ = LEFT;
    engine::Vec2 touchStart_;
    engine::Vec2 touchCurrent_;
    engine::Vec2 touchEnd_;
    bool moved_ = false;
    int32_t touchStartTime_ = 0;
    int tapCount_ = 0;

private:
    engine::Vec2 toLayer(engine::Touch* touch) const;
};
