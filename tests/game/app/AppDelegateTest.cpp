/*
 * Drives whole application launches and checks what they leave in the director, the audio engine,
 * the stored settings, the log and the outgoing requests. The fixture first puts in values that
 * differ from the expected ones, so a setting the launch skips shows up. Most tests swap in their
 * own first scene through a factory set before applicationDidFinishLaunching, then step frames by
 * hand, because input events and plug-in answers take effect as frames run. The table tests
 * imitate several launches in one process by resetting the director and other shared objects and
 * making a new delegate.
 */
#include "app/AppDelegate.h"
#include "app/Util.h"
#include "economy/StoreEngine.h"
#include "engine/actions/MoveBy.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Config.h"
#include "engine/base/JsonText.h"
#include "engine/events/InputEvent.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Layer.h"
#include "engine/storage/StoredSettings.h"
#include "game/online/ProfileServerProcess.h"
#include "game/screens/LaunchTest.h"
#include "plugins/ProtocolPush.h"
#include "screens/Splash.h"

#include <cmath>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

using engine::AudioEngine;
using engine::Config;
using engine::StoredSettings;

namespace {

// What a screen made first by the launch would find set up.
struct SeenAtFirstScene {
    engine::Size designSize;
    std::vector<std::string> resolutions;
    double interval = 0;
    std::string gameId;
    std::string cookieFile;
    // -1 is no volume the launch sets, so a field left unfilled cannot pass for a real reading.
    float effectsVolume = -1;
    float musicVolume = -1;
    bool economyOn = false;
    bool pushPluginShared = false;
};

} // namespace

class AppDelegateTest : public LaunchTest {
protected:
    // The base class goes first, since the director and the shared engines are used right after
    // it. The values below are wrong on purpose: 30 frames a second against the expected 60,
    // 800x600 against 1920x1080, full volume against 0.5 and 0.3.
    void SetUp() override {
        LaunchTest::SetUp();
        // Anything the launch must replace.
        engine::FileUtils::getInstance()->setSearchResolutionsOrder({"elsewhere"});
        director()->setAnimationInterval(1.0 / 30.0);
        director()->getView().setDesignResolutionSize(800, 600, engine::View::Policy::EXACT_FIT);
        AudioEngine::getInstance()->setEffectsVolume(1);
        AudioEngine::getInstance()->setBackgroundMusicVolume(1);
        app_ = std::make_unique<AppDelegate>();
    }

    // Undoes the setup in reverse: the delegate goes first, then the shared plug-in pointer is
    // cleared so it cannot outlive its launch. The design size is put back by hand because a test
    // that never launches would leave 800x600 behind.
    void TearDown() override {
        app_.reset();
        Util::setPushPlugin(nullptr);
        director()->getView().setDesignResolutionSize(1920, 1080, engine::View::Policy::EXACT_FIT);
        LaunchTest::TearDown();
    }

    // Launches with a plain first scene holding a layer that moves, so a pause shows.
    engine::Layer* launchWithPlainScene() {
        // Made ahead of the launch so that the caller gets the pointer. The factory captures it by
        // value and hands it to the scene as a child.
        engine::Layer* layer = engine::Layer::create();
        app_->setFirstSceneFactory([layer] {
            engine::Scene* scene = engine::Scene::create();
            scene->addChild(layer);
            return scene;
        });
        // EXPECT rather than ASSERT: googletest's ASSERT macros return without a value, which does
        // not compile in a function that returns a layer.
        EXPECT_TRUE(app_->applicationDidFinishLaunching());
        stepFrames(1);
        return layer;
    }

    // The event only waits in the director's queue; callers must step a frame before they look for
    // its effect.
    void queue(engine::InputEvent::Type type) {
        engine::InputEvent event;
        event.type = type;
        director()->queueInput(event);
    }

    // Held by pointer so that a test can destroy the delegate and make another, which stands for a
    // new launch.
    std::unique_ptr<AppDelegate> app_;
};

TEST_F(AppDelegateTest, EverythingIsSetUpBeforeTheFirstSceneIsMade) {
    // Stays empty if the factory is never called, which tells that failure apart from a launch
    // that set nothing up.
    std::optional<SeenAtFirstScene> seen;
    app_->setFirstSceneFactory([this, &seen] {
        SeenAtFirstScene s;
        s.designSize = director()->getVisibleSize();
        s.resolutions = engine::FileUtils::getInstance()->getSearchResolutionsOrder();
        s.interval = director()->getAnimationInterval();
        s.gameId = TabrelProfileManager::getGameId();
        s.cookieFile = engine::HttpClient::getInstance()->getCookieFilename();
        s.effectsVolume = AudioEngine::getInstance()->getEffectsVolume();
        s.musicVolume = AudioEngine::getInstance()->getBackgroundMusicVolume();
        // Probes the economy with a real gift of 10 coins: the returned flag is the evidence that
        // it is running.
        s.economyOn = StoreEngine::getInstance()->giveItem("coins", 10);
        // The null check is needed because two missing plug-ins would also compare equal.
        s.pushPluginShared =
            Util::getPushPlugin() != nullptr && Util::getPushPlugin() == app_->getPushPlugin();
        seen = s;
        return engine::Scene::create();
    });
    ASSERT_TRUE(app_->applicationDidFinishLaunching());
    ASSERT_TRUE(seen.has_value());

    EXPECT_EQ(seen->designSize.width, 1920);
    EXPECT_EQ(seen->designSize.height, 1080);
    // Compares the whole list in order, so a leftover "elsewhere" or a changed search order fails.
    EXPECT_EQ(seen->resolutions, (std::vector<std::string>{"scene3/", "scene4/", "sounds/"}));
    EXPECT_DOUBLE_EQ(seen->interval, 1.0 / 60.0);
    EXPECT_TRUE(std::regex_match(seen->gameId, std::regex("[0-9a-f]{24}"))) << seen->gameId;
    EXPECT_EQ(seen->cookieFile,
              engine::FileUtils::getInstance()->getWritablePath() + "vanturider.txt");
    EXPECT_FLOAT_EQ(seen->effectsVolume, 0.5f);
    EXPECT_FLOAT_EQ(seen->musicVolume, 0.3f);
    EXPECT_TRUE(seen->economyOn);
    EXPECT_TRUE(seen->pushPluginShared);
    // Nothing made the profile client before the launch ended: the identifiers come later.
    EXPECT_FALSE(TabrelProfileManager::isTabrelInitialized());
}

TEST_F(AppDelegateTest, TheLaunchRunsTheSplash) {
    ASSERT_TRUE(app_->applicationDidFinishLaunching());
    stepFrames(1);
    EXPECT_NE(runningScreen<Splash>(), nullptr);
    EXPECT_TRUE(logged("running scene: Splash"));
}

TEST_F(AppDelegateTest, LaunchVolumesFollowTheStoredSoundFlag) {
    // An empty stored flag means the key is absent, as on a first launch; storedAfter is what the
    // launch must leave under it.
    struct Case {
        const char* name;
        std::optional<bool> stored;
        float effects;
        float music;
        bool storedAfter;
    };
    const Case cases[] = {
        {"first launch", std::nullopt, 0.5f, 0.3f, true},
        {"sound on", true, 0.5f, 0.3f, true},
        {"sound off", false, 0.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoredSettings* settings = StoredSettings::getInstance();
        // The launch itself writes this key, so without the removal the flag from one case would
        // decide the next.
        settings->remove("sound");
        if (c.stored) {
            settings->setBool("sound", *c.stored);
        }
        // Back to full volume, or "sound on" could pass on the 0.5 and 0.3 left by "first launch".
        AudioEngine::getInstance()->setEffectsVolume(1);
        AudioEngine::getInstance()->setBackgroundMusicVolume(1);
        director()->reset();
        // Destroyed before the new one is made: assigning straight over it would construct the
        // second delegate while the first is still alive.
        app_.reset();
        app_ = std::make_unique<AppDelegate>();
        launchWithPlainScene();

        EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getEffectsVolume(), c.effects);
        EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getBackgroundMusicVolume(), c.music);
        EXPECT_TRUE(settings->hasKey("sound"));
        // The fallback is the opposite of the expected value, so a flag that cannot be read fails.
        // For "sound off" the fallback is true and the stored false must win.
        EXPECT_EQ(settings->getBool("sound", !c.storedAfter), c.storedAfter);
    }
}

TEST_F(AppDelegateTest, TheIdentifiersAnswerKeepsThemAndStartsTheProfileClientWithTheGameId) {
    // Must be set before the launch, which reads it.
    Config::getInstance().set(AppDelegate::kGameIdKey, "00112233445566778899aabb");
    launchWithPlainScene();
    // The plug-in answers on a later frame; the client's first request follows at once.
    ASSERT_TRUE(stepUntil([] { return !UserProfile::getInstance()->getPushId().empty(); }));
    EXPECT_TRUE(TabrelProfileManager::isTabrelInitialized());
    // The form of a random (version 4) UUID: the third group starts with 4 and the fourth with 8,
    // 9, a or b.
    EXPECT_TRUE(
        std::regex_match(UserProfile::getInstance()->getPushId(),
                         std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-"
                                    "[0-9a-f]{12}")));
    EXPECT_TRUE(
        std::regex_match(UserProfile::getInstance()->getPushRegId(), std::regex("[0-9a-f]{64}")));
    EXPECT_FALSE(StoredSettings::getInstance()->getString("UserProfile", "").empty());
    // The request is expected to fail here; its failure message carries the path, and so shows
    // which game id was used.
    ASSERT_TRUE(stepUntil([this] { return logged("/apps/00112233445566778899aabb/user failed"); }))
        << "the first request did not use the game id the launch set";
    EXPECT_EQ(profileRequests(), 1);
}

TEST_F(AppDelegateTest, TheIdentifiersAnswerStartsNoSecondProfileClient) {
    // Makes the client by hand, which costs one request. The answer is then delivered directly,
    // without a launch, and half a second of frames gives a wrongly started second client time to
    // raise the count.
    TabrelProfileManager::setTabrelInitialized(true);
    TabrelProfileManager::getInstance();
    ASSERT_EQ(profileRequests(), 1);

    AppDelegate::onPushIdsReceived("c0ffee00-0000-4000-8000-000000000001", "ab12");
    stepSeconds(0.5);

    EXPECT_EQ(UserProfile::getInstance()->getPushId(), "c0ffee00-0000-4000-8000-000000000001");
    EXPECT_EQ(UserProfile::getInstance()->getPushRegId(), "ab12");
    EXPECT_TRUE(StoredSettings::getInstance()->hasKey("UserProfile"));
    EXPECT_EQ(profileRequests(), 1);
}

TEST_F(AppDelegateTest, BackgroundPausesAndForegroundResumesExactlyWhereItWas) {
    engine::Layer* layer = launchWithPlainScene();
    app_->connectToDirector();
    // 600 units in 2 seconds is 300 a second, so the move stands near 150 when the pause comes.
    layer->runAction(engine::MoveBy::create(2.0f, engine::Vec2(600, 0)));
    int ticks = 0;
    layer->schedule([&ticks](float) { ++ticks; }, "tick");
    stepSeconds(0.5);

    queue(engine::InputEvent::Type::ENTER_BACKGROUND);
    stepFrames(1);
    ASSERT_TRUE(director()->isPaused());
    const float x = layer->getPositionX();
    const int ticksAtPause = ticks;
    // Longer than the 1.5 seconds the move has left, so a move that ignored the pause would reach
    // 600.
    stepSeconds(3);
    EXPECT_FLOAT_EQ(layer->getPositionX(), x);
    EXPECT_EQ(ticks, ticksAtPause);

    queue(engine::InputEvent::Type::ENTER_FOREGROUND);
    stepFrames(1);
    EXPECT_FALSE(director()->isPaused());
    // The move goes on from where it stood, and ends where it would have without the pause.
    stepFrames(1);
    EXPECT_GT(layer->getPositionX(), x);
    // A sixtieth of a second is worth 5 units, so 20 allows a few frames but not the 3 paused
    // seconds caught up at once.
    EXPECT_LT(layer->getPositionX(), x + 20);
    stepSeconds(2);
    EXPECT_NEAR(layer->getPositionX(), 600, 0.01);
}

TEST_F(AppDelegateTest, AnIdentifierSettingOfTheWrongFormIsReplacedByItsDefault) {
    struct Case {
        const char* key;
        const char* bad;
        const char* good;
    };
    const Case cases[] = {
        {AppDelegate::kPushAppIdKey, "not-a-uuid", "0f1e2d3c-4b5a-4968-8776-a5b4c3d2e1f0"},
        {AppDelegate::kPushSenderKey, "12345", "1234567890123"},
        {AppDelegate::kGameIdKey, "ABCDEF0123456789ABCDEF01", "abcdef0123456789abcdef01"},
        {AppDelegate::kChannelTagKey, "Two Words", "desktop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Config::getInstance().set(c.key, c.bad);
        // Cleared for each case, so the count below covers one launch.
        clearLog();
        // A launch is a new process: settings are read afresh.
        TabrelProfileManager::resetForTests();
        director()->reset();
        app_.reset();
        app_ = std::make_unique<AppDelegate>();
        launchWithPlainScene();

        EXPECT_EQ(countLogged(std::string("setting ") + c.key + ":"), 1);
        // The bad value went nowhere else.
        for (const std::string& line : logLines()) {
            // Messages about settings are exempt, as they may quote the refused value.
            if (line.find("setting ") == std::string::npos) {
                EXPECT_EQ(line.find(c.bad), std::string::npos) << line;
            }
        }
        // The bad game id differs from a good one by its upper case alone, so it must be neither
        // used as it stands nor let through.
        EXPECT_NE(TabrelProfileManager::getGameId(), "ABCDEF0123456789ABCDEF01");
        // Leaves this key well formed, so that the next case launches with one bad setting.
        Config::getInstance().set(c.key, c.good);
    }
}

TEST_F(AppDelegateTest, ThePushServiceAndTheProfileServerGetTheSameCheckedChannelTag) {
    ProfileServerProcess server;
    ASSERT_TRUE(server.start(dataDir() + "/requests.log")) << server.why();
    const std::string gameId = "00112233445566778899aabb";
    Config::getInstance().set(AppDelegate::kGameIdKey, gameId);
    Config::getInstance().set("tabrel.baseUrl", server.baseUrl());
    const std::string anonymousProfile = "/apps/" + gameId + "/user";
    // Others find the setting as it was, however this test ends.
    struct Restore {
        // Read here, before the loop changes the setting; the destructor writes it back even when
        // a failed ASSERT leaves the test early.
        std::string tag = Config::getInstance().get(AppDelegate::kChannelTagKey);
        ~Restore() { Config::getInstance().set(AppDelegate::kChannelTagKey, tag); }
    } restore;

    struct Case {
        const char* name;
        std::string setting;
        std::string sent;
    };
    // Accepted tags arrive unchanged and refused ones become "desktop". The limit is tested from
    // both sides: 16 letters pass, 17 do not.
    const Case cases[] = {
        {"a word", "itch", "itch"},
        {"the longest word", "abcdefghijklmnop", "abcdefghijklmnop"},
        {"empty", "", "desktop"},
        {"upper case", "Itch", "desktop"},
        {"spaces", "two words", "desktop"},
        {"CR and LF", "itch\r\nX-Injected: 1", "desktop"},
        {"too long", "abcdefghijklmnopq", "desktop"},
        {"not ASCII", "it\xC3\xA7h", "desktop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Config::getInstance().set(AppDelegate::kChannelTagKey, c.setting);
        // A first start of a new process: no server record yet, so the profile client sends A.
        engine::HttpClient::destroyInstance();
        TabrelProfileManager::resetForTests();
        UserProfile::resetForTests();
        // A profile made afresh loads its stored text, so the text has to go too, before anything
        // asks for the profile again.
        StoredSettings::getInstance()->remove("UserProfile");
        clearLog();
        // The server's list grows through the whole test; searching from this index keeps an
        // earlier case's request from being taken for this one's.
        const auto sentBefore = server.requests().size();
        director()->reset();
        app_.reset();
        app_ = std::make_unique<AppDelegate>();
        launchWithPlainScene();
        std::optional<ProfileServerProcess::Request> anonymous;
        ASSERT_TRUE(stepUntil([&] {
            const auto requests = server.requests();
            for (size_t i = sentBefore; i < requests.size() && !anonymous; ++i) {
                if (requests[i].target == anonymousProfile) {
                    anonymous = requests[i];
                }
            }
            return anonymous.has_value();
        })) << "no anonymous-profile request reached the server";

        engine::Value pushRecord;
        std::string problem;
        ASSERT_TRUE(
            engine::JsonText::parse(engine::FileUtils::getInstance()->getStringFromFile(
                                        engine::FileUtils::getInstance()->getWritablePath() +
                                        plugin::ProtocolPush::kIdsFile),
                                    pushRecord, problem))
            << problem;
        // The push side is read from the record the plug-in wrote to disk, the profile side below
        // from the request body the server received.
        EXPECT_EQ(pushRecord.asValueMap().at("tags").asValueMap().at("publisher").asString(),
                  c.sent);
        const auto fields = ProfileServerProcess::formDecode(anonymous->body);
        // Checks position as well as value: publisherId must be the last field of the form.
        EXPECT_EQ(fields.back(), (std::pair<std::string, std::string>{"publisherId", c.sent}));

        // A tag counts as refused when what was sent differs from the setting, so the empty one
        // also needs its one log message.
        const bool refused = c.sent != c.setting;
        EXPECT_EQ(countLogged(std::string("setting ") + AppDelegate::kChannelTagKey + ":"),
                  refused ? 1 : 0);
        // Matters most for the CR and LF case: a refused value must not break a log message into
        // two lines.
        for (const std::string& line : logLines()) {
            EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
        }
    }
    // Let the last login land before the server goes.
    stepUntil([] { return engine::HttpClient::getInstance()->getPendingCount() == 0; });
}
