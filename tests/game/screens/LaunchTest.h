// The fixture of the launch and first-screen tests: the headless fixture with the game's host
// messages recorded, a fresh profile and profile client whose server address is a closed port on
// this machine (requests fail at once and nothing leaves it), and an economy secret in the
// settings, as a launch finds them.
#pragma once

#include "engine/base/Config.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "host/HostBridge.h"
#include "online/TabrelProfileManager.h"
#include "online/UserProfile.h"
#include "support/HeadlessTest.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// What the game sent to the host activity, as JSON texts.
class SentToHost : public host::MessageTransport {
public:
    void sendToHost(const std::string& json) override { messages.push_back(json); }
    int count(const std::string& name) const {
        int n = 0;
        for (const std::string& message : messages) {
            n += message.find("\"" + name + "\"") != std::string::npos ? 1 : 0;
        }
        return n;
    }
    std::vector<std::string> messages;
};

class LaunchTest : public HeadlessTest {
protected:
    static constexpr char kServer[] = "http://127.0.0.1:9/";
    // 38 characters, the form of the game's own.
    static constexpr char kSecret[] = "launch-tests:Kq7#vW2!pX9$rT4^mZ6&bN3*y";

    void SetUp() override {
        HeadlessTest::SetUp();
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
        HeadlessTest::TearDown();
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

    // The running scene's first layer as T; null when it is another class or during a
    // transition.
    template <typename T> T* runningScreen() const {
        engine::Scene* running = director()->getRunningScene();
        if (!running || running->getChildren().empty()) {
            return nullptr;
        }
        return dynamic_cast<T*>(running->getChildren().at(0));
    }

    SentToHost sent_;
};
