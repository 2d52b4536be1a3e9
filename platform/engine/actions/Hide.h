// Makes a node invisible at once.
#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

class Hide : public ActionInstant {
public:
    static Hide* create();

    void update(float time) override;

protected:
    Hide() = default;
};

} // namespace engine
