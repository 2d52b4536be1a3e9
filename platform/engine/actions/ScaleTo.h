// Scales a node to a factor (uniform, or x and y apart) over a duration.
#pragma once

#include "engine/actions/Tween.h"
#include "engine/actions/TweenProperties.h"

namespace engine {

class ScaleTo : public Tween<ScaleProperty, TweenPath::TO> {
public:
    // duration: seconds.
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scaleX, float scaleY);

protected:
    ScaleTo() = default;
};

} // namespace engine
