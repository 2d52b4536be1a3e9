/*
 * Turns the first touch of an event into a gesture from where it began, where it ended and how
 * long it lasted. The one-by-one handlers wrap their touch in a list and join the multi-touch
 * path, so both modes share one set of rules. Begin and move only record state and notify; the
 * decision falls at the end, with swipes tested first, then long taps, then taps. Taps are counted
 * over a short window that a named timer closes.
 */
#include "run/XTLayer.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"

#include <cmath>
#include <limits>

using namespace engine;

namespace {

const char* const kTapHandlerKey = "XTLayer::tapHandler";

} // namespace

int32_t XTLayer::millisecondNow() {
    int64_t ms = Clock::nowSeconds() * 1000 + Clock::nowMicrosecondsPart() / 1000;
    // Wraps like the 32-bit int it always was; differences stay right across the wrap.
    return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

Vec2 XTLayer::toLayer(Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

void XTLayer::onExit() {
    // Nothing in this class turns touch on again, so a layer that re-enters needs its own call to
    // xtTouchEnabled.
    xtTouchEnabled(false);
    Layer::onExit();
}

bool XTLayer::onTouchBegan(Touch* touch, Event* event) {
    onTouchesBegan({touch}, event);
    return true;
}

void XTLayer::onTouchMoved(Touch* touch, Event* event) {
    onTouchesMoved({touch}, event);
}

void XTLayer::onTouchEnded(Touch* touch, Event* event) {
    onTouchesEnded({touch}, event);
}

void XTLayer::onTouchCancelled(Touch* touch, Event* event) {
    onTouchesCancelled({touch}, event);
}

void XTLayer::onTouchesBegan(const std::vector<Touch*>& touches, Event* event) {
    if (touches.empty())
        return;
    // Each begin clears the flag and the first move event sets it, however small the distance.
    moved_ = false;
    touchStartTime_ = millisecondNow();
    touchStart_ = toLayer(touches.front());
    xtTouchesBegan(touchStart_);
    xtTouchesBegan(touches, event);
}

void XTLayer::onTouchesMoved(const std::vector<Touch*>& touches, Event* event) {
    if (touches.empty())
        return;
    moved_ = true;
    touchCurrent_ = toLayer(touches.front());
    xtTouchesMoved(touchCurrent_);
    xtTouchesMoved(touches, event);
}

// A cancelled touch produces no gesture and calls no hook; the next begin overwrites what it
// recorded.
void XTLayer::onTouchesCancelled(const std::vector<Touch*>&, Event*) {}

void XTLayer::onTouchesEnded(const std::vector<Touch*>& touches, Event* event) {
    if (touches.empty())
        return;
    // Unsigned difference, then back: a wrap of the 32-bit clock between begin and end is fine.
    int32_t dt = static_cast<int32_t>(static_cast<uint32_t>(millisecondNow()) -
                                      static_cast<uint32_t>(touchStartTime_));
    Log::write(LogLevel::DEBUG, "main", "Deltatime %ld", static_cast<long>(dt));
    touchEnd_ = toLayer(touches.front());

    // Start minus end, so the signs run against the finger: positive dx is a move to the left,
    // negative dy a move up.
    float dx = touchStart_.x - touchEnd_.x;
    float dy = touchStart_.y - touchEnd_.y;
    Size window = Director::getInstance()->getWinSize();
    float adx = std::fabs(dx), ady = std::fabs(dy);
    // A touch of zero or negative duration gets infinite speed instead of a division by zero.
    auto speed = [dt](float distance) {
        return dt > 0 ? distance / static_cast<float>(dt) : std::numeric_limits<float>::infinity();
    };

    // The longer axis decides. In a window 800 points wide, going from x 500 to x 380 in 100 ms is
    // 120 points or 15 percent, over the default 10: LEFT at 1.2 points per ms. An exact diagonal
    // matches neither swipe test and falls through to the tap tests.
    if (adx > ady && adx / window.width * 100 > swipeMinPercent_ && dt < swipeMaxTime_) {
        swipeDirection_ = dx > 0 ? LEFT : RIGHT;
        xtSwipeGesture(swipeDirection_, adx, speed(adx));
    } else if (adx < ady && ady / window.height * 100 > swipeMinPercent_ && dt < swipeMaxTime_) {
        swipeDirection_ = dy < 0 ? UP : DOWN;
        xtSwipeGesture(swipeDirection_, ady, speed(ady));
    } else if (dt >= longTapTime_) {
        // Travel is not checked here: a drag too slow for a swipe counts as a long tap from 2000
        // ms on, and as a tap below that.
        xtLongTapGesture(touchEnd_);
    } else {
        // Only the first tap starts the timer, and its hook runs without waiting for the window to
        // close. Later taps just raise the count. The division turns 150 ms into 0.15 s.
        if (tapCount_ == 0) {
            touchStartTime_ = millisecondNow();
            scheduleOnce([this](float elapsed) { tapHandler(elapsed); }, doubleTapWindow_ / 1000,
                         kTapHandlerKey);
            xtTapGesture(touchEnd_);
        }
        ++tapCount_;
    }
    // The end hooks come after the gesture hook, for swipes and taps alike.
    xtTouchesEnded(touchEnd_);
    xtTouchesEnded(touches, event);
}

void XTLayer::tapHandler(float) {
    unschedule(kTapHandlerKey);
    // moved_ belongs to the latest touch, so a tap followed by a swipe inside the window reports
    // nothing here, and neither do three or more taps. The count is zeroed in every case, before
    // any hook runs, because a new window opens only at zero.
    if (tapCount_ == 1 && !moved_) {
        tapCount_ = 0;
        xtTapGesture(touchEnd_);
    } else if (tapCount_ == 2) {
        tapCount_ = 0;
        xtDoubleTapGesture(touchEnd_);
    } else {
        tapCount_ = 0;
    }
}

void XTLayer::xtTouchEnabled(bool on) {
    // The engine layer makes the listener of the current mode (with the swallow setting in
    // one-by-one mode) at this layer's scene-graph priority, or unregisters it.
    if (isTouchEnabled() == on)
        return;
    setTouchEnabled(on);
}

void XTLayer::xtTouchMode(TouchMode mode) {
    // The engine layer swaps the listener for one of the new kind when touch is on.
    setTouchMode(mode);
}

// Empty rather than pure, so a subclass overrides just the hooks it uses.
void XTLayer::xtTouchesBegan(const std::vector<Touch*>&, Event*) {}
void XTLayer::xtTouchesMoved(const std::vector<Touch*>&, Event*) {}
void XTLayer::xtTouchesEnded(const std::vector<Touch*>&, Event*) {}
void XTLayer::xtTouchesBegan(const Vec2&) {}
void XTLayer::xtTouchesMoved(const Vec2&) {}
void XTLayer::xtTouchesEnded(const Vec2&) {}
void XTLayer::xtTapGesture(const Vec2&) {}
void XTLayer::xtDoubleTapGesture(const Vec2&) {}
void XTLayer::xtLongTapGesture(const Vec2&) {}
void XTLayer::xtSwipeGesture(XTTouchDirection, float, float) {}
