// Blinks a node a number of times over a duration (hidden for the first half of each blink,
// shown for the second); when it ends or is stopped the node gets back the visibility it had.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class Blink : public ActionInterval {
public:
    // duration: seconds.
    static Blink* create(float duration, int times);
    bool initWithDuration(float duration, int times);

    void startWithTarget(Node* target) override;
    void update(float time) override;
    void stop() override;

protected:
    Blink() = default;

    int times_ = 1;
    bool originalVisible_ = true;
};

} // namespace engine
