// Does nothing for a duration; sequences use it to wait.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    // duration: seconds.
    static DelayTime* create(float duration);

protected:
    DelayTime() = default;
};

} // namespace engine
