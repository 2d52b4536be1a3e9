/*
 * Detaches the target from its parent with cleanup on; without a target it does nothing.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create() {
    return autoreleased(new RemoveSelf());
}

void RemoveSelf::update(float) {
    if (target_) {
        target_->removeFromParentAndCleanup(true);
    }
}

} // namespace engine
