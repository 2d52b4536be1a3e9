// Changes a node's opacity to a value over a duration. FadeIn and FadeOut are its ends. Eased
// times outside 0..1 are held at the opacity range's ends.
#pragma once

#include "engine/actions/Tween.h"
#include "engine/actions/TweenProperties.h"

#include <cstdint>

namespace engine {

class FadeTo : public Tween<OpacityProperty, TweenPath::TO> {
public:
    // duration: seconds; opacity: 0 (clear) .. 255 (opaque).
    static FadeTo* create(float duration, uint8_t opacity);

protected:
    FadeTo() = default;
};

} // namespace engine
