/*
 * Drives DesktopHost by HostBridge messages and static method calls, and checks what comes out:
 * answers sent back, pages opened, rumbles, and layers laid over the running scene. The fixture
 * gives the host hooks that only record, installs it and starts a scene; listen() then notes the
 * host's answers. Answers and layers are looked for after later frames, so a test steps the engine
 * between a message and its check.
 */
#include "desktop/DesktopHost.h"
#include "desktop/HouseAdLayer.h"
#include "desktop/NoticeLayer.h"
#include "engine/base/Config.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "host/HostBridge.h"
#include "host/StaticMethods.h"
#include "online/GPGSManager.h"
#include "support/HeadlessTest.h"

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using desktop::DesktopHost;

namespace {

class DesktopHostTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        DesktopHost::Hooks hooks;
        hooks.openURL = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        hooks.rumble = [this](int ms) { rumbles.push_back(ms); };
        deskHost = std::make_unique<DesktopHost>(std::move(hooks));
        deskHost->install();
        scene = Scene::create();
        screen = Layer::create();
        scene->addChild(screen);
        director()->runWithScene(scene);
        stepFrames(1);
    }
    void TearDown() override {
        // Takes away what listen() registered under the same group name: those handlers capture
        // this fixture and must not outlive it.
        host::HostBridge::removeGroup("test");
        deskHost.reset();
        // The settings are one shared instance, so a page address or leaderboard setting left in
        // it could reach the next test.
        Config::getInstance().clear();
        HeadlessTest::TearDown();
    }
    // Records what arrives under a message name.
    void listen(const std::string& name) {
        // Writes the message as one line, so a test can compare name and parameters at once:
        // following=false gives "handleTwitterFollow following=false", and no parameters leave the
        // bare name.
        host::HostBridge::addHandler("test", name, screen, [this, name](const ValueMap& params) {
            std::string text = name;
            for (const auto& [key, value] : params) {
                text += " " + key + "=" + value.asString();
            }
            received.push_back(text);
        });
    }
    // Finds the first direct child of the scene that is a T, null when there is none; a layer
    // nested deeper would not be found.
    template <typename T> T* overlay() const {
        for (Node* child : scene->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) {
                return found;
            }
        }
        return nullptr;
    }

    std::unique_ptr<DesktopHost> deskHost;
    Scene* scene = nullptr;
    Layer* screen = nullptr;
    std::vector<std::string> opened;
    std::vector<int> rumbles;
    std::vector<std::string> received;
};

} // namespace

TEST_F(DesktopHostTest, AnswersTheUserAgentAndTheFollowCheckOnALaterFrame) {
    listen("setUserAgent");
    listen("handleTwitterFollow");
    host::HostBridge::send("fetchUserAgent");
    host::HostBridge::send("checkForTwitterFollow");
    host::HostBridge::send("connectGApiClient");
    EXPECT_TRUE(received.empty()) << "answers come on a later frame, never inside send()";
    stepFrames(3);
    // Only the two names listened for are counted, so this says nothing of an answer to
    // connectGApiClient.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].rfind("setUserAgent user-agent=VantuViror/", 0), 0u) << received[0];
    EXPECT_EQ(received[1], "handleTwitterFollow following=false");
}

TEST_F(DesktopHostTest, OpensPagesFromSettingsAndReportsTheReturnOnce) {
    Config::getInstance().set(DesktopHost::kTwitterPageKey, "https://example.org/follow");
    int resumed = 0;
    director()->getEventDispatcher()->addCustomEventListener("APP_RESUMED_EVENT",
                                                             [&](EventCustom*) { ++resumed; });
    deskHost->onForeground();
    EXPECT_EQ(resumed, 0) << "no page was opened";
    host::HostBridge::send("openTwitterFanPage");
    EXPECT_TRUE(host::StaticMethods::callVoid(host::kActivityClass, "fbLike", "()V", {}));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/follow",
                                                "https://www.facebook.com/VantuViror"}));
    // Two pages were opened above, yet the first return reports once for both, and the second
    // finds nothing left to report.
    deskHost->onForeground();
    deskHost->onForeground();
    EXPECT_EQ(resumed, 1);
}

TEST_F(DesktopHostTest, HasNoLeaderboardScreenUnlessASettingGivesOne) {
    EXPECT_FALSE(GPGSManager::hasLeaderboardScreen()) << "the result panels leave the trophy out";
    Config::getInstance().set(GPGSManager::kLeaderboardScreenKey, "true");
    EXPECT_TRUE(GPGSManager::hasLeaderboardScreen()) << "a settings file may bring it back";
}

TEST_F(DesktopHostTest, VibrationRumblesTheGamepad) {
    EXPECT_TRUE(host::StaticMethods::callVoid(host::kActivityClass, "vibrate", "(I)V", {300}));
    // A signature other than (I)V is refused and rumbles nothing, so the list below holds a single
    // 300.
    EXPECT_FALSE(host::StaticMethods::callVoid(host::kActivityClass, "vibrate", "(J)V", {300}));
    EXPECT_EQ(rumbles, (std::vector<int>{300}));
}

TEST_F(DesktopHostTest, AHouseAdCoversTheGameThenRewardsOnce) {
    listen("awardPointsForAdView");
    int gameTouches = 0;
    auto* game = EventListenerTouchAllAtOnce::create();
    game->onTouchesBegan = [&](const std::vector<Touch*>&, Event*) { ++gameTouches; };
    // The listener hangs on screen, a child of the scene like the ad, so its count shows which
    // touches get past the ad.
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(game, screen);

    host::HostBridge::send("showInterstitial", {{"for_coins", "true"}});
    stepFrames(1);
    ASSERT_NE(overlay<desktop::HouseAdLayer>(), nullptr);
    tap({300, 300});
    EXPECT_EQ(gameTouches, 0) << "the ad takes every touch while it is up";
    // The close box is not touched here: the ad ends when its time is up, and one reward has
    // arrived by then.
    stepSeconds(DesktopHost::kHouseAdSeconds);
    stepFrames(2);
    EXPECT_EQ(overlay<desktop::HouseAdLayer>(), nullptr);
    EXPECT_EQ(received, (std::vector<std::string>{"awardPointsForAdView"}));
    tap({300, 300});
    EXPECT_EQ(gameTouches, 1);

    // Closed early by its close box: one reward too.
    received.clear();
    host::HostBridge::send("showInterstitial", {{"for_coins", "true"}});
    stepFrames(1);
    Rect box = desktop::HouseAdLayer::closeBox();
    tap({box.getMidX(), box.getMidY()});
    // Waits past the ad's full length, so a timer still running after the early close would show
    // up as a second reward.
    stepSeconds(DesktopHost::kHouseAdSeconds + 1);
    EXPECT_EQ(received, (std::vector<std::string>{"awardPointsForAdView"}));
}

TEST_F(DesktopHostTest, ShowsAMessageBrieflyAndIgnoresUnknownOnes) {
    host::HostBridge::send("showMessage", {{"message", "You earned 100 coins"}});
    stepFrames(1);
    auto* notice = overlay<desktop::NoticeLayer>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getText(), "You earned 100 coins");
    stepSeconds(desktop::NoticeLayer::kSeconds + 0.5);
    EXPECT_EQ(overlay<desktop::NoticeLayer>(), nullptr);

    host::HostBridge::send("somethingNew");
    // Sent twice to show that an unknown name is logged once, not once per send.
    host::HostBridge::send("somethingNew");
    EXPECT_EQ(countLogged("no answer for 'somethingNew'"), 1);
}
