// Moves a node by an offset over a duration. Moves made meanwhile by anything else (another
// MoveBy, the game setting the position) are kept and added to, not undone.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    // duration: seconds; delta: design points.
    static MoveBy* create(float duration, const Vec2& delta);
    bool initWithDuration(float duration, const Vec2& delta);

    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    MoveBy() = default;

    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

} // namespace engine
