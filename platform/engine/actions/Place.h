// Puts a node at a position at once.
#pragma once

#include "engine/actions/ActionInstant.h"
#include "engine/base/Vec2.h"

namespace engine {

class Place : public ActionInstant {
public:
    // position: in the parent's space.
    static Place* create(const Vec2& position);
    bool initWithPosition(const Vec2& position);

    void update(float time) override;

protected:
    Place() = default;

    Vec2 position_;
};

} // namespace engine
