/*
 * Inverts the flag the node has at that moment, so two runs cancel each other out.
 */
#include "engine/actions/ToggleVisibility.h"

#include "engine/scene/Node.h"

namespace engine {

ToggleVisibility* ToggleVisibility::create() {
    return autoreleased(new ToggleVisibility());
}

void ToggleVisibility::update(float) {
    if (target_) {
        target_->setVisible(!target_->isVisible());
    }
}

} // namespace engine
