// The base of all actions: something that changes a target node over frames. The action manager
// starts it with startWithTarget(), calls step(dt) once per frame while it runs, and stop() when
// it is done or stopped. A stopped instance can be run again.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    ~Action() override = default;

    // Binds the action to its target and resets its progress. Overrides call the base first.
    virtual void startWithTarget(Node* target);
    // Unbinds the action from its target (the manager calls it when the action ends or is
    // stopped). Overrides call the base last.
    virtual void stop();
    // dt: seconds since the last frame.
    virtual void step(float dt) = 0;
    // time: progress 0..1.
    virtual void update(float time);
    virtual bool isDone() const { return true; }

    // The node the action moves; an action run inside a targeted action has its own.
    Node* getTarget() const { return target_; }
    void setTarget(Node* target) { target_ = target; }
    // The node the action was run on.
    Node* getOriginalTarget() const { return originalTarget_; }

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

} // namespace engine
