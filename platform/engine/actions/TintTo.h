// Changes a node's colour to a value over a duration.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Color.h"

namespace engine {

class TintTo : public ActionInterval {
public:
    // duration: seconds.
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    bool initWithDuration(float duration, const Color3B& color);

    void startWithTarget(Node* target) override;
    // Eased times outside 0..1 are held at each channel's ends.
    void update(float time) override;

protected:
    TintTo() = default;

    Color3B end_;
    Color3B start_;
};

} // namespace engine
