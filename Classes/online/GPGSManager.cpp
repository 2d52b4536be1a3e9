#include "online/GPGSManager.h"

#include "engine/base/Config.h"
#include "engine/base/Log.h"
#include "gameservices/AndroidPlatformConfiguration.h"
#include "gameservices/GameServices.h"

#include <iterator>

gpg::GameServices* GPGSManager::gameServices = nullptr;
bool GPGSManager::isSignedIn = false;

bool GPGSManager::hasLeaderboardScreen() {
    return engine::Config::getInstance().getBool(kLeaderboardScreenKey, true);
}

void GPGSManager::InitServices(gpg::AndroidPlatformConfiguration& /*configuration*/) {}

void GPGSManager::UnlockAchievement(const char* achievementId) {
    if (achievementId == nullptr)
        return;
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
    struct Achievement {
        const char* key;
        const char* fallback; // 18 characters, like the console's ids
    };
    static constexpr Achievement kAchievements[] = {
        {"gpg.achievement.marina", "VV-ACHIEVEMENT-MAR"},
        {"gpg.achievement.mushin", "VV-ACHIEVEMENT-MUS"},
        {"gpg.achievement.lere", "VV-ACHIEVEMENT-LER"},
    };
    if (district < 0 || district >= static_cast<int>(std::size(kAchievements)))
        return {};
    const Achievement& achievement = kAchievements[district];
    return engine::Config::getInstance().get(achievement.key, achievement.fallback);
}
