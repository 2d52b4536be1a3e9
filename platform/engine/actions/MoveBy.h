// Moves a node by an offset over a duration. Moves made meanwhile by anything else (another
// MoveBy, the game setting the position) are kept and added to, not undone.
#pragma once

#include "engine/actions/Tween.h"
#include "engine/actions/TweenProperties.h"

namespace engine {

class MoveBy : public Tween<PositionProperty, TweenPath::BY> {
public:
    // duration: seconds; delta: design points.
    static MoveBy* create(float duration, const Vec2& delta);

protected:
    MoveBy() = default;
};

} // namespace engine
