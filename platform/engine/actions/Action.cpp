#include "engine/actions/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

// originalTarget_ stays: the manager uses it to find a run that is being replaced.
void Action::stop() {
    target_ = nullptr;
}

void Action::update(float) {}

} // namespace engine
