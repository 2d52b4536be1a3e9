// Moves a progress bar's percentage from one value to another over a duration.
#pragma once

#include "engine/actions/Tween.h"
#include "engine/actions/TweenProperties.h"

namespace engine {

class ProgressFromTo : public Tween<PercentageProperty, TweenPath::TO> {
public:
    // duration: seconds; from, to: 0..100. The target must be a ProgressBar.
    static ProgressFromTo* create(float duration, float from, float to);
    bool initWithDuration(float duration, float from, float to);

    void startWithTarget(Node* target) override;

protected:
    ProgressFromTo() = default;

    float from_ = 0;
};

} // namespace engine
