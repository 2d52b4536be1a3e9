/*
 * Stands in for a social network that is never reached: the login state is a constant no, and a
 * graph request is logged, its method and parameters ignored, and its callback queued with a fixed
 * error.
 */
#include "plugins/SocialAgent.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

#include <utility>

namespace plugin {

SocialAgent* SocialAgent::getInstance() {
    // Never destroyed, as every process-wide object (docs/architecture.md).
    static auto* agent = new SocialAgent();
    return agent;
}

bool SocialAgent::isLoggedIn() const {
    return false;
}

void SocialAgent::graphRequest(const std::string& path, HttpMethod,
                               const std::map<std::string, std::string>&, GraphCallback callback) {
    engine::Log::write(engine::LogLevel::DEBUG, "plugin", "social: graph request %s: not logged in",
                       path.c_str());
    // Calling an empty std::function would throw later, on the main thread's timer pass.
    if (!callback) {
        return;
    }
    engine::Director::getInstance()->getScheduler()->runOnMainThread(
        [callback = std::move(callback)] { callback("not logged in", ""); });
}

} // namespace plugin
