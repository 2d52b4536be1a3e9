// Makes a node visible at once.
#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

class Show : public ActionInstant {
public:
    static Show* create();

    void update(float time) override;

protected:
    Show() = default;
};

} // namespace engine
