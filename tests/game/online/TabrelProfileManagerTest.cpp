/*
 * Runs the profile client against a real profile server and checks both ends: the requests the
 * server logged, and the profile, stored text and events left in the game. A test usually calls
 * startServer, then storeProfile if the player is to be known already, and then getInstance, which
 * sends the first request. Answers are handled only while frames are stepped, so settle or
 * waitUntil must come before checks on them. The server's switches choose the answers, and the
 * failure and update cases are tables of such switches.
 */
#include "OnlineTest.h"

#include "online/GPGSManager.h"

using Fields = std::vector<std::pair<std::string, std::string>>;

namespace {
// The id the tests expect from the server for a newly created profile.
const std::string kServerUserId = "5f0000000000000000000001";
// The anonymous create names the game in its path; the login and update paths do not.
const std::string kAnon = std::string("POST /apps/") + OnlineTest::kGameId + "/user";
const std::string kLogin = "POST /apps/user/login";
const std::string kUpdate = "POST /apps/user";
} // namespace

TEST_F(OnlineTest, FirstStartCreatesAnAnonymousProfileStoresItAndLogsIn) {
    startServer({"--user-name", "rider-7"});
    // With no id in the profile, getting the client is enough to send the create request. The
    // login follows once the answer has brought an id, which is why one settle covers both.
    TabrelProfileManager* client = TabrelProfileManager::getInstance();
    settle();

    EXPECT_EQ(methodsAndPaths(), (std::vector<std::string>{kAnon, kLogin}));
    EXPECT_EQ(UserProfile::getInstance()->getID(), kServerUserId);
    EXPECT_EQ(UserProfile::getInstance()->getUserName(), "rider-7");
    EXPECT_NE(stored().find("\"id\":\"" + kServerUserId + "\""), std::string::npos);
    EXPECT_FALSE(client->isLoginAfterUpdate());
    const auto login = server_.requests().at(1);
    // The login must carry the id just received, as its first field.
    EXPECT_EQ(ProfileServerProcess::formDecode(login.body).at(0),
              (std::pair<std::string, std::string>{"userId", kServerUserId}));
}

TEST_F(OnlineTest, AnAnonymousAnswerWithAnEmptyUserNameKeepsTheOldName) {
    // May be set before startServer, which resets the client but leaves the profile alone.
    UserProfile::getInstance()->setUserName("Old Name");
    startServer({"--user-name", ""});
    TabrelProfileManager::getInstance();
    settle();
    EXPECT_EQ(UserProfile::getInstance()->getID(), kServerUserId);
    EXPECT_EQ(UserProfile::getInstance()->getUserName(), "Old Name");
}

TEST_F(OnlineTest, ALaterStartOnlyLogsIn) {
    startServer();
    storeProfile("stored-id", "kept");
    TabrelProfileManager::getInstance();
    settle();
    EXPECT_EQ(methodsAndPaths(), (std::vector<std::string>{kLogin}));
    EXPECT_EQ(UserProfile::getInstance()->getID(), "stored-id");
    // storeProfile has cleared the recorded messages, so this counts only what the later start
    // sent.
    EXPECT_EQ(transport_.count("fetchUserAgent"), 0);
}

struct UpdateCase {
    const char* name;
    std::vector<std::string> switches;
    // The id expected in the profile, in storage and in a second login, if there is one.
    std::string idAfter;
    bool logsInAgain;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const UpdateCase& c, std::ostream* os) { *os << c.name; }
};

class ProfileUpdate : public OnlineTest, public ::testing::WithParamInterface<UpdateCase> {};

// The first login comes from the start, the update from the call. What follows depends on the
// answer: an empty new id ends the exchange, a filled one is stored and logged in, and a missing
// one logs in again with the old id.
TEST_P(ProfileUpdate, FollowsTheAnswersNewUserId) {
    const UpdateCase& c = GetParam();
    startServer(c.switches);
    storeProfile("old-id");
    TabrelProfileManager* client = TabrelProfileManager::getInstance();
    settle();
    client->updateTabrelProfile();
    settle();

    std::vector<std::string> expected = {kLogin, kUpdate};
    if (c.logsInAgain) {
        expected.push_back(kLogin);
    }
    EXPECT_EQ(methodsAndPaths(), expected);
    EXPECT_EQ(UserProfile::getInstance()->getID(), c.idAfter);
    EXPECT_NE(stored().find("\"id\":\"" + c.idAfter + "\""), std::string::npos);
    if (c.logsInAgain) {
        // The last request is the second login, whose first field is the user id; it must already
        // be the new one.
        EXPECT_EQ(ProfileServerProcess::formDecode(server_.requests().back().body).at(0).second,
                  c.idAfter);
    }
    EXPECT_FALSE(client->isLoginAfterUpdate());
}

INSTANTIATE_TEST_SUITE_P(
    OnlineTest, ProfileUpdate,
    ::testing::Values(
        UpdateCase{"EmptyNewIdChangesNothingMore", {"--new-user-id", ""}, "old-id", false},
        UpdateCase{"NewIdIsStoredAndLoggedIn", {"--new-user-id", "merged-id"}, "merged-id", true},
        UpdateCase{"NoNewIdLogsInAgain", {"--no-new-user-id"}, "old-id", true}),
    [](const auto& param) { return std::string(param.param.name); });

// Without a new id in the answer, the update leads to a second login. The delay holds each answer
// back long enough to look at the flag in between.
TEST_F(OnlineTest, LoginAfterUpdateHoldsUntilTheLoginAnswers) {
    startServer({"--no-new-user-id", "--delay-ms", "300"});
    storeProfile("old-id");
    TabrelProfileManager* client = TabrelProfileManager::getInstance();
    settle();
    client->updateTabrelProfile();
    // Waits for the third request to reach the server, not for its answer. settle would run on
    // until the login was answered, and the flag would be down again.
    waitUntil([&] { return server_.requests().size() == 3; });
    ASSERT_EQ(methodsAndPaths().size(), 3u);
    EXPECT_TRUE(client->isLoginAfterUpdate());
    settle();
    EXPECT_FALSE(client->isLoginAfterUpdate());
}

TEST_F(OnlineTest, ScoreUploadAndLeaderboardInFlightTogetherAreRoutedByMethod) {
    startServer({"--delay-ms", "100"});
    storeProfile("id-1");
    TabrelProfileManager* client = TabrelProfileManager::getInstance();
    settle();
    client->updateScore(42);
    client->fetchLeaderboard(5, 10);
    // Shows that the two really overlap. They go to the same path, so only the method can tell
    // their answers apart.
    EXPECT_EQ(engine::HttpClient::getInstance()->getPendingCount(), 2u);
    settle();

    EXPECT_EQ(events_["SCORES_UPLOADED_EVENT"], 1);
    // The page has no "status" and is handed on all the same.
    EXPECT_EQ(events_["LEADERBOARD_FETCHED_EVENT"], 1);
    // Offset and limit come back as the 5 and 10 asked for, which ties this page to its request.
    EXPECT_EQ(leaderboard_.asValueMap().at("offset").asString(), "5");
    EXPECT_EQ(leaderboard_.asValueMap().at("limit").asString(), "10");
    EXPECT_EQ(leaderboard_.asValueMap().count("scores"), 1u);
}

struct FailureCase {
    const char* name;
    std::vector<std::string> switches;
    // The server is started and then stopped, so the client holds an address where nothing
    // listens.
    bool serverDown;
    // A leaderboard page is read without "status", so only transport faults and non-JSON stop it.
    bool leaderboardStillFetched = false;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class Failure : public OnlineTest, public ::testing::WithParamInterface<FailureCase> {};

// Sends the create, a score and a leaderboard request into each kind of failure. None may touch
// the profile, store it or be sent again, and only a page that is still readable may raise its
// event.
TEST_P(Failure, ChangesNothingDispatchesNothingAndRetriesNothing) {
    const FailureCase& c = GetParam();
    startServer(c.switches);
    if (c.serverDown) {
        server_.stop();
    }
    // Ends the requests that the server never answers; settle itself gives up after 10 s.
    engine::HttpClient::getInstance()->setTimeoutForRead(1);
    UserProfile::getInstance()->setUserName("before");
    TabrelProfileManager* client = TabrelProfileManager::getInstance();
    client->updateScore(7);
    client->fetchLeaderboard(0, 10);
    settle();
    // Steps on for another second, so that a retry would have time to show up in the counts below.
    stepSeconds(1);

    EXPECT_EQ(UserProfile::getInstance()->getID(), "");
    EXPECT_EQ(UserProfile::getInstance()->getUserName(), "before");
    EXPECT_FALSE(engine::StoredSettings::getInstance()->hasKey("UserProfile"));
    EXPECT_EQ(events_["SCORES_UPLOADED_EVENT"], 0);
    EXPECT_EQ(events_["GPLUS_PROFILE_UPDATED_EVENT"], 0);
    EXPECT_EQ(events_["LEADERBOARD_FETCHED_EVENT"], c.leaderboardStillFetched ? 1 : 0);
    // The create, the score and the leaderboard. A fourth would be a retry, or a login sent
    // although no id had arrived.
    EXPECT_EQ(server_.requests().size(), c.serverDown ? 0u : 3u);

    // The next start asks again.
    if (!c.serverDown) {
        restart();
        TabrelProfileManager::getInstance();
        // Waits for the request to arrive and not for an answer, which the no-answer case would
        // not give. Nothing was stored, so it must be the create again.
        waitUntil([&] { return server_.requests().size() == 4; });
        EXPECT_EQ(methodsAndPaths().back(), kAnon);
    }
}

INSTANTIATE_TEST_SUITE_P(
    OnlineTest, Failure,
    ::testing::Values(FailureCase{"NoServer", {}, true},
                      FailureCase{"TimeOut", {"--no-answer"}, false},
                      FailureCase{"Status500", {"--fail"}, false},
                      FailureCase{"NotJson", {"--non-json"}, false},
                      FailureCase{"StatusNotSuccess", {"--status", "error"}, false, true}),
    [](const auto& param) { return std::string(param.param.name); });

// Expects six requests: create, login, update, the login after the update, score and leaderboard.
// The first four are compared field by field, the last two by hand.
TEST_F(OnlineTest, RequestsCarryTheirExactFieldsAndHeader) {
    startServer({"--no-new-user-id"});
    // Holds the characters that form encoding must escape, with multi-byte UTF-8 among them, so a
    // field encoded wrongly would split or change.
    const std::string odd = "A&B=C d\xC3\xBC\xE2\x82\xAC+%";
    UserProfile* profile = UserProfile::getInstance();
    // Set before the client exists, because the create request already carries the agent and both
    // push fields. The line break must be dropped, leaving the rest of the text in the same
    // header, as the expected agent below shows.
    profile->setUserAgent("Agent/1.0 " + odd + "\r\nX-Injected: 1");
    profile->setPushId("push " + odd);
    profile->setPushRegId("reg=1&x");
    TabrelProfileManager* client = TabrelProfileManager::getInstance();
    settle();
    // Set after the first login, since these fields travel in the update.
    profile->setFirstName("First" + odd);
    profile->setLastName("Last");
    profile->setEmail("a&b@example.com");
    profile->setPicture("http://x/p?a=1&b=2");
    profile->setGender("male");
    profile->setLocation("Lagos, NG");
    profile->setPhoneNo("+234 1");
    profile->setGoogleId("g-1");
    client->updateTabrelProfile();
    settle();
    client->updateScore(42);
    client->fetchLeaderboard(5, 10);
    settle();

    auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 6u);
    const std::string agent = "Agent/1.0 " + odd + "X-Injected: 1";
    // Read back from the profile, as the name is whatever the server answered.
    const std::string userName = profile->getUserName();
    const std::string userId = profile->getID();
    struct Expected {
        std::string target;
        bool withAgent;
        Fields fields;
    };
    // The order of the fields counts, because the bodies are compared as text too.
    const std::vector<Expected> expected = {
        {std::string("/apps/") + kGameId + "/user",
         true,
         {{"gameId", kGameId},
          {"pushId", "push " + odd},
          {"pushRegId", "reg=1&x"},
          {"publisherId", engine::Config::getInstance().get("tabrel.channelTag")}}},
        {"/apps/user/login",
         true,
         {{"userId", kServerUserId},
          {"gameId", kGameId},
          {"pushId", "push " + odd},
          {"pushRegId", "reg=1&x"}}},
        {"/apps/user",
         true,
         {{"gameId", kGameId},
          {"firstName", "First" + odd},
          {"lastName", "Last"},
          {"email", "a&b@example.com"},
          {"picture", "http://x/p?a=1&b=2"},
          {"userName", userName},
          {"gender", "male"},
          {"location", "Lagos, NG"},
          {"pushId", "push " + odd},
          {"pushRegId", "reg=1&x"},
          {"phoneNo", "+234 1"},
          {"gp_id", "g-1"}}},
        {"/apps/user/login",
         true,
         {{"userId", userId},
          {"gameId", kGameId},
          {"pushId", "push " + odd},
          {"pushRegId", "reg=1&x"}}},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].target);
        EXPECT_EQ(requests[i].method, "POST");
        EXPECT_EQ(requests[i].target, expected[i].target);
        EXPECT_EQ(requests[i].userAgent, agent);
        // The body must match the client's own encoder, and the next check decodes it with
        // separate code, so a mistake in the encoder cannot hide itself.
        EXPECT_EQ(requests[i].body, engine::HttpClient::formEncode(expected[i].fields));
        EXPECT_EQ(ProfileServerProcess::formDecode(requests[i].body), expected[i].fields);
    }
    // Score and leaderboard are in flight together and may reach the server in either order.
    if (requests[4].method == "GET") {
        std::swap(requests[4], requests[5]);
    }
    // Score and leaderboard carry no agent of the profile's.
    EXPECT_EQ(requests[4].method, "POST");
    EXPECT_EQ(requests[4].target, std::string("/apps/score/") + kGameId);
    EXPECT_EQ(requests[4].body, "score=42");
    EXPECT_NE(requests[4].userAgent, agent);
    EXPECT_EQ(requests[5].method, "GET");
    EXPECT_EQ(requests[5].target, std::string("/apps/score/") + kGameId + "?offset=5&limit=10");
    EXPECT_EQ(requests[5].body, "");
    EXPECT_NE(requests[5].userAgent, agent);
}

TEST_F(OnlineTest, GooglePlayProfileIsCopiedSavedAnnouncedAndSent) {
    // The empty new id keeps a second login from following, so the update stays the last request,
    // which the end of the test relies on.
    startServer({"--new-user-id", ""});
    storeProfile("id-1");
    TabrelProfileManager* client = TabrelProfileManager::getInstance();
    settle();
    // The keys are spelled unevenly, "userID" and "Gender" beside "firstname", and must be matched
    // exactly so.
    client->uploadGooglePlayProfile({{"userID", engine::Value("g-9")},
                                     {"image", engine::Value("http://img")},
                                     {"name", engine::Value("Ada L")},
                                     {"firstname", engine::Value("Ada")},
                                     {"lastname", engine::Value("Lovelace")},
                                     {"Gender", engine::Value("female")},
                                     {"email", engine::Value("ada@example.com")}});
    // Checked before settle: the copying, saving and announcing happen within the call, and only
    // the update's answer needs frames.
    EXPECT_EQ(events_["GPLUS_PROFILE_UPDATED_EVENT"], 1);
    const UserProfile* p = UserProfile::getInstance();
    EXPECT_EQ(p->getGoogleId(), "g-9");
    EXPECT_EQ(p->getPicture(), "http://img");
    EXPECT_EQ(p->getUserName(), "Ada L");
    EXPECT_EQ(p->getFirstName(), "Ada");
    EXPECT_EQ(p->getLastName(), "Lovelace");
    EXPECT_EQ(p->getGender(), "female");
    EXPECT_EQ(p->getEmail(), "ada@example.com");
    EXPECT_EQ(p->getLocation(), ""); // absent key
    EXPECT_NE(stored().find("\"firstName\":\"Ada\""), std::string::npos);
    settle();
    const auto update = ProfileServerProcess::formDecode(server_.requests().back().body);
    EXPECT_EQ(methodsAndPaths().back(), kUpdate);
    EXPECT_EQ(update.back(), (std::pair<std::string, std::string>{"gp_id", "g-9"}));
}

TEST_F(OnlineTest, SocialProfileFieldsAreMapped) {
    startServer({"--new-user-id", ""});
    storeProfile("id-1");
    TabrelProfileManager* client = TabrelProfileManager::getInstance();
    settle();
    std::string json =
        R"({"first_name":"Tunde","last_name":"Ade","name":"Tunde A","email":"t@example.com",)"
        R"("gender":"male","id":"fb-5","location":{"name":"Lagos"},)"
        R"("picture":{"data":{"url":"http://pic"}}})";
    // The place name and the picture address are nested, at location.name and picture.data.url,
    // while the other fields lie at the top level.
    client->fetchDetailsFBCallback(json);
    const UserProfile* p = UserProfile::getInstance();
    EXPECT_EQ(p->getFirstName(), "Tunde");
    EXPECT_EQ(p->getLastName(), "Ade");
    EXPECT_EQ(p->getUserName(), "Tunde A");
    EXPECT_EQ(p->getEmail(), "t@example.com");
    EXPECT_EQ(p->getGender(), "male");
    EXPECT_EQ(p->getFacebookID(), "fb-5");
    EXPECT_EQ(p->getLocation(), "Lagos");
    EXPECT_EQ(p->getPicture(), "http://pic");
    EXPECT_NE(stored().find("\"facebookId\":\"fb-5\""), std::string::npos);
    settle();
    EXPECT_EQ(methodsAndPaths().back(), kUpdate);
}

TEST_F(OnlineTest, SocialTextThatIsNotJsonStillSavesAndSendsTheUpdate) {
    startServer({"--new-user-id", ""});
    storeProfile("id-1", "kept");
    TabrelProfileManager* client = TabrelProfileManager::getInstance();
    settle();
    // Text that cannot be parsed leaves the profile's fields as they were, yet the save and the
    // update still go ahead.
    std::string json = "{not json";
    client->fetchDetailsFBCallback(json);
    EXPECT_EQ(UserProfile::getInstance()->getUserName(), "kept");
    settle();
    EXPECT_EQ(methodsAndPaths().back(), kUpdate);
}

TEST_F(OnlineTest, GameServicesLoginAsksTheHostOnlyWhenSignedIn) {
    storeProfile("id-1");
    TabrelProfileManager* client = TabrelProfileManager::getInstance();
    client->doAfterGPGSLogin();
    EXPECT_EQ(transport_.count("connectGApiClient"), 0);
    // The flag is static, so it is put back at once and later tests start signed out.
    GPGSManager::isSignedIn = true;
    client->doAfterGPGSLogin();
    GPGSManager::isSignedIn = false;
    EXPECT_EQ(transport_.count("connectGApiClient"), 1);
}

TEST_F(OnlineTest, AddressesFollowTheGameIdAndTestMode) {
    TabrelProfileManager::setGameID("abc");
    EXPECT_EQ(TabrelProfileManager::getScoreUrl(), "http://127.0.0.1:9/apps/score/abc");
    TabrelProfileManager::setTestMode(false);
    EXPECT_EQ(TabrelProfileManager::getBaseUrl(), "http://127.0.0.1:9/");
    // Test mode replaces the game id as well as the base address, so the "abc" set above no longer
    // counts.
    TabrelProfileManager::setTestMode(true);
    EXPECT_EQ(TabrelProfileManager::getBaseUrl(),
              engine::Config::getInstance().get("tabrel.testBaseUrl"));
    EXPECT_EQ(TabrelProfileManager::getGameId(),
              engine::Config::getInstance().get("tabrel.testGameId"));
    // As long as the fixture's own game id.
    EXPECT_EQ(TabrelProfileManager::getGameId().size(), 24u);
}

// The flag is read and set without getting the client, so no request is sent.
TEST_F(OnlineTest, TabrelInitializedIsAPlainFlag) {
    EXPECT_FALSE(TabrelProfileManager::isTabrelInitialized());
    TabrelProfileManager::setTabrelInitialized(true);
    EXPECT_TRUE(TabrelProfileManager::isTabrelInitialized());
}
