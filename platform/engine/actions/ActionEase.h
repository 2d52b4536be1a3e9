// Easings: wrappers that run an action with its progress bent by a curve (slow start, overshoot,
// bounce...). Each maps 0 to 0 and 1 to 1; between, some leave 0..1 (back, elastic), and the
// inner action gets those values as they are. The family shares one file as each member
// differs only in its formula.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

// The common part: runs the inner action over its own duration, passing it eased time.
class ActionEase : public ActionInterval {
public:
    // Retains the action.
    bool initWithAction(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void update(float time) override;
    void stop() override;

    // The curve: linear progress in, eased progress out.
    virtual float ease(float time) const = 0;

    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    ActionEase() = default;

    RefPtr<ActionInterval> inner_;
};

// An easing shaped by a rate (the power of the curve).
class EaseRateAction : public ActionEase {
public:
    bool initWithAction(ActionInterval* action, float rate);

    float getRate() const { return rate_; }
    void setRate(float rate) { rate_ = rate; }

protected:
    EaseRateAction() = default;

    float rate_ = 2;
};

// Starts slowly: time^rate.
class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    float ease(float time) const override;

protected:
    EaseIn() = default;
};

// Ends slowly: time^(1/rate).
class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    float ease(float time) const override;

protected:
    EaseOut() = default;
};

// Starts and ends slowly: EaseIn's curve for the first half, mirrored for the second.
class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    float ease(float time) const override;

protected:
    EaseInOut() = default;
};

class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);
    float ease(float time) const override;

protected:
    EaseSineIn() = default;
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    float ease(float time) const override;

protected:
    EaseSineOut() = default;
};

class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);
    float ease(float time) const override;

protected:
    EaseSineInOut() = default;
};

// Pulls back below 0 before going forward.
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    float ease(float time) const override;

protected:
    EaseBackIn() = default;
};

// Overshoots past 1 and settles back.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    float ease(float time) const override;

protected:
    EaseBackOut() = default;
};

// Reaches 1 and bounces off it, ever lower, to rest there.
class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* action);
    float ease(float time) const override;

protected:
    EaseBounceOut() = default;
};

// Shoots past 1 and springs about it, dying away.
class EaseElasticOut : public ActionEase {
public:
    // period: of the spring's swing, as a share of the duration.
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    float ease(float time) const override;

protected:
    EaseElasticOut() = default;

    float period_ = 0.3f;
};

class EaseExponentialIn : public ActionEase {
public:
    static EaseExponentialIn* create(ActionInterval* action);
    float ease(float time) const override;

protected:
    EaseExponentialIn() = default;
};

class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* action);
    float ease(float time) const override;

protected:
    EaseExponentialOut() = default;
};

} // namespace engine
