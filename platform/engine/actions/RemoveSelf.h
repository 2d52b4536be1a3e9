// Takes a node out of its parent at once and stops its actions and timers (this one included).
#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();

    void update(float time) override;

protected:
    RemoveSelf() = default;
};

} // namespace engine
