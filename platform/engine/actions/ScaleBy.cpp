/*
 * Reuses ScaleTo's blending by working out the end scale when the action starts.
 */
#include "engine/actions/ScaleBy.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* action = new ScaleBy();
    action->initWithDuration(duration, factorX, factorY);
    return autoreleased(action);
}

bool ScaleBy::initWithDuration(float duration, float factorX, float factorY) {
    ScaleTo::initWithDuration(duration, factorX, factorY);
    factorX_ = factorX;
    factorY_ = factorY;
    return true;
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The base call must come first, as it reads startX_ and startY_. These products replace the
    // bare factors that init stored as ends: 2 times 1.5 ends at 3.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

} // namespace engine
