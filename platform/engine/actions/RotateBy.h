// Turns a node by an angle over a duration.
#pragma once

#include "engine/actions/Tween.h"
#include "engine/actions/TweenProperties.h"

namespace engine {

class RotateBy : public Tween<RotationProperty, TweenPath::BY> {
public:
    // duration: seconds; degrees: clockwise (negative turns counter-clockwise).
    static RotateBy* create(float duration, float degrees);

protected:
    RotateBy() = default;
};

} // namespace engine
