/*
 * Runs the stored function on each update, whatever the progress value; an empty function or a
 * missing target is passed over.
 */
#include "engine/actions/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(const std::function<void()>& function) {
    auto* action = new CallFunc();
    action->initWithFunction(function);
    return autoreleased(action);
}

bool CallFunc::initWithFunction(const std::function<void()>& function) {
    function_ = function;
    return true;
}

void CallFunc::update(float) {
    if (target_ && function_) {
        function_();
    }
}

} // namespace engine
