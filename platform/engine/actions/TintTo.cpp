/*
 * Makes colour tweens towards a fixed end; the three-channel create packs its values into a
 * Color3B for the other one.
 */
#include "engine/actions/TintTo.h"

namespace engine {

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* action = new TintTo();
    action->initWithDuration(duration, color);
    return autoreleased(action);
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B{red, green, blue});
}

} // namespace engine
