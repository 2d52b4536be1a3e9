// Changes a node's colour to a value over a duration. Eased times outside 0..1 are held at each
// channel's ends.
#pragma once

#include "engine/actions/Tween.h"
#include "engine/actions/TweenProperties.h"

namespace engine {

class TintTo : public Tween<ColorProperty, TweenPath::TO> {
public:
    // duration: seconds.
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);

protected:
    TintTo() = default;
};

} // namespace engine
