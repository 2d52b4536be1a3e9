// Shifts a node's colour by per-channel amounts over a duration; each channel stops at 0 and 255.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Color.h"

#include <cstdint>

namespace engine {

class TintBy : public ActionInterval {
public:
    // duration: seconds; deltas: added to each channel, -255..255.
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    bool initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    TintBy() = default;

    int16_t deltaR_ = 0, deltaG_ = 0, deltaB_ = 0;
    Color3B start_;
};

} // namespace engine
