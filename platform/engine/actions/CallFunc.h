// Calls a function at once. In a sequence it is how game code runs at a given moment; the
// function may stop or start actions, this one's own sequence included.
#pragma once

#include "engine/actions/ActionInstant.h"

#include <functional>

namespace engine {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& function);
    bool initWithFunction(const std::function<void()>& function);

    void update(float time) override;

protected:
    CallFunc() = default;

    std::function<void()> function_;
};

} // namespace engine
