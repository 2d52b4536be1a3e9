/*
 * Plays the earn-free-coins screen through taps, keys and host messages, and checks the stored
 * coins, the label, the toast and the texts sent back to the host. The fixture puts its own
 * transport and social hooks into static places and restores them afterwards, so no test leaks
 * into the next. A test opens the screen first, because the button, label and toast helpers read
 * the running scene. The ad cooldown is static too and outlives a screen, which is why it is reset
 * before and after each test.
 */
#include "EconomyTest.h"

#include "economy/EarnFreePointScene.h"
#include "engine/base/Config.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "host/HostBridge.h"

#include <functional>
#include <string>
#include <vector>

using engine::KeyCode;
using engine::Node;
using engine::Vec2;

namespace {

// Keeps the host texts in the order they were sent, so a test can count them or clear them between
// steps.
class RecordingTransport : public host::MessageTransport {
public:
    void sendToHost(const std::string& json) override { messages.push_back(json); }
    std::vector<std::string> messages;
};

// Joins the text without escaping, so params must already be valid JSON. Comparisons are on the
// whole string, so key order and spacing matter: hostMessage("x") gives
// {"calling_method_name":"x","calling_method_params":{}}.
std::string hostMessage(const std::string& name, const std::string& params = "{}") {
    return "{\"calling_method_name\":\"" + name + "\",\"calling_method_params\":" + params + "}";
}

std::string cooldownMessage(int seconds) {
    return hostMessage("showMessage", "{\"message\":\"Sorry you can only view an ad every 2 "
                                      "minutes. Please wait " +
                                          std::to_string(seconds) + " more seconds...\"}");
}

} // namespace

// The earn-free-coins screen pushed over a plain screen (the store's place), host messages
// recorded, the ad cooldown as a new process has it, and the social network replaced by one
// the test answers for.
class EarnFreePointSceneTest : public EconomyTest {
protected:
    // The economy has to be up before the hooks are replaced, because the screens opened later
    // read and pay into its store.
    void SetUp() override {
        EconomyTest::SetUp();
        host::HostBridge::setTransport(&transport_);
        EarnFreePointScene::resetAdCooldown();
        // The shipped hooks are kept for TearDown, and for the one test that puts the shipped
        // login check back.
        loggedIn_ = EarnFreePointScene::socialLoggedIn;
        graphRequest_ = EarnFreePointScene::socialGraphRequest;
        EarnFreePointScene::socialLoggedIn = [this] { return socialLoggedIn_; };
        // The callback is parked instead of called, so a test chooses when the network answers,
        // even after the screen has closed.
        EarnFreePointScene::socialGraphRequest = [this](const std::string& path,
                                                        EarnFreePointScene::GraphCallback done) {
            graphPaths_.push_back(path);
            pendingAnswer_ = std::move(done);
        };

        // This scene stays at the bottom of the stack; closed() recognises it once the screen has
        // been popped.
        below_ = engine::Scene::create();
        below_->addChild(engine::Layer::create());
        director()->runWithScene(below_);
        stepFrames(1);
    }

    // The replaced hooks capture this fixture and the bridge holds the address of its transport,
    // so both must be undone before the fixture is destroyed.
    void TearDown() override {
        EarnFreePointScene::socialLoggedIn = loggedIn_;
        EarnFreePointScene::socialGraphRequest = graphRequest_;
        pendingAnswer_ = nullptr;
        EconomyTest::TearDown();
        host::HostBridge::setTransport(nullptr);
        EarnFreePointScene::resetAdCooldown();
    }

    // A failed ASSERT here returns from the helper only, not from the test that called it.
    void openScreen() {
        director()->pushScene(EarnFreePointScene::createScene());
        // Its entry animation played out, so the buttons can be pressed.
        stepSeconds(1.0);
        ASSERT_NE(screen(), nullptr) << "the screen is not the running scene";
        ASSERT_NE(screen()->getLayout(), nullptr);
    }

    // Leaves by the back key as a player would, and fails unless the scene below is running again.
    void closeScreen() {
        pressKey(KeyCode::BACK);
        stepFrames(2);
        ASSERT_TRUE(closed());
    }

    // The screen is the first child of the running scene. The result is null when that scene has
    // no children or its first child is of another type, as with the plain layers of below_ and of
    // the scene pushed over it.
    EarnFreePointScene* screen() const {
        engine::Scene* running = director()->getRunningScene();
        if (!running || running->getChildren().empty()) {
            return nullptr;
        }
        return dynamic_cast<EarnFreePointScene*>(running->getChildren().at(0));
    }

    // The stack size matters as well as the scene: one entry shows the screen was popped and
    // nothing is left above.
    bool closed() const {
        return director()->getRunningScene() == below_ && director()->getSceneStackSize() == 1;
    }

    // Uses screen() unchecked, so the earn-free-coins screen must be the running scene.
    engine::ui::Button* button(const std::string& name) const {
        return screen()->getLayout()->getChildByName<engine::ui::Button*>(name);
    }

    // Taps the middle of the button in world coordinates instead of calling its handler, so a
    // disabled button can be shown to ignore the touch.
    void press(const std::string& name) {
        engine::ui::Button* pressed = button(name);
        ASSERT_NE(pressed, nullptr) << name;
        const engine::Size& size = pressed->getContentSize();
        tap(pressed->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
    }

    // A message from the host, delivered the way the host's texts arrive.
    void fromHost(const std::string& name, const std::string& params = "{}") {
        host::HostBridge::receive(hostMessage(name, params));
        stepFrames(2);
    }

    // The host reports a watched ad at once (the cooldown counts frames, so no frame may pass).
    void adWatched() { EarnFreePointScene::awardPointsForAdView(screen(), {}); }

    // Sends the resume event itself, with no real pause, then gives the listeners one frame.
    void resumed() {
        director()->getEventDispatcher()->dispatchCustomEvent(EarnFreePointScene::kResumedEvent);
        stepFrames(1);
    }

    // Counts exact matches of the whole text; a message with other params is not counted.
    int sent(const std::string& message) const {
        int count = 0;
        for (const std::string& text : transport_.messages) {
            count += text == message ? 1 : 0;
        }
        return count;
    }

    std::string label() const { return screen()->getCoinLabel()->getString(); }
    std::string toast() const { return screen()->getNotificationText()->getString(); }
    bool toastShown() const { return screen()->getInfoNode()->isVisible(); }

    // The like does not pass through the recorded transport but shows up among the calls of the
    // headless host, so it is counted there.
    int fbLikeCalls() {
        int count = 0;
        for (const auto& call : host().calls()) {
            count += call.name == "fbLike" ? 1 : 0;
        }
        return count;
    }

    engine::Scene* below_ = nullptr;
    RecordingTransport transport_;
    bool socialLoggedIn_ = true;
    std::vector<std::string> graphPaths_;
    // Empty until the screen asks the network; calling it plays the network's answer, error text
    // first and body second.
    EarnFreePointScene::GraphCallback pendingAnswer_;
    std::function<bool()> loggedIn_;
    std::function<void(const std::string&, EarnFreePointScene::GraphCallback)> graphRequest_;
};

// With the cooldown reset, the first report pays: 40 + 500 = 540. The balance moves at once, while
// the label still shows 40 after 1.4 s and has changed by 1.6 s.
TEST_F(EarnFreePointSceneTest, TheFirstReportedAdPaysAtOnceAndTheLabelFollowsLater) {
    ASSERT_TRUE(store()->giveItem("coins", 40));
    openScreen();
    EXPECT_EQ(label(), "40");

    fromHost("awardPointsForAdView");
    EXPECT_EQ(coins(), 540);
    EXPECT_TRUE(toastShown());
    EXPECT_EQ(toast(), "500 COINS AWARDED");
    stepSeconds(1.4);
    EXPECT_EQ(label(), "40") << "the label changed before the toast had its time";
    stepSeconds(0.2);
    EXPECT_EQ(label(), "540");
    EXPECT_EQ(sent(hostMessage("showMessage")), 0);
}

// The button only sends the request; coins come from the host's later report.
TEST_F(EarnFreePointSceneTest, TheAdButtonAsksTheHostForAnInterstitialForCoins) {
    openScreen();
    press("viewadsbtn");
    EXPECT_EQ(sent(hostMessage("showInterstitial", "{\"for_coins\":\"true\"}")), 1);
    EXPECT_EQ(coins(), 0) << "asking for an ad pays nothing";
}

// The cooldown is 1800 frames, 30 s at 60 frames a second, and the seconds shown are rounded up.
// After 59 frames 1741 are left, 29.02 s, shown as 30; after 60 frames 1740 are left, exactly 29;
// with a single frame left it still says 1.
TEST_F(EarnFreePointSceneTest, AnAdInsideTheCooldownPaysNothingAndSaysTheSecondsLeft) {
    openScreen();
    adWatched();
    ASSERT_EQ(coins(), 500);
    ASSERT_EQ(EarnFreePointScene::getAdViewTimeOut(), 1800);

    struct Case {
        int framesCounted; // since the paid ad
        int secondsShown;
    };
    const Case cases[] = {{0, 30}, {1, 30}, {59, 30}, {60, 29}, {1740, 1}, {1799, 1}};
    int counted = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.framesCounted);
        // The table holds totals since the paid ad, so only the difference is stepped. This works
        // because a refused report does not restart the count.
        stepFrames(c.framesCounted - counted);
        counted = c.framesCounted;
        ASSERT_EQ(EarnFreePointScene::getAdViewTime(), static_cast<float>(counted));
        transport_.messages.clear();
        adWatched();
        EXPECT_EQ(coins(), 500);
        ASSERT_EQ(transport_.messages.size(), 1u);
        EXPECT_EQ(transport_.messages[0], cooldownMessage(c.secondsShown));
    }

    // One frame more than the last case, 1799 + 1 = 1800, is the first at which an ad pays again.
    stepFrames(1);
    transport_.messages.clear();
    adWatched();
    EXPECT_EQ(coins(), 1000) << "1800 counted frames after an ad the next one pays";
    EXPECT_TRUE(transport_.messages.empty());
    EXPECT_EQ(EarnFreePointScene::getAdViewTime(), 0);
}

// The count rests both while another scene covers the screen and while the screen is closed; 2400
// frames away would otherwise be past the 1800 needed.
TEST_F(EarnFreePointSceneTest, OnlyFramesOnThisScreenCountTowardsTheCooldown) {
    openScreen();
    adWatched();
    ASSERT_EQ(coins(), 500);

    // Another screen over it, for longer than the cooldown.
    engine::Scene* over = engine::Scene::create();
    over->addChild(engine::Layer::create());
    director()->pushScene(over);
    stepFrames(2400);
    director()->popScene();
    stepFrames(1);
    // Remembered to bound the count after reopening: below 10 now, so below 80 then, which leaves
    // more than 1720 frames.
    float counted = EarnFreePointScene::getAdViewTime();
    EXPECT_LT(counted, 10);
    adWatched();
    EXPECT_EQ(coins(), 500);

    // The count outlives the screen: a new one goes on from it.
    closeScreen();
    stepFrames(2400);
    openScreen();
    // Its opening second and the frames of the back key, not the 40 s away.
    EXPECT_LE(EarnFreePointScene::getAdViewTime(), counted + 70);
    adWatched();
    EXPECT_EQ(coins(), 500);
    // Both refusals are covered by these two texts: the first comes with over 1790 frames left,
    // shown as 30, the second with at least 1720 left, shown as 29 or 30.
    EXPECT_EQ(sent(cooldownMessage(30)) + sent(cooldownMessage(29)), 2);
}

// The tap opens the page and leaves a listener that lasts for one resume event. The second resume
// must therefore leave the count of checks at 1.
TEST_F(EarnFreePointSceneTest, TheFollowButtonOpensThePageAndChecksOnceWhenTheGameResumes) {
    openScreen();
    press("twitterbtn");
    EXPECT_EQ(sent(hostMessage("openTwitterFanPage")), 1);
    EXPECT_EQ(sent(hostMessage("checkForTwitterFollow")), 0)
        << "checked before the player was back";
    resumed();
    EXPECT_EQ(sent(hostMessage("checkForTwitterFollow")), 1);
    resumed();
    EXPECT_EQ(sent(hostMessage("checkForTwitterFollow")), 1) << "the listener outlived its event";
}

// The value arrives as a string, so "false" and "0" must not pass merely for being there, and
// neither may a missing key. All the refusals happen on the same screen, which shows that they
// don't block a later real follow.
TEST_F(EarnFreePointSceneTest, AFollowPaysOnlyWhenFollowingSaysSo) {
    openScreen();
    for (const char* notFollowing :
         {"{\"following\":\"false\"}", "{\"following\":\"0\"}", "{\"following\":\"\"}", "{}"}) {
        SCOPED_TRACE(notFollowing);
        fromHost("handleTwitterFollow", notFollowing);
        EXPECT_EQ(coins(), 0);
        EXPECT_FALSE(store()->getSocial("twitter"));
    }
    fromHost("handleTwitterFollow", "{\"following\":\"true\"}");
    EXPECT_EQ(coins(), 1000);
    EXPECT_TRUE(store()->getSocial("twitter"));
    EXPECT_EQ(toast(), "1000 COINS AWARDED");
    stepSeconds(1.6);
    EXPECT_EQ(label(), "1000");
}

// The screen reads the stored flags as it opens, so a reward leaves the button enabled until the
// next opening.
TEST_F(EarnFreePointSceneTest, ARewardedNetworkDisablesItsButtonTheNextTimeTheScreenOpens) {
    openScreen();
    EXPECT_TRUE(button("twitterbtn")->isEnabled());
    EXPECT_TRUE(button("facebookbtn")->isEnabled());
    fromHost("handleTwitterFollow", "{\"following\":\"true\"}");
    EXPECT_TRUE(button("twitterbtn")->isEnabled()) << "only the next opening disables it";
    closeScreen();

    openScreen();
    EXPECT_FALSE(button("twitterbtn")->isEnabled());
    EXPECT_TRUE(button("facebookbtn")->isEnabled());
    press("twitterbtn");
    EXPECT_EQ(sent(hostMessage("openTwitterFanPage")), 0);
    closeScreen();

    // Set straight in the store, without any reward, to show that the flag alone disables the
    // button.
    store()->setSocial("facebook", true);
    openScreen();
    EXPECT_FALSE(button("facebookbtn")->isEnabled());
}

// Three steps in order: the tap likes through the host, the resume asks the network, and the
// answer pays. The configured page id becomes the end of the path that is asked.
TEST_F(EarnFreePointSceneTest, TheLikeButtonLikesThroughTheHostAndChecksTheLikesWhenBack) {
    engine::Config::getInstance().set(EarnFreePointScene::kPageIdKey, "123456789012345");
    openScreen();
    press("facebookbtn");
    EXPECT_EQ(fbLikeCalls(), 1);
    EXPECT_TRUE(graphPaths_.empty());
    resumed();
    ASSERT_EQ(graphPaths_, std::vector<std::string>{"/me/likes/123456789012345"});
    ASSERT_TRUE(pendingAnswer_);
    pendingAnswer_("", "{\"data\":[{\"name\":\"Vantu Viror\",\"id\":\"123456789012345\"}]}");
    EXPECT_EQ(coins(), 1000);
    EXPECT_TRUE(store()->getSocial("facebook"));
    EXPECT_EQ(toast(), "1000 COINS AWARDED");
}

// The answers are an empty list, an object where the list belongs, a bare array, text that is not
// JSON, and a list with an entry that comes with an error. The last shows that an error outweighs
// a body that would otherwise pay.
TEST_F(EarnFreePointSceneTest, ALikeCheckPaysNothingWithoutALikeOrALogin) {
    engine::Config::getInstance().set(EarnFreePointScene::kPageIdKey, "123456789012345");
    openScreen();
    struct Answer {
        const char* error;
        const char* result;
    };
    for (const Answer& answer :
         {Answer{"", "{\"data\":[]}"}, Answer{"", "{\"data\":{}}"}, Answer{"", "[1]"},
          Answer{"", "not json"}, Answer{"timed out", "{\"data\":[{\"id\":\"1\"}]}"}}) {
        SCOPED_TRACE(answer.result);
        press("facebookbtn");
        resumed();
        ASSERT_TRUE(pendingAnswer_);
        pendingAnswer_(answer.error, answer.result);
        // Dropped so that the next round's ASSERT proves a new request was made.
        pendingAnswer_ = nullptr;
        EXPECT_EQ(coins(), 0);
        EXPECT_FALSE(store()->getSocial("facebook"));
    }

    // Logged out, the tap and the resume still happen, but no path may be asked.
    socialLoggedIn_ = false;
    graphPaths_.clear();
    press("facebookbtn");
    resumed();
    EXPECT_TRUE(graphPaths_.empty()) << "asked the network while logged out";
}

// Only the login hook is the shipped one here; requests are still recorded, so an unwanted one
// would show in graphPaths_.
TEST_F(EarnFreePointSceneTest, TheShippedSocialAgentIsLoggedOutSoTheCheckAsksNothing) {
    EarnFreePointScene::socialLoggedIn = loggedIn_;
    openScreen();
    press("facebookbtn");
    resumed();
    stepFrames(2);
    EXPECT_TRUE(graphPaths_.empty());
    EXPECT_EQ(coins(), 0);
}

// Covers both moments to leave: before the resume, when the waiting listeners must have gone with
// the screen, and after the request, when a late answer that does hold a like must pay nothing.
TEST_F(EarnFreePointSceneTest, ALikeAnswerOrResumeAfterTheScreenWentChangesNothing) {
    engine::Config::getInstance().set(EarnFreePointScene::kPageIdKey, "123456789012345");
    openScreen();
    press("twitterbtn");
    press("facebookbtn");
    closeScreen();
    stepFrames(2);
    resumed();
    EXPECT_EQ(sent(hostMessage("checkForTwitterFollow")), 0);
    EXPECT_TRUE(graphPaths_.empty());

    openScreen();
    press("facebookbtn");
    resumed();
    ASSERT_TRUE(pendingAnswer_);
    closeScreen();
    stepFrames(2);
    pendingAnswer_("", "{\"data\":[{\"id\":\"1\"}]}");
    EXPECT_EQ(coins(), 0);
}

// The handlers are registered under fixed owner names while the screen is open. They must go when
// it closes, or a host message could still reach a screen that is no longer there.
TEST_F(EarnFreePointSceneTest, TheBackButtonAndKeysCloseItAndItsHostHandlersGoWithIt) {
    openScreen();
    EXPECT_TRUE(host::HostBridge::hasHandler("PointsSceneSelectors1", "awardPointsForAdView"));
    EXPECT_TRUE(host::HostBridge::hasHandler("PointsSceneSelectors2", "handleTwitterFollow"));
    press("backbtn");
    stepFrames(2);
    EXPECT_TRUE(closed());
    EXPECT_FALSE(host::HostBridge::hasHandler("PointsSceneSelectors1", "awardPointsForAdView"));
    EXPECT_FALSE(host::HostBridge::hasHandler("PointsSceneSelectors2", "handleTwitterFollow"));

    for (KeyCode key : {KeyCode::BACK, KeyCode::BACKSPACE}) {
        SCOPED_TRACE(static_cast<int>(key));
        openScreen();
        pressKey(key);
        stepFrames(2);
        EXPECT_TRUE(closed());
    }
}

// Needs no fixture, because the check works on the text alone. Entries are not looked into, so
// [1,2] counts as a like, while a data key inside an outer array or a text cut off before its last
// brace does not.
TEST(EarnFreePointAnswers, ALikeIsADataArrayWithAnEntry) {
    struct Case {
        const char* json;
        bool liked;
    };
    const Case cases[] = {
        {"{\"data\":[{\"id\":\"1\"}]}", true},
        {"{\"data\":[1,2]}", true},
        {"{\"data\":[]}", false},
        {"{\"data\":\"x\"}", false},
        {"{\"paging\":{}}", false},
        {"[{\"data\":[1]}]", false},
        {"", false},
        {"{\"data\":[1]", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EarnFreePointScene::answerShowsLike(c.json), c.liked) << c.json;
    }
}
