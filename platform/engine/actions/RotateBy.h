// Turns a node by an angle over a duration.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class RotateBy : public ActionInterval {
public:
    // duration: seconds; degrees: clockwise (negative turns counter-clockwise).
    static RotateBy* create(float duration, float degrees);
    bool initWithDuration(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    RotateBy() = default;

    float delta_ = 0;
    float start_ = 0;
};

} // namespace engine
