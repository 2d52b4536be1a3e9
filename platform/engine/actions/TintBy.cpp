/*
 * Keeps the colour the node has at start and works out every update from it, so rounding to whole
 * channel values does not add up over the frames.
 */
#include "engine/actions/TintBy.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

uint8_t shift(uint8_t from, int16_t delta, float time) {
    float value = static_cast<float>(from) + static_cast<float>(delta) * time;
    // The clamp must come before the cast, as a uint8_t cannot hold values outside 0..255. From
    // 200 with a delta of 100, time 0.25 gives 225 and time 1 gives 255 rather than 300.
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
}

} // namespace

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    auto* action = new TintBy();
    action->initWithDuration(duration, deltaRed, deltaGreen, deltaBlue);
    return autoreleased(action);
}

bool TintBy::initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen,
                              int16_t deltaBlue) {
    ActionInterval::initWithDuration(duration);
    deltaR_ = deltaRed;
    deltaG_ = deltaGreen;
    deltaB_ = deltaBlue;
    return true;
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintBy::update(float time) {
    if (target_) {
        target_->setColor({shift(start_.r, deltaR_, time), shift(start_.g, deltaG_, time),
                           shift(start_.b, deltaB_, time)});
    }
}

} // namespace engine
