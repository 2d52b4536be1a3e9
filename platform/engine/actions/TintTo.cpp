/*
 * Blends each channel from the colour the node has at start to the end colour, always from the
 * stored start and not from the last frame's rounded result.
 */
#include "engine/actions/TintTo.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

uint8_t blend(uint8_t from, uint8_t to, float time) {
    float value = static_cast<float>(from) * (1 - time) + static_cast<float>(to) * time;
    // From 100 to 200, time 0.25 gives 125. An eased time of 1.1 gives 210, past the end colour;
    // the clamp only keeps the value in the range a uint8_t can hold.
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
}

} // namespace

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* action = new TintTo();
    action->initWithDuration(duration, color);
    return autoreleased(action);
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B{red, green, blue});
}

bool TintTo::initWithDuration(float duration, const Color3B& color) {
    ActionInterval::initWithDuration(duration);
    end_ = color;
    return true;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float time) {
    if (target_) {
        target_->setColor({blend(start_.r, end_.r, time), blend(start_.g, end_.g, time),
                           blend(start_.b, end_.b, time)});
    }
}

} // namespace engine
