#include "online/GPGSManager.h"

#include "engine/base/Log.h"
#include "gameservices/AndroidPlatformConfiguration.h"
#include "gameservices/GameServices.h"

gpg::GameServices* GPGSManager::gameServices = nullptr;
bool GPGSManager::isSignedIn = false;

void GPGSManager::InitServices(gpg::AndroidPlatformConfiguration& /*configuration*/) {}

void GPGSManager::UnlockAchievement(const char* achievementId) {
    if (gameServices == nullptr || !gameServices->IsAuthorized() || achievementId == nullptr) {
        return;
    }
    engine::Log::write(engine::LogLevel::INFO, "main", "Achievement unlocked");
    gameServices->Achievements().Unlock(achievementId);
}

void GPGSManager::ShowLeaderboard(const char* /*leaderboardId*/) {}

void GPGSManager::SubmitHighScore(unsigned long long /*score*/, const char* /*leaderboardId*/) {}
