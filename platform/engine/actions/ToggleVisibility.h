// Flips a node's visibility at once.
#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();

    void update(float time) override;

protected:
    ToggleVisibility() = default;
};

} // namespace engine
