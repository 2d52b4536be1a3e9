// Moves a node to a position over a duration, in a straight line from where it was when the
// action started; it ends exactly on the position.
#pragma once

#include "engine/actions/Tween.h"
#include "engine/actions/TweenProperties.h"

namespace engine {

class MoveTo : public Tween<PositionProperty, TweenPath::TO> {
public:
    // duration: seconds; position: in the parent's space.
    static MoveTo* create(float duration, const Vec2& position);

protected:
    MoveTo() = default;
};

} // namespace engine
