// Fades a node to fully opaque over a duration, from the opacity it has when it starts.
#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

class FadeIn : public FadeTo {
public:
    // duration: seconds.
    static FadeIn* create(float duration);

protected:
    FadeIn() = default;
};

} // namespace engine
