// An action spread over a duration: step(dt) adds dt to the elapsed time and calls
// update(elapsed / duration), clamped to 0..1; it is done when the elapsed time reaches the
// duration. Subclass it (override startWithTarget, update and stop) to make new effects; the
// screen shake does so.
#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
public:
    // Seconds; a duration of 0 completes on its first step.
    bool initWithDuration(float duration);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;

    float getElapsed() const { return elapsed_; }

protected:
    float elapsed_ = 0;
    bool firstTick_ = true;
};

} // namespace engine
