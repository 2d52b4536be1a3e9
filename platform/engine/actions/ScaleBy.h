// Multiplies a node's scale by a factor (uniform, or x and y apart) over a duration.
#pragma once

#include "engine/actions/ScaleTo.h"

namespace engine {

class ScaleBy : public ScaleTo {
public:
    // duration: seconds; the factors multiply the scale the node has when the action starts.
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    bool initWithDuration(float duration, float factorX, float factorY);

    void startWithTarget(Node* target) override;

protected:
    ScaleBy() = default;

    Vec2 factor_{1, 1};
};

} // namespace engine
