// Turns a node to an angle over a duration, the short way round (at most 180 degrees). It lands
// exactly on the angle; on the way the rotation may read a whole turn off the starting value.
#pragma once

#include "engine/actions/Tween.h"
#include "engine/actions/TweenProperties.h"

namespace engine {

class RotateTo : public Tween<RotationProperty, TweenPath::TO> {
public:
    // duration: seconds; degrees: clockwise.
    static RotateTo* create(float duration, float degrees);

    void startWithTarget(Node* target) override;

protected:
    RotateTo() = default;
};

} // namespace engine
