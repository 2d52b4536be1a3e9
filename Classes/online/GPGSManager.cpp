/*
 * Answers the game's calls for achievements, leaderboards and their identifiers. An unlock goes
 * through only when the shared connection pointer is set and authorized, and is otherwise just
 * logged. The identifiers come from settings, with fallbacks built into the code or the district
 * table.
 */
#include "online/GPGSManager.h"

#include "engine/base/Config.h"
#include "engine/base/Log.h"
#include "gameservices/AndroidPlatformConfiguration.h"
#include "gameservices/GameServices.h"
#include "levels/Districts.h"

gpg::GameServices* GPGSManager::gameServices = nullptr;
bool GPGSManager::isSignedIn = false;

bool GPGSManager::hasLeaderboardScreen() {
    return engine::Config::getInstance().getBool(kLeaderboardScreenKey, true);
}

void GPGSManager::InitServices(gpg::AndroidPlatformConfiguration& /*configuration*/) {}

void GPGSManager::UnlockAchievement(const char* achievementId) {
    // A null id returns before the log line, which formats it as a string.
    if (achievementId == nullptr)
        return;
    // The null test must stay first, because the second half dereferences the pointer.
    if (gameServices == nullptr || !gameServices->IsAuthorized()) {
        engine::Log::write(engine::LogLevel::DEBUG, "main",
                           "achievement %s: no game-services connection", achievementId);
        return;
    }
    engine::Log::write(engine::LogLevel::DEBUG, "main", "Achievement unlocked");
    gameServices->Achievements().Unlock(achievementId);
}

void GPGSManager::ShowLeaderboard(const char* /*leaderboardId*/) {}

void GPGSManager::SubmitHighScore(unsigned long long score, const char* leaderboardId) {
    // No connection to submit through; the line lets a desktop session show what a phone sends.
    engine::Log::write(engine::LogLevel::DEBUG, "main",
                       "score %llu for leaderboard %s: no game-services connection", score,
                       leaderboardId ? leaderboardId : "(none)");
}

std::string GPGSManager::overallLeaderboardId() {
    return engine::Config::getInstance().get("gpg.leaderboard.overall", "VV-LEADERBOARD-ALL");
}

std::string GPGSManager::districtAchievementId(int district) {
    // Checked before the cast below, which would turn -1 into a huge index.
    if (district < 0 || district >= kDistrictCount)
        return {};
    const District& row = kDistrictTable[static_cast<size_t>(district)];
    // A row with no achievement has a null key, which must not reach the settings lookup.
    if (row.achievement.key == nullptr)
        return {};
    return engine::Config::getInstance().get(row.achievement.key, row.achievement.fallback);
}
