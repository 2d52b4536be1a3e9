// The client of the profile and leaderboard server: an anonymous server record on first contact,
// a login at each start, the game-services profile copied in after a sign-in, score upload and
// leaderboard download. Answers are routed by request tag (and method) on the main thread. A
// request that fails changes nothing and is not retried: the HTTP client logs a failed exchange,
// and an answer that is not JSON, or not of status "success", gets one warning naming the request.
//
// Settings (engine::Config; VANTU_TABREL_BASEURL and so on override them):
//   tabrel.baseUrl      production base address, ends with "/"
//   tabrel.testBaseUrl  test server's base address (port 3000), used in test mode
//   tabrel.testGameId   the 24-hex-digit game id used in test mode
//   tabrel.channelTag   the distribution channel's tag, sent as "publisherId" (getChannelTag)
// Point vantu-viror at a local tools/profile-server by setting tabrel.baseUrl.
#pragma once

#include "engine/base/Value.h"

#include <string>

namespace engine {
class HttpClient;
class HttpResponse;
} // namespace engine

class UserProfile;

class TabrelProfileManager {
public:
    // The distribution channel's tag: a short lower-case word, 1 to 16 letters a-z. The launch
    // tags the push service with it ("publisher"); the anonymous-profile request sends it.
    static constexpr char kChannelTagKey[] = "tabrel.channelTag";
    static constexpr char kDefaultChannelTag[] = "desktop";

    // Made on first call, which runs init() (and so sends its first request).
    static TabrelProfileManager* getInstance();
    // Forgets the instance and the settings (answers still on their way are dropped); the next
    // use reads the settings again as a new process would.
    static void resetForTests();

    static bool isTabrelInitialized();
    static void setTabrelInitialized(bool initialized);
    // Must come before any request: it builds the addresses.
    static void setGameID(const std::string& id);
    // true: the test server and test game id replace the others; false does nothing.
    static void setTestMode(bool testMode);
    static void updateUrls();

    // The tabrel.channelTag setting, read with the others; a value of another form is refused
    // with one warning naming the setting, and kDefaultChannelTag is used in its place.
    static std::string getChannelTag();
    static std::string getBaseUrl();
    static std::string getGameId();
    static std::string getScoreUrl();

    void init();
    void createAnonymousProfile();
    // afterUpdate: true when the login follows a profile update.
    void userLogin(bool afterUpdate);
    void updateTabrelProfile();
    // Takes the values of the host's "getPlayGameUserInfo".
    void uploadGooglePlayProfile(const engine::ValueMap& dictionary);
    void doAfterGPGSLogin();
    void updateScore(int score);
    void fetchLeaderboard(int offset, int limit);
    // A social-network profile as JSON text.
    void fetchDetailsFBCallback(std::string& json);
    void doAfterFBLogin() {}
    void fetchFriendsScores() {}

    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);

    bool isLoginAfterUpdate() const { return loginAfterUpdate; }

private:
    TabrelProfileManager() = default;

    void handleAnonProfileResponse(const std::string& body);
    void handleProfileUpdate(const std::string& body);
    void handleUserLogin(const std::string& body);
    void handleUpdateScore(const std::string& body);
    void handleFetchLeaderboard(const std::string& body);

    UserProfile* _userProfile = nullptr;
    bool loginAfterUpdate = false;
};
