// Turns a node to an angle over a duration, the short way round (at most 180 degrees). It lands
// exactly on the angle; on the way the rotation may read a whole turn off the starting value.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class RotateTo : public ActionInterval {
public:
    // duration: seconds; degrees: clockwise.
    static RotateTo* create(float duration, float degrees);
    bool initWithDuration(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    RotateTo() = default;

    float end_ = 0;
    float start_ = 0;
};

} // namespace engine
