/*
 * Writes one log line naming the achievement and returns; no unlock state is kept.
 */
#include "gameservices/AchievementManager.h"

#include "engine/base/Log.h"

namespace gpg {

void AchievementManager::Unlock(const std::string& achievementId) {
    engine::Log::write(engine::LogLevel::INFO, "gpg",
                       "achievement %s not unlocked: no game services here", achievementId.c_str());
}

} // namespace gpg
