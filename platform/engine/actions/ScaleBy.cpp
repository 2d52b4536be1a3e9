#include "engine/actions/ScaleBy.h"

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
    factor_ = Vec2(factorX, factorY);
    return true;
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The end is measured afresh on every run, from the scale the node has then.
    goal_ = Vec2(start_.x * factor_.x, start_.y * factor_.y);
}

} // namespace engine
