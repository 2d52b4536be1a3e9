/*
 * Writes the stored position to the target on update, ignoring the progress value; without a
 * target it does nothing.
 */
#include "engine/actions/Place.h"

#include "engine/scene/Node.h"

namespace engine {

Place* Place::create(const Vec2& position) {
    auto* action = new Place();
    action->initWithPosition(position);
    return autoreleased(action);
}

bool Place::initWithPosition(const Vec2& position) {
    position_ = position;
    return true;
}

void Place::update(float) {
    if (target_) {
        target_->setPosition(position_);
    }
}

} // namespace engine
