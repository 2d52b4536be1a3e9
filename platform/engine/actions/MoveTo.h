// Moves a node to a position over a duration, in a straight line from where it was when the
// action started; it ends exactly on the position.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

class MoveTo : public ActionInterval {
public:
    // duration: seconds; position: in the parent's space.
    static MoveTo* create(float duration, const Vec2& position);
    bool initWithDuration(float duration, const Vec2& position);

    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    MoveTo() = default;

    Vec2 end_;
    Vec2 start_;
};

} // namespace engine
