#include "engine/actions/ActionInstant.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    // Marked first: update() may run game code that starts this action afresh.
    done_ = true;
    update(1);
}

} // namespace engine
