/*
 * Makes tweens that shift a colour by signed amounts per channel.
 */
#include "engine/actions/TintBy.h"

namespace engine {

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    auto* action = new TintBy();
    action->initWithDuration(duration, deltaRed, deltaGreen, deltaBlue);
    return autoreleased(action);
}

bool TintBy::initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen,
                              int16_t deltaBlue) {
    // The shift is stored unclamped: a channel at 200 with change 100 gets 250 at time 0.5 and is
    // held at 255 at time 1.
    return Tween::initWithDuration(duration, ColorShift{deltaRed, deltaGreen, deltaBlue});
}

} // namespace engine
