// Runs an action over and over until it is stopped; it is never done. Time past the end of a
// round carries into the next, so the rounds keep their rhythm whatever the frame times.
// Meant to be run on its own (or under Speed): inside a sequence or spawn it plays one round.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

class RepeatForever : public ActionInterval {
public:
    // Retains the action.
    static RepeatForever* create(ActionInterval* action);
    bool initWithAction(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float time) override;
    void stop() override;
    bool isDone() const override { return false; }

    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    RepeatForever() = default;

    RefPtr<ActionInterval> inner_;
    // Changes at every start and stop, so an inner action that stops or restarts us from
    // inside its step is noticed.
    unsigned run_ = 0;
};

} // namespace engine
