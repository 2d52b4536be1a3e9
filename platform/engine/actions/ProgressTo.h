// Moves a progress bar's percentage to a value over a duration, from wherever it stands when the
// action starts. ProgressFromTo sets the starting value as well.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class ProgressTo : public ActionInterval {
public:
    // duration: seconds; percent: 0..100. The target must be a ProgressBar.
    static ProgressTo* create(float duration, float percent);
    bool initWithDuration(float duration, float percent);

    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    ProgressTo() = default;

    float to_ = 0;
    float from_ = 0;
};

} // namespace engine
