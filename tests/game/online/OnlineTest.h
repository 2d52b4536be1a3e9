// The fixture of the online-services tests: the headless fixture with a fresh profile and
// profile client, the host messages recorded, the custom events counted, and a real profile
// server (tools/profile-server) on 127.0.0.1 when a test starts one.
#pragma once

#include "ProfileServerProcess.h"
#include "engine/base/Config.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/storage/StoredSettings.h"
#include "host/HostBridge.h"
#include "online/TabrelProfileManager.h"
#include "online/UserProfile.h"
#include "support/HeadlessTest.h"
#include "support/RecordingTransport.h"

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

class OnlineTest : public HeadlessTest {
public:
    static constexpr char kGameId[] = "0123456789abcdef01234567";

protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        host::HostBridge::setTransport(&transport_);
        UserProfile::resetForTests();
        TabrelProfileManager::resetForTests();
        engine::Config::getInstance().set("tabrel.baseUrl", "http://127.0.0.1:9/");
        for (const char* event : {"GPLUS_PROFILE_UPDATED_EVENT", "SCORES_UPLOADED_EVENT",
                                  "LEADERBOARD_FETCHED_EVENT"}) {
            director()->getEventDispatcher()->addCustomEventListener(
                event, [this, event](engine::EventCustom* custom) {
                    ++events_[event];
                    if (std::string(event) == "LEADERBOARD_FETCHED_EVENT") {
                        leaderboard_ = *static_cast<const engine::Value*>(custom->getUserData());
                    }
                });
        }
    }

    void TearDown() override {
        server_.stop();
        UserProfile::resetForTests();
        TabrelProfileManager::resetForTests();
        host::HostBridge::setTransport(nullptr);
        HeadlessTest::TearDown();
    }

    // Starts the server and points the client at it, with the game id set as the launch does.
    void startServer(std::vector<std::string> switches = {}) {
        ASSERT_TRUE(server_.start(dataDir() + "/requests.log", std::move(switches)))
            << server_.why();
        engine::Config::getInstance().set("tabrel.baseUrl", server_.baseUrl());
        TabrelProfileManager::resetForTests();
        TabrelProfileManager::setGameID(kGameId);
    }

    // A new process's view: both singletons forgotten, storage reopened.
    void restart() {
        engine::HttpClient::destroyInstance();
        UserProfile::resetForTests();
        TabrelProfileManager::resetForTests();
        engine::StoredSettings::getInstance()->reopenForTests();
        TabrelProfileManager::setGameID(kGameId);
    }

    // Steps frames (with short real pauses: the answers come over a socket) until every
    // request sent has been answered, or 10 s have passed.
    void settle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (engine::HttpClient::getInstance()->getPendingCount() > 0 &&
               std::chrono::steady_clock::now() < deadline) {
            stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        stepFrames(2);
    }

    void waitUntil(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition() && std::chrono::steady_clock::now() < deadline) {
            stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    std::string stored() {
        return engine::StoredSettings::getInstance()->getString("UserProfile", "");
    }

    // A profile stored by an earlier run.
    void storeProfile(const std::string& id, const std::string& userName = "") {
        UserProfile* profile = UserProfile::getInstance();
        profile->setID(id);
        profile->setUserName(userName);
        profile->saveData();
        restart();
        transport_.messages.clear();
    }

    std::vector<std::string> methodsAndPaths() const {
        std::vector<std::string> out;
        for (const auto& request : server_.requests()) {
            out.push_back(request.method + " " + request.target);
        }
        return out;
    }

    ProfileServerProcess server_;
    RecordingTransport transport_;
    std::map<std::string, int> events_;
    engine::Value leaderboard_;
};
