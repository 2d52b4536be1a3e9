// Runs an action a number of times in a row; each round starts the action afresh (a sequence's
// members start again), and time past a round's end goes on into the next round.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Repeat : public ActionInterval {
public:
    // Retains the action; times 0 makes an action that does nothing and ends at once.
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool initWithAction(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void update(float time) override;
    void stop() override;

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    unsigned getTimes() const { return times_; }

protected:
    Repeat() = default;

    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned round_ = 0; // rounds finished
    bool roundStarted_ = false;
    // Changes at every start and stop, so an inner action that stops or restarts the repeat
    // from inside its update is noticed.
    unsigned run_ = 0;
};

} // namespace engine
