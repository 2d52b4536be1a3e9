// Fades a node to fully clear over a duration, from the opacity it has when it starts.
#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

class FadeOut : public FadeTo {
public:
    // duration: seconds.
    static FadeOut* create(float duration);

protected:
    FadeOut() = default;
};

} // namespace engine
