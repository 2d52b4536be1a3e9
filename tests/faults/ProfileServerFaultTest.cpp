// The profile client against the development server when the server fails in each way it can
// be told to, or is killed with requests in flight: the failure is logged, the stored profile
// stays as it was, and once a live server answers on the same address the same client works.
#include "game/online/OnlineTest.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

// The requests a started client with a stored profile sends here, and how the log names each.
struct Sent {
    const char* path;   // after the base address
    const char* answer; // the client's name for its answer
};
const Sent kLogin{"apps/user/login", "login"};
const Sent kUpdate{"apps/user", "profile update"};
const Sent kScore{"apps/score/0123456789abcdef01234567", "score upload"};

struct ServerFault {
    const char* name;
    std::vector<std::string> switches;
    // True when the exchange itself fails (the HTTP client logs it); false when an answer
    // arrives that the client refuses (the client logs it).
    bool exchangeFails;
    bool killedInFlight = false;
    friend void PrintTo(const ServerFault& fault, std::ostream* os) { *os << fault.name; }
};

} // namespace

class ProfileServerFault : public OnlineTest, public ::testing::WithParamInterface<ServerFault> {
protected:
    // A healthy server on the address the client already uses, as a new process.
    void startLiveServerOnTheSamePort(std::vector<std::string> switches = {}) {
        const int port = server_.port();
        server_.stop();
        switches.insert(switches.begin(), {"--port", std::to_string(port)});
        ASSERT_TRUE(live_.start(dataDir() + "/live-requests.log", switches)) << live_.why();
        ASSERT_EQ(live_.baseUrl(), server_.baseUrl());
    }

    void TearDown() override {
        live_.stop();
        OnlineTest::TearDown();
    }

    bool failureLogged(const Sent& sent, bool exchangeFails) const {
        if (exchangeFails) {
            return logged("HTTP POST " + server_.baseUrl() + sent.path + " failed");
        }
        return logged(std::string("the ") + sent.answer + " answer is ignored");
    }

    ProfileServerProcess live_;
};

TEST_P(ProfileServerFault, IsLoggedKeepsTheStoredProfileAndTheClientWorksOnceTheServerIsBack) {
    const ServerFault& fault = GetParam();
    startServer(fault.switches);
    storeProfile("stored-id", "kept-name");
    const std::string before = stored();
    ASSERT_NE(before.find("stored-id"), std::string::npos);
    // A delay or silence fails the exchange after this long.
    engine::HttpClient::getInstance()->setTimeoutForRead(1);

    TabrelProfileManager* client = TabrelProfileManager::getInstance(); // logs in
    client->updateTabrelProfile();
    client->updateScore(7);
    if (fault.killedInFlight) {
        waitUntil([&] { return server_.requests().size() == 3; });
        ASSERT_EQ(server_.requests().size(), 3u) << "every request reached the server";
        ASSERT_EQ(engine::HttpClient::getInstance()->getPendingCount(), 3u);
        server_.stop();
    }
    settle();
    stepSeconds(1);

    for (const Sent& sent : {kLogin, kUpdate, kScore}) {
        EXPECT_TRUE(failureLogged(sent, fault.exchangeFails)) << sent.path;
    }
    EXPECT_EQ(stored(), before) << "the stored profile changed";
    EXPECT_EQ(UserProfile::getInstance()->getID(), "stored-id");
    EXPECT_EQ(UserProfile::getInstance()->getUserName(), "kept-name");
    EXPECT_EQ(events_["SCORES_UPLOADED_EVENT"], 0);
    EXPECT_EQ(engine::HttpClient::getInstance()->getPendingCount(), 0u);

    // The same client, no restart: the next requests go through and their answers are taken.
    startLiveServerOnTheSamePort({"--new-user-id", "merged-id"});
    client->updateScore(8);
    client->updateTabrelProfile();
    settle();
    EXPECT_EQ(events_["SCORES_UPLOADED_EVENT"], 1);
    EXPECT_EQ(UserProfile::getInstance()->getID(), "merged-id");
    EXPECT_NE(stored().find("\"id\":\"merged-id\""), std::string::npos);
    EXPECT_EQ(live_.requests().size(), 3u) << "score, update and the login after it";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ProfileServerFault,
    ::testing::Values(ServerFault{"Status500", {"--fail"}, true},
                      ServerFault{"NotJson", {"--non-json"}, false},
                      ServerFault{"StatusNotSuccess", {"--status", "error"}, false},
                      ServerFault{"AnswerPastTheTimeOut", {"--delay-ms", "3000"}, true},
                      ServerFault{"NoAnswer", {"--no-answer"}, true},
                      ServerFault{
                          "KilledWithRequestsInFlight", {"--delay-ms", "20000"}, true, true}),
    [](const auto& param) { return std::string(param.param.name); });

// The first contact is the one moment the client has nothing stored: a server killed while the
// anonymous profile is being made must leave nothing half-made, and the next attempt succeeds.
class FirstContactFault : public OnlineTest {};

TEST_F(FirstContactFault, AServerKilledMidRequestLeavesNoProfileAndTheNextAttemptMakesOne) {
    startServer({"--delay-ms", "20000"});
    const int port = server_.port();
    TabrelProfileManager* client = TabrelProfileManager::getInstance(); // asks for a profile
    waitUntil([&] { return server_.requests().size() == 1; });
    ASSERT_EQ(server_.requests().size(), 1u);
    server_.stop();
    settle();

    EXPECT_TRUE(logged("HTTP POST " + server_.baseUrl() + "apps/" + kGameId + "/user failed"));
    EXPECT_EQ(UserProfile::getInstance()->getID(), "");
    EXPECT_FALSE(engine::StoredSettings::getInstance()->hasKey("UserProfile"));

    ProfileServerProcess live;
    ASSERT_TRUE(live.start(dataDir() + "/live-requests.log", {"--port", std::to_string(port)}))
        << live.why();
    client->createAnonymousProfile();
    settle();
    EXPECT_EQ(UserProfile::getInstance()->getID(), "5f0000000000000000000001");
    EXPECT_NE(stored().find("\"id\":\"5f0000000000000000000001\""), std::string::npos);
    ASSERT_EQ(live.requests().size(), 2u) << "the profile, then the login";
    EXPECT_EQ(live.requests().back().target, "/apps/user/login");
}
