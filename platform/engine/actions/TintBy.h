// Shifts a node's colour by per-channel amounts over a duration; each channel stops at 0 and 255.
#pragma once

#include "engine/actions/Tween.h"
#include "engine/actions/TweenProperties.h"

#include <cstdint>

namespace engine {

class TintBy : public Tween<ColorProperty, TweenPath::BY> {
public:
    // duration: seconds; deltas: added to each channel, -255..255.
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    bool initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

protected:
    TintBy() = default;
};

} // namespace engine
