#include "engine/actions/RotateTo.h"

#include <cmath>

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new RotateTo();
    action->initWithDuration(duration, degrees);
    return autoreleased(action);
}

void RotateTo::startWithTarget(Node* target) {
    Tween::startWithTarget(target);
    // The shortest signed turn, in [-180, 180), from the current angle to the end.
    float turn = std::fmod(goal_ - start_, 360.0f);
    if (turn >= 180) {
        turn -= 360;
    } else if (turn < -180) {
        turn += 360;
    }
    // The same direction as the current angle, measured so that the end is exact.
    start_ = goal_ - turn;
}

} // namespace engine
