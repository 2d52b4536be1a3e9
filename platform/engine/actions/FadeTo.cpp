/*
 * Mixes the opacity read at the start with the end value by progress, so a rerun fades from what
 * the node has then.
 */
#include "engine/actions/FadeTo.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo();
    action->initWithDuration(duration, opacity);
    return autoreleased(action);
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    end_ = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float time) {
    if (!target_) {
        return;
    }
    float value = static_cast<float>(start_) * (1 - time) + static_cast<float>(end_) * time;
    // Clamped before the cast: fading from 0 to 255, an eased time of 1.2 gives 306, which would
    // wrap to 50.
    target_->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f))));
}

} // namespace engine
