// How the interval actions decide that a moment has been reached. Frame times summed in float
// drift by a few units in the last place (sixty steps of 1/60 s sum to just under 1 s), so a
// moment counts as reached once the summed time is within a ten-thousandth of the span of it.
#pragma once

#include <algorithm>

namespace engine::actiontime {

// Seconds of slack allowed for an action lasting span seconds.
inline float tolerance(float span) {
    return 1e-4f * std::max(1.0f, span);
}

// Whether time (seconds) has reached the moment end of an action lasting span seconds.
inline bool reached(float time, float end, float span) {
    return time >= end - tolerance(span);
}

} // namespace engine::actiontime
