// The game's link to the platform's game services (achievements, leaderboards, sign-in). Nothing
// here creates a connection, so the leaderboard calls are empty and achievements find no
// authorized connection; the run end and the store call these all the same.
#pragma once

#include <string>

namespace gpg {
class AndroidPlatformConfiguration;
class GameServices;
} // namespace gpg

class GPGSManager {
public:
    GPGSManager() = delete;

    // Null: nothing in this game connects.
    static gpg::GameServices* gameServices;
    // Read by the profile client and the scene base; nothing sets it.
    static bool isSignedIn;

    // Setting: whether the platform has a leaderboard screen to open ("true" unless the program
    // says otherwise). Where it has none, the result panels leave out their leaderboard button.
    static constexpr char kLeaderboardScreenKey[] = "gpg.leaderboardScreen";
    static bool hasLeaderboardScreen();

    static void InitServices(gpg::AndroidPlatformConfiguration& configuration);
    // Only with an authorized connection; otherwise nothing happens.
    static void UnlockAchievement(const char* achievementId);
    static void ShowLeaderboard(const char* leaderboardId);
    static void SubmitHighScore(unsigned long long score, const char* leaderboardId);

    // Identifiers issued by the game-services console, settings like the districts' leaderboard
    // ids: the overall leaderboard ("gpg.leaderboard.overall") and the completion achievement
    // of districts 0 to 2 ("gpg.achievement.marina", ".mushin", ".lere"). Empty for any other
    // district: the last one has no completion achievement.
    static std::string overallLeaderboardId();
    static std::string districtAchievementId(int district);
};
