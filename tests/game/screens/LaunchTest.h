// The fixture of the launch and first-screen tests: the headless fixture with the game's host
// messages recorded, a fresh profile and profile client whose server address is a closed port on
// this machine (requests fail at once and nothing leaves it), and an economy secret in the
// settings, as a launch finds them.
#pragma once

#include "engine/base/Config.h"
#include "engine/net/HttpClient.h"
#include "game/screens/ScreenTest.h"
#include "host/HostBridge.h"
#include "online/TabrelProfileManager.h"
#include "online/UserProfile.h"
#include "support/RecordingTransport.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class LaunchTest : public ScreenTest<> {
protected:
    static constexpr char kServer[] = "http://127.0.0.1:9/";
    // 38 characters, the form of the game's own.
    static constexpr char kSecret[] = "launch-tests:Kq7#vW2!pX9$rT4^mZ6&bN3*y";

    void SetUp() override {
        ScreenTest::SetUp();
        host::HostBridge::setTransport(&sent_);
        UserProfile::resetForTests();
        TabrelProfileManager::resetForTests();
        engine::Config::getInstance().set("tabrel.baseUrl", kServer);
        engine::Config::getInstance().set("economy.secret", kSecret);
    }

    void TearDown() override {
        UserProfile::resetForTests();
        TabrelProfileManager::resetForTests();
        host::HostBridge::setTransport(nullptr);
        ScreenTest::TearDown();
    }

    // Messages of that name sent to the host so far.
    int sent(const std::string& name) const { return sent_.count(name); }

    // Requests the profile client has sent, answered (failed, logged) or still on their way.
    int profileRequests() {
        int failed = 0;
        for (const std::string& line : logLines()) {
            failed += line.find(kServer) != std::string::npos &&
                              line.find(" failed: ") != std::string::npos
                          ? 1
                          : 0;
        }
        return failed + static_cast<int>(engine::HttpClient::getInstance()->getPendingCount());
    }

    // Steps frames, with short real pauses (answers come from another thread), until the
    // condition holds or `seconds` of real time have passed.
    bool stepUntil(const std::function<bool()>& condition, double seconds = 5) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // What the game sent to the host activity.
    RecordingTransport sent_;
};
