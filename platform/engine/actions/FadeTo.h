// Changes a node's opacity to a value over a duration. FadeIn and FadeOut are its ends.
#pragma once

#include "engine/actions/ActionInterval.h"

#include <cstdint>

namespace engine {

class FadeTo : public ActionInterval {
public:
    // duration: seconds; opacity: 0 (clear) .. 255 (opaque).
    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);

    void startWithTarget(Node* target) override;
    // Eased times outside 0..1 are held at the opacity range's ends.
    void update(float time) override;

protected:
    FadeTo() = default;

    uint8_t end_ = 255;
    uint8_t start_ = 255;
};

} // namespace engine
