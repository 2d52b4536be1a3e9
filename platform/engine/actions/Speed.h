// Runs an action faster or slower: its steps get the frame time multiplied by the rate, which
// may change while it runs.
#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Speed : public Action {
public:
    // Retains the action; rate 1 is normal speed, 2 twice as fast, 0 stands still.
    static Speed* create(ActionInterval* action, float rate);
    bool initWithAction(ActionInterval* action, float rate);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override;

    float getSpeed() const { return speed_; }
    void setSpeed(float rate) { speed_ = rate; }
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    Speed() = default;

    RefPtr<ActionInterval> inner_;
    float speed_ = 1;
};

} // namespace engine
