// Moves a progress bar's percentage to a value over a duration, from wherever it stands when the
// action starts. ProgressFromTo sets the starting value as well.
#pragma once

#include "engine/actions/Tween.h"
#include "engine/actions/TweenProperties.h"

namespace engine {

class ProgressTo : public Tween<PercentageProperty, TweenPath::TO> {
public:
    // duration: seconds; percent: 0..100. The target must be a ProgressBar.
    static ProgressTo* create(float duration, float percent);

protected:
    ProgressTo() = default;
};

} // namespace engine
