/*
 * Reads and writes a ProgressBar's percentage through the plain Node that Tween holds, using a
 * checked cast each time.
 */
#include "engine/actions/TweenProperties.h"

#include "engine/scene/ProgressBar.h"

#include <cassert>

namespace engine {

float PercentageProperty::read(const Node& node) {
    auto* bar = dynamic_cast<const ProgressBar*>(&node);
    assert(bar && "ProgressTo and ProgressFromTo: run them on a ProgressBar");
    // Where NDEBUG removes the assert, the fallback keeps a null bar from being dereferenced.
    return bar ? bar->getPercentage() : 0;
}

void PercentageProperty::write(Node& node, float percent) {
    if (auto* bar = dynamic_cast<ProgressBar*>(&node)) {
        bar->setPercentage(percent);
    }
}

} // namespace engine
