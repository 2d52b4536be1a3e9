/*
 * Wraps an interval action and bends its progress: the wrapper runs for the inner action's
 * duration, and each update hands the inner action a curved time instead of the linear one. The
 * create functions build the wrapper and set its inner action through the shared helpers, and each
 * subclass supplies just its curve in ease(). Starting and stopping are forwarded, so the inner
 * action shares the wrapper's target. Some curves leave the 0..1 range on purpose, so an inner
 * action must cope with progress below 0 or above 1.
 */
#include "engine/actions/ActionEase.h"

#include <cassert>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The classic overshoot of the back easings (about 10% past the end).
constexpr float kBackOvershoot = 1.70158f;

template <typename T> T* made(T* ease, ActionInterval* action) {
    ease->initWithAction(action);
    return autoreleased(ease);
}

template <typename T> T* made(T* ease, ActionInterval* action, float rate) {
    ease->initWithAction(action, rate);
    return autoreleased(ease);
}

} // namespace

// --- ActionEase -------------------------------------------------------------------------------

bool ActionEase::initWithAction(ActionInterval* action) {
    // With asserts compiled out, a null action gives a duration of 0, and the inner_ checks in the
    // other methods keep it from being called.
    assert(action && "ease: the action to ease is null");
    inner_ = action;
    return initWithDuration(action ? action->getDuration() : 0);
}

// The base goes first so that target_ is set before the inner action starts.
void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) {
        inner_->startWithTarget(target);
    }
}

void ActionEase::update(float time) {
    if (target_ && inner_) {
        // The ends are passed as they are, so no curve's rounding keeps an action off its end.
        inner_->update(time == 0 || time == 1 ? time : ease(time));
    }
}

// The inner action is stopped first because the base clears target_, which this test relies on; a
// second stop() therefore does not reach the inner action.
void ActionEase::stop() {
    if (target_ && inner_) {
        inner_->stop();
    }
    ActionInterval::stop();
}

// The rate is only stored here; the curves read it at each update.
bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    rate_ = rate;
    return ActionEase::initWithAction(action);
}

// --- rate easings -----------------------------------------------------------------------------

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return made(new EaseIn(), action, rate);
}

// Rate 2 turns 0.5 into 0.25, a slow start; rate 1 leaves time linear.
float EaseIn::ease(float time) const {
    return std::pow(time, rate_);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return made(new EaseOut(), action, rate);
}

// The inverse of EaseIn's curve for the same rate: with rate 2, 0.25 becomes 0.5.
float EaseOut::ease(float time) const {
    return std::pow(time, 1 / rate_);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return made(new EaseInOut(), action, rate);
}

float EaseInOut::ease(float time) const {
    time *= 2;
    if (time < 1) {
        return 0.5f * std::pow(time, rate_);
    }
    return 1 - 0.5f * std::pow(2 - time, rate_);
}

// --- sine -------------------------------------------------------------------------------------

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    return made(new EaseSineIn(), action);
}

// A quarter of a cosine wave: halfway through the time, progress is about 0.29.
float EaseSineIn::ease(float time) const {
    return 1 - std::cos(time * kPi / 2);
}

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    return made(new EaseSineOut(), action);
}

// A quarter of a sine wave: halfway through the time, progress is about 0.71.
float EaseSineOut::ease(float time) const {
    return std::sin(time * kPi / 2);
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    return made(new EaseSineInOut(), action);
}

// Half a cosine wave, slow at both ends: 0.25 gives about 0.15, and 0.5 gives 0.5.
float EaseSineInOut::ease(float time) const {
    return 0.5f * (1 - std::cos(time * kPi));
}

// --- back -------------------------------------------------------------------------------------

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    return made(new EaseBackIn(), action);
}

// Negative until time passes about 0.63, so the inner action first pulls back behind its start; at
// 0.5 the result is about -0.088.
float EaseBackIn::ease(float time) const {
    return time * time * ((kBackOvershoot + 1) * time - kBackOvershoot);
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return made(new EaseBackOut(), action);
}

// EaseBackIn mirrored: shifting time to -1..0 puts the overshoot near the end, and 0.5 gives about
// 1.088 before it settles on 1.
float EaseBackOut::ease(float time) const {
    time -= 1;
    return time * time * ((kBackOvershoot + 1) * time + kBackOvershoot) + 1;
}

// --- bounce -----------------------------------------------------------------------------------

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    return made(new EaseBounceOut(), action);
}

float EaseBounceOut::ease(float time) const {
    // Four parabolas of 7.5625·t², each lower: the fall, then bounces peaking at 3/4, 15/16 and
    // 63/64 of the way back down.
    constexpr float K = 7.5625f;
    // 7.5625 is 2.75 squared, so the fall reaches exactly 1 at 1/2.75. Each later branch subtracts
    // the midpoint of its own span, which puts the bounce's turning point there: 0.5 falls in the
    // second branch and gives about 0.766.
    if (time < 1 / 2.75f) {
        return K * time * time;
    }
    if (time < 2 / 2.75f) {
        time -= 1.5f / 2.75f;
        return K * time * time + 0.75f;
    }
    if (time < 2.5f / 2.75f) {
        time -= 2.25f / 2.75f;
        return K * time * time + 0.9375f;
    }
    time -= 2.625f / 2.75f;
    return K * time * time + 0.984375f;
}

// --- elastic ----------------------------------------------------------------------------------

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    auto* ease = new EaseElasticOut();
    // ease() divides by the period, so zero or a negative one is replaced by 0.3.
    ease->period_ = period > 0 ? period : 0.3f;
    return made(ease, action);
}

// A sine wave around 1 that fades as 2^(-10·time). The quarter-period shift makes the sine -1 at
// time 0, so the curve starts at 0; with period 0.3, time 0.15 overshoots to about 1.35.
float EaseElasticOut::ease(float time) const {
    float shift = period_ / 4;
    return std::pow(2.0f, -10 * time) * std::sin((time - shift) * 2 * kPi / period_) + 1;
}

// --- exponential ------------------------------------------------------------------------------

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) {
    return made(new EaseExponentialIn(), action);
}

// At 0 the formula gives 1/1024, not 0, so a true start depends on update() passing the ends
// through; 0.5 gives about 0.03.
float EaseExponentialIn::ease(float time) const {
    return std::pow(2.0f, 10 * (time - 1));
}

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    return made(new EaseExponentialOut(), action);
}

// Likewise stops 1/1024 short of 1 by itself, and update() supplies the exact end; 0.5 already
// gives about 0.97.
float EaseExponentialOut::ease(float time) const {
    return 1 - std::pow(2.0f, -10 * time);
}

} // namespace engine
