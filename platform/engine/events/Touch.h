// One finger (or the mouse) on the screen: where it is now, where it was last frame and where it
// went down, all in design points with y up.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace engine {

class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location) {
        return autoreleased(new Touch(id, location));
    }

    int getId() const { return id_; }
    const Vec2& getLocation() const { return location_; }
    const Vec2& getPreviousLocation() const { return previous_; }
    const Vec2& getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    // The platform view's coordinates are design points already; kept for callers that convert.
    const Vec2& getLocationInView() const { return location_; }

    void moveTo(const Vec2& location) {
        previous_ = location_;
        location_ = location;
    }

private:
    Touch(int id, const Vec2& location)
        : id_(id), location_(location), previous_(location), start_(location) {}

    int id_;
    Vec2 location_, previous_, start_;
};

} // namespace engine
