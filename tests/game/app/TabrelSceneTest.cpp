/*
 * Runs the TabrelScene screen base under a headless director and checks its notification overlay,
 * its panel buttons, the host messages a named screen handles, and its scene, layout and
 * random-number helpers. The common fixture replaces the store factory and the address opener with
 * recorders, so a test can call or tap the screen, step frames or seconds, and then read the
 * timeline, scene stack, log or stored profile. One derived fixture is parameterised over the
 * panel buttons; another runs a screen under a group and feeds JSON to the host bridge. Settings,
 * singletons and static members outlive a single test, so setup and teardown reset them, and a
 * test that needs other values changes them after setup.
 */
#include "app/TabrelScene.h"

#include "engine/app/Application.h"
#include "engine/assets/FileUtils.h"
#include "engine/base/Clock.h"
#include "engine/base/Config.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Text.h"
#include "host/HostBridge.h"
#include "online/GPGSManager.h"
#include "online/TabrelProfileManager.h"
#include "online/UserProfile.h"
#include "support/HeadlessTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Stands in for the game's delegate: records the addresses it is asked to open.
class RecordingApplication : public Application {
public:
    // The opener keeps a raw this, so the application must stay alive as long as a screen may
    // still open an address.
    RecordingApplication() {
        setURLOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

    // One entry per request, in order, so comparing the whole vector also catches an address
    // opened twice.
    std::vector<std::string> opened;
};

// A screen of the scene base registered under a group, as the menu, the map and the HUD are.
class GroupScreen : public TabrelScene {
public:
    // A screen whose init fails is deleted by hand because it has not been handed to the
    // autorelease pool yet. On success the pool holds it, so the caller must add it to a parent or
    // retain it before stepping a frame.
    static GroupScreen* create(const std::string& group) {
        auto* screen = new GroupScreen();
        if (!screen->init(group)) {
            delete screen;
            return nullptr;
        }
        return autoreleased(screen);
    }
};

// A screen whose init(succeed) answers as told, and says when it is destroyed.
class AnsweringScreen : public Layer {
public:
    // The flag is held by reference and written in the destructor, so it must be declared before,
    // and outlive, whatever owns the layer.
    explicit AnsweringScreen(bool& gone) : gone_(gone) {}
    ~AnsweringScreen() override { gone_ = true; }
    using Layer::init;
    // Declaring this overload hides the ones inherited from Layer, which the using line brings
    // back. Layer::init() runs first, so a false argument fails a layer whose base part is already
    // initialised.
    bool init(bool succeed) { return Layer::init() && succeed; }

private:
    bool& gone_;
};

// Names expected to be registered and removed together; the tests loop over them for presence as
// well as for absence.
const char* const kHostMessages[] = {"registerDevice", "getPlayGameUserInfo", "setUserAgent"};

class TabrelSceneTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Nothing the profile client sends may leave this machine.
        Config::getInstance().set("tabrel.baseUrl", "http://127.0.0.1:9/");
        UserProfile::resetForTests();
        TabrelProfileManager::resetForTests();
        GPGSManager::isSignedIn = false;
        application_ = std::make_unique<RecordingApplication>();
        // Kept before the recorder overwrites it, both for TearDown and for the test that wants
        // the real store screen.
        gameStoreFactory_ = TabrelScene::storeSceneFactory;
        // The replacement captures this fixture and records the scene it makes, so it must not
        // remain installed once the fixture is gone.
        TabrelScene::storeSceneFactory = [this] {
            store_ = Scene::create();
            store_->addChild(Layer::create());
            return store_;
        };
    }

    // The game's factory goes back first, since the recorder points into this object. The
    // application is destroyed only after the base teardown has finished, so it is still there
    // while that runs.
    void TearDown() override {
        TabrelScene::storeSceneFactory = gameStoreFactory_;
        GPGSManager::isSignedIn = false;
        HeadlessTest::TearDown();
        application_.reset();
        UserProfile::resetForTests();
        TabrelProfileManager::resetForTests();
    }

    // Runs a new scene holding the screen and steps one frame.
    template <typename Screen> Screen* show(Screen* screen) {
        // The new scene becomes the screen's parent and keeps it alive. The returned pointer is
        // borrowed and good only as long as that scene is.
        Scene* scene = Scene::create();
        scene->addChild(screen);
        run(scene);
        return screen;
    }

    // Only the first scene of a test starts the director; a later one replaces the running scene,
    // so the stack does not grow. The single frame lets the switch take effect before the caller
    // looks at the screen.
    void run(Scene* scene) {
        if (director()->getRunningScene()) {
            director()->replaceScene(scene);
        } else {
            director()->runWithScene(scene);
        }
        stepFrames(1);
    }

    // Takes child 0 as the screen, which relies on createScene() giving the scene exactly one
    // child, as the first test below checks.
    TabrelScene* showBase() {
        Scene* scene = TabrelScene::createScene();
        run(scene);
        return dynamic_cast<TabrelScene*>(scene->getChildren().at(0));
    }

    // Needs a screen whose overlay layout was loaded, because the info node is dereferenced
    // without a check.
    static Node* panel(TabrelScene* screen, const char* name) {
        return screen->getInfoNode()->getChildByName(name);
    }

    // Reads the saved text and not the live profile, so a test can tell a value that was saved
    // from one merely changed in memory.
    static std::string storedProfile() {
        return StoredSettings::getInstance()->getString("UserProfile", "");
    }

    std::unique_ptr<RecordingApplication> application_;
    // The game's own store factory, put back after each test.
    std::function<Scene*()> gameStoreFactory_;
    // Borrowed, not owned. It stays null until the recording factory is called, which is how a
    // test knows that no store was asked for.
    Scene* store_ = nullptr;
};

// The scene is inspected without being run. No frame is stepped here, so the raw pointer stays
// good although nothing retains the scene.
TEST_F(TabrelSceneTest, CreateSceneHoldsOneScreenWithItsOverlayHiddenAboveTheScreen) {
    Scene* scene = TabrelScene::createScene();
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    auto* screen = dynamic_cast<TabrelScene*>(scene->getChildren().at(0));
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->getSelectorGroup().empty());
    ASSERT_NE(screen->getInfoNode(), nullptr);
    EXPECT_EQ(screen->getInfoNode()->getParent(), screen);
    EXPECT_EQ(screen->getInfoNode()->getLocalZOrder(), 20);
    EXPECT_FALSE(screen->getInfoNode()->isVisible());
    ASSERT_NE(screen->getInfoTimeline(), nullptr);
    EXPECT_FALSE(screen->getInfoTimeline()->isPlaying());
    EXPECT_EQ(screen->getNotificationPanel()->getName(), "notification_panel");
    EXPECT_EQ(screen->getNotificationText()->getName(), "notify_text");
    // A screen without a group listens to no host message.
    for (const char* message : kHostMessages) {
        EXPECT_FALSE(host::HostBridge::hasHandler("", message)) << message;
    }
}

TEST_F(TabrelSceneTest, SceneWithKeepsALayerWhoseInitSucceedsAndFreesOneWhoseInitFails) {
    for (bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds);
        bool gone = false;
        // The RefPtr gives the test its own hold on the scene. A layer that fails init must
        // already be gone when sceneWith() returns, before any frame is stepped, while one that
        // succeeds must last until the scene is reset.
        RefPtr<Scene> scene = TabrelScene::sceneWith(new AnsweringScreen(gone), succeeds);
        ASSERT_NE(scene.get(), nullptr);
        EXPECT_EQ(scene->getChildrenCount(), succeeds ? 1u : 0u);
        EXPECT_EQ(gone, !succeeds);
        stepFrames(1); // the autorelease pool lets go of what it holds
        EXPECT_EQ(gone, !succeeds) << "the scene alone keeps a held layer";
        scene.reset();
        EXPECT_TRUE(gone) << "the layer went with its scene";
    }
}

TEST_F(TabrelSceneTest, FindLayoutChildSaysWhichFileChildAndParentAreMissingOnce) {
    Node* layout = Node::create();
    layout->setName("coin_panel");
    Node* label = Node::create();
    label->setName("coin_label");
    layout->addChild(label);

    // The last argument only names the file in the log line; the lookup itself uses the parent and
    // the child's name, and a successful one logs nothing.
    EXPECT_EQ(TabrelScene::findLayoutChild<Node>(layout, "coin_label", "store.csb"), label);
    EXPECT_EQ(countLogged("store.csb"), 0);
    const struct {
        const char* name;
        bool asText; // the child is there but is no Text
        const char* line;
    } missing[] = {
        {"price", false, "store.csb: no price under \"coin_panel\""},
        {"coin_label", true, "store.csb: no coin_label under \"coin_panel\""},
    };
    for (const auto& m : missing) {
        SCOPED_TRACE(m.name);
        // Cleared for each row, so that a count of one belongs to this lookup alone.
        clearLog();
        // The template argument sets the type the child must have. In the second row coin_label
        // exists as a plain Node, so asking for a Text yields null and the same message as a child
        // that is absent.
        Node* found = m.asText ? TabrelScene::findLayoutChild<ui::Text>(layout, m.name, "store.csb")
                               : TabrelScene::findLayoutChild<Node>(layout, m.name, "store.csb");
        EXPECT_EQ(found, nullptr);
        EXPECT_EQ(countLogged(m.line), 1);
    }
    // No parent: whatever failed to load it has said so already.
    clearLog();
    EXPECT_EQ(TabrelScene::findLayoutChild<Node>(nullptr, "coin_label", "store.csb"), nullptr);
    EXPECT_EQ(countLogged("store.csb"), 0);
}

TEST_F(TabrelSceneTest, AMissingOverlayLayoutLeavesAWorkingScreenWithoutIt) {
    // With the data directory as the only search path the overlay's layout is not found, which
    // leaves the info node null for the calls below.
    FileUtils::getInstance()->setSearchPaths({dataDir()});
    Scene* scene = TabrelScene::createScene();
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    auto* screen = dynamic_cast<TabrelScene*>(scene->getChildren().at(0));
    director()->runWithScene(scene);
    EXPECT_TRUE(logged("couldnt load csb"));
    EXPECT_EQ(screen->getInfoNode(), nullptr);
    screen->showNotification("HELLO");
    screen->showNotification2("LOADING....");
    screen->showInfoNotification(380, 435);
    screen->hideInfoNotification(435, 485);
    // Long enough for a hide delayed by one second to come due, so a late callback has to cope
    // with the absent overlay too.
    stepSeconds(1.5);
}

// A panel brought in by its entering range, then one of its buttons tapped.
struct ButtonCase {
    const char* panel;
    const char* button;
    // Timeline frames passed to showInfoNotification() to bring the panel in; the enter range must
    // end with the panel at rest, since the tap position is taken there.
    int enterStart, enterEnd;
    int leaveStart, leaveEnd; // the range the button plays
    // The job expected besides the leaving animation. Both flags false means that the button only
    // takes its panel away.
    bool opensStore;
    bool opensListing;
};

void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.panel << "/" << c.button;
}

// One row per button. For the rate panel, frames 105 to 155 bring it in and either button plays
// 160 to 210, but only OK opens the listing.
const ButtonCase kButtonCases[] = {
    {"coin_notification_panel", "ok_button", 0, 55, 55, 105, true, false},
    {"coin_notification_panel", "cancel_button", 0, 55, 55, 105, false, false},
    {"rate_notification_panel", "ok_button", 105, 155, 160, 210, false, true},
    {"rate_notification_panel", "cancel_button", 105, 155, 160, 210, false, false},
    // The grenade panel's OK leaves as the coin panel does and opens the store.
    {"grenade_notification_panel", "ok_button", 380, 435, 55, 105, true, false},
    {"grenade_notification_panel", "cancel_button", 380, 435, 435, 485, false, false},
};

class TabrelSceneButtonTest : public TabrelSceneTest,
                              public ::testing::WithParamInterface<ButtonCase> {
protected:
    // The button's middle on the screen once its panel came in.
    Vec2 bringIn(TabrelScene* screen) {
        const ButtonCase& c = GetParam();
        // Waiting 1.5 seconds lets the range finish, so the button is measured where it comes to
        // rest and not on the way in.
        screen->showInfoNotification(c.enterStart, c.enterEnd);
        stepSeconds(1.5);
        EXPECT_TRUE(screen->getInfoNode()->isVisible());
        EXPECT_TRUE(panel(screen, c.panel)->isVisible());
        Node* button = panel(screen, c.panel)->getChildByName(c.button);
        // A node's position is relative to its parent, so the parent does the conversion to the
        // world coordinates that a touch uses.
        return button->getParent()->convertToWorldSpace(button->getPosition());
    }
};

TEST_P(TabrelSceneButtonTest, ReleasingTheButtonPlaysItsLeavingRangeAndDoesItsJob) {
    const ButtonCase& c = GetParam();
    TabrelScene* screen = showBase();
    Vec2 middle = bringIn(screen);
    ActionTimeline* timeline = screen->getInfoTimeline();
    EXPECT_EQ(timeline->getCurrentFrame(), c.enterEnd);

    tap(middle);
    // The range identifies which handler ran. For the grenade panel's OK the timeline goes from
    // the entering range 380 to 435 over to 55 to 105, while its cancel button plays 435 to 485.
    EXPECT_EQ(timeline->getStartFrame(), c.leaveStart);
    EXPECT_EQ(timeline->getEndFrame(), c.leaveEnd);
    EXPECT_EQ(application_->opened, c.opensListing
                                        ? std::vector<std::string>{TabrelScene::kDefaultListingUrl}
                                        : std::vector<std::string>{});
    // Rows that open the store stop here, because the screen is then no longer the running scene
    // and the timing below is meant for one that is.
    if (c.opensStore) {
        // The store goes on top; the screen stays underneath.
        ASSERT_NE(store_, nullptr);
        EXPECT_EQ(director()->getRunningScene(), store_);
        EXPECT_EQ(director()->getSceneStackSize(), 2u);
        return;
    }
    EXPECT_EQ(store_, nullptr);
    // The overlay hides one second after the tap: still visible at 0.9 seconds, gone at 1.1.
    stepSeconds(0.9);
    EXPECT_TRUE(screen->getInfoNode()->isVisible());
    stepSeconds(0.2);
    EXPECT_EQ(timeline->getCurrentFrame(), c.leaveEnd);
    EXPECT_FALSE(screen->getInfoNode()->isVisible());
}

TEST_P(TabrelSceneButtonTest, ATouchReleasedOffTheButtonDoesNothing) {
    const ButtonCase& c = GetParam();
    TabrelScene* screen = showBase();
    Vec2 middle = bringIn(screen);
    // Press, move and release each get a frame of their own, so the button sees the finger leave
    // before it is lifted.
    touchDown(middle);
    stepFrames(1);
    touchMove(Vec2(40, 1040));
    stepFrames(1);
    touchUp(Vec2(40, 1040));
    stepFrames(1);
    // The timeline still being on the entering range shows that no leaving range was started.
    EXPECT_EQ(screen->getInfoTimeline()->getStartFrame(), c.enterStart);
    EXPECT_EQ(store_, nullptr);
    EXPECT_TRUE(application_->opened.empty());
    // Two seconds outlast the one-second hide, so a hide started by mistake would show up here.
    stepSeconds(2);
    EXPECT_TRUE(screen->getInfoNode()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Panels, TabrelSceneButtonTest, ::testing::ValuesIn(kButtonCases),
                         [](const ::testing::TestParamInfo<ButtonCase>& param) {
                             // Underscores are taken out because GoogleTest advises against them
                             // in test names; the first row becomes coinnotificationpanelokbutton.
                             // The result must differ for each row, since duplicate names are
                             // rejected.
                             std::string name =
                                 std::string(param.param.panel) + "_" + param.param.button;
                             std::erase(name, '_');
                             return name;
                         });

TEST_F(TabrelSceneTest, TheRatePageIsTheListingSetting) {
    Config::getInstance().set(TabrelScene::kListingUrlKey, "https://example.test/vantu");
    TabrelScene* screen = showBase();
    // The handler is called directly with a null sender, so it may depend only on the event type.
    // The address has to be read during this call, because the setting is put back on the next
    // line.
    screen->showRateUs(nullptr, TabrelScene::TouchEventType::ENDED);
    Config::getInstance().set(TabrelScene::kListingUrlKey, TabrelScene::kDefaultListingUrl);
    EXPECT_EQ(application_->opened, std::vector<std::string>{"https://example.test/vantu"});
}

TEST_F(TabrelSceneTest, TheOkButtonsOpenTheGamesStoreScreen) {
    // Undoes the fixture's recorder for this test, so the scene that gets pushed is the one the
    // game itself would make.
    TabrelScene::storeSceneFactory = gameStoreFactory_;
    TabrelScene* screen = showBase();
    screen->showEarnFreePoints(nullptr, TabrelScene::TouchEventType::ENDED);
    stepFrames(2);
    EXPECT_TRUE(logged("running scene: StoreScene"));
    EXPECT_EQ(director()->getSceneStackSize(), 2u);
}

TEST_F(TabrelSceneTest, WithoutAStoreSceneTheOkButtonOnlyTakesThePanelAway) {
    // Leaves the std::function empty. Calling it in that state would throw, so the screen has to
    // test it first and log instead.
    TabrelScene::storeSceneFactory = nullptr;
    TabrelScene* screen = showBase();
    screen->showEarnFreePoints(nullptr, TabrelScene::TouchEventType::ENDED);
    EXPECT_TRUE(logged("no store scene"));
    // Frame 55 starts the coin panel's leaving range, so the panel goes away even though no scene
    // is pushed.
    EXPECT_EQ(screen->getInfoTimeline()->getStartFrame(), 55);
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
}

TEST_F(TabrelSceneTest, AToastShowsItsTextAndHidesOneSecondLater) {
    TabrelScene* screen = showBase();
    screen->showNotification("STOP REACHED");
    EXPECT_TRUE(screen->getInfoNode()->isVisible());
    EXPECT_EQ(screen->getNotificationText()->getString(), "STOP REACHED");
    EXPECT_EQ(screen->getInfoTimeline()->getStartFrame(), 210);
    EXPECT_EQ(screen->getInfoTimeline()->getEndFrame(), 380);
    // The checks fall at 0.5, 0.9 and 1.1 seconds after the call, on both sides of the hide at one
    // second.
    stepSeconds(0.5);
    EXPECT_TRUE(panel(screen, "notification_panel")->isVisible());
    stepSeconds(0.4);
    EXPECT_TRUE(screen->getInfoNode()->isVisible());
    stepSeconds(0.2);
    EXPECT_FALSE(screen->getInfoNode()->isVisible());
}

TEST_F(TabrelSceneTest, ASecondToastGetsItsOwnFullSecond) {
    TabrelScene* screen = showBase();
    screen->showNotification("ONE");
    stepSeconds(0.6);
    screen->showNotification("TWO");
    // The first toast's hide would fall due 0.4 seconds into the second toast. Being visible 0.9
    // seconds in shows that the new toast cancelled it, and the second timer then fires before
    // 1.1.
    stepSeconds(0.9);
    EXPECT_TRUE(screen->getInfoNode()->isVisible());
    EXPECT_EQ(screen->getNotificationText()->getString(), "TWO");
    stepSeconds(0.2);
    EXPECT_FALSE(screen->getInfoNode()->isVisible());
}

TEST_F(TabrelSceneTest, AStayingToastHidesTheStarDoublesTheSpeedEachCallAndStays) {
    TabrelScene* screen = showBase();
    ActionTimeline* timeline = screen->getInfoTimeline();
    const float initialSpeed = timeline->getTimeSpeed();
    Node* star = screen->getNotificationPanel()->getChildByName("goldenstar");

    screen->showNotification2("LOADING....");
    EXPECT_FALSE(star->isVisible());
    EXPECT_EQ(screen->getNotificationText()->getString(), "LOADING....");
    EXPECT_EQ(timeline->getStartFrame(), 210);
    // The staying toast stops at frame 330, where the ordinary one plays on to 380.
    EXPECT_EQ(timeline->getEndFrame(), 330);
    EXPECT_FLOAT_EQ(timeline->getTimeSpeed(), initialSpeed * 2);
    screen->showNotification2("LOADING....");
    // The factor applies to the current speed and not to the initial one, so it compounds: two
    // calls give four times the starting speed.
    EXPECT_FLOAT_EQ(timeline->getTimeSpeed(), initialSpeed * 4);

    // Well past the one-second hide of an ordinary toast; the overlay must still be up with the
    // timeline parked on its last frame.
    stepSeconds(3);
    EXPECT_TRUE(screen->getInfoNode()->isVisible());
    EXPECT_EQ(timeline->getCurrentFrame(), 330);

    // The star stays hidden for the screen's later toasts.
    screen->showNotification("DONE");
    stepFrames(5);
    EXPECT_FALSE(star->isVisible());
}

TEST_F(TabrelSceneTest, ReplayingTheStayingToastBringsItInAgainWithoutSpeedingUp) {
    TabrelScene* screen = showBase();
    ActionTimeline* timeline = screen->getInfoTimeline();
    screen->showNotification2("PROGRESS CANNOT BE SAVED");
    // Taken after showNotification2() has already doubled the speed, so the later comparison shows
    // that neither the ordinary toast nor the replay changes it.
    const float speed = timeline->getTimeSpeed();
    stepSeconds(3);
    screen->showNotification("ONE"); // its hide must not take the replayed toast away
    screen->replayNotification2("AGAIN");
    EXPECT_EQ(screen->getNotificationText()->getString(), "AGAIN");
    EXPECT_EQ(timeline->getStartFrame(), 210);
    EXPECT_EQ(timeline->getEndFrame(), 330);
    // The timeline was parked at 330 earlier, so a frame below 220 proves that the range restarted
    // from 210.
    EXPECT_LT(timeline->getCurrentFrame(), 220) << "it pops in again";
    EXPECT_FLOAT_EQ(timeline->getTimeSpeed(), speed);
    EXPECT_FALSE(screen->getNotificationPanel()->getChildByName("goldenstar")->isVisible());
    stepSeconds(3);
    EXPECT_TRUE(screen->getInfoNode()->isVisible());
}

TEST_F(TabrelSceneTest, AToastsTextStaysOnItsRibbon) {
    TabrelScene* screen = showBase();
    const float ribbon =
        screen->getNotificationPanel()->getChildByName("ribbon")->getContentSize().width;
    // The order matters: the short text after the long one checks that the scale is recomputed for
    // each toast, so that an earlier shrink does not carry over.
    const struct {
        const char* text;
        bool shrunk;
    } toasts[] = {{"LOADING....", false},
                  {"Not enough coins \u2014 7500 more needed", true},
                  {"500 COINS AWARDED", false}};
    for (bool staying : {false, true}) {
        for (const auto& toast : toasts) {
            SCOPED_TRACE(toast.text);
            if (staying) {
                screen->replayNotification2(toast.text);
            } else {
                screen->showNotification(toast.text);
            }
            engine::ui::Text* text = screen->getNotificationText();
            const float shown = text->getContentSize().width * text->getScale();
            // The drawn width is the content width times the scale. It may take up 80 percent of
            // the ribbon, with half a unit allowed for rounding: a ribbon 500 wide would permit
            // 400.5.
            EXPECT_LE(shown, ribbon * 0.8f + 0.5f);
            EXPECT_EQ(text->getScale() < 1, toast.shrunk) << "only a long text shrinks";
        }
    }
}

TEST_F(TabrelSceneTest, AStayingToastOrPanelIsNotHiddenByAnEarlierToastsTimer) {
    TabrelScene* screen = showBase();
    screen->showNotification("ONE");
    stepSeconds(0.5);
    screen->showNotification2("LOADING....");
    // Two seconds have passed since the first toast, twice its hide delay, so its timer would have
    // fired if the staying toast had not cancelled it.
    stepSeconds(1.5);
    EXPECT_TRUE(screen->getInfoNode()->isVisible());

    // A second screen repeats the check for a panel. Showing it replaces the first scene, so the
    // earlier screen pointer is not used again.
    TabrelScene* other = showBase();
    other->showNotification("ONE");
    stepSeconds(0.5);
    other->showInfoNotification(380, 435);
    stepSeconds(1.5);
    EXPECT_TRUE(other->getInfoNode()->isVisible());
    EXPECT_TRUE(panel(other, "grenade_notification_panel")->isVisible());
}

// --- host messages --------------------------------------------------------------------------

class TabrelSceneHostTest : public TabrelSceneTest {
protected:
    // The screen has to be in a running scene, because a screen that is not running gets its
    // messages only later.
    void SetUp() override {
        TabrelSceneTest::SetUp();
        screen_ = show(GroupScreen::create("MainScene"));
        // Made before any message, so what a handler changes is all that changes.
        UserProfile::getInstance();
        before_ = storedProfile();
    }

    // The frames after receive() give the bridge time to deliver the message, so callers can check
    // its effect straight away.
    void send(const std::string& json) {
        host::HostBridge::receive(json);
        stepFrames(2);
    }

    GroupScreen* screen_ = nullptr;
    // The saved profile as it was before any message; comparing with it shows whether a handler
    // saved.
    std::string before_;
};

TEST_F(TabrelSceneHostTest, ANamedScreenRegistersTheThreeHostMessagesUnderItsGroup) {
    EXPECT_EQ(screen_->getSelectorGroup(), "MainScene");
    for (const char* message : kHostMessages) {
        EXPECT_TRUE(host::HostBridge::hasHandler("MainScene", message)) << message;
    }
}

TEST_F(TabrelSceneHostTest, SetUserAgentStoresAndSavesANonEmptyAgent) {
    // The literals carry the json delimiter because the agent text contains a closing parenthesis
    // followed by a quote, which would end a plain raw string early.
    send(R"json({"calling_method_name":"setUserAgent",)json"
         R"json("calling_method_params":{"user-agent":"Mozilla/5.0 (Linux; Android 13)"}})json");
    EXPECT_EQ(UserProfile::getInstance()->getUserAgent(), "Mozilla/5.0 (Linux; Android 13)");
    EXPECT_NE(storedProfile().find("Mozilla/5.0 (Linux; Android 13)"), std::string::npos);
}

TEST_F(TabrelSceneHostTest, SetUserAgentWithoutAUsableAgentChangesAndSavesNothing) {
    // Changes only the profile in memory. A handler that saved without need would write this agent
    // to the store, and the comparison with before_ would then fail.
    UserProfile::getInstance()->setUserAgent("kept/1.0");
    const char* const messages[] = {
        R"({"calling_method_name":"setUserAgent"})",
        R"({"calling_method_name":"setUserAgent","calling_method_params":{}})",
        R"({"calling_method_name":"setUserAgent","calling_method_params":{"user-agent":""}})",
        R"({"calling_method_name":"setUserAgent","calling_method_params":{"user-agent":7}})",
        R"({"calling_method_name":"setUserAgent","calling_method_params":{"agent":"x/1"}})",
    };
    for (const char* message : messages) {
        send(message);
        EXPECT_EQ(UserProfile::getInstance()->getUserAgent(), "kept/1.0") << message;
        EXPECT_EQ(storedProfile(), before_) << message;
    }
}

// A complete message shared by the signed-in and signed-out tests, so that the sign-in flag is the
// only difference between them.
constexpr char kPlayInfo[] =
    R"({"calling_method_name":"getPlayGameUserInfo","calling_method_params":)"
    R"({"userID":"g-42","name":"Ada Obi","firstname":"Ada","lastname":"Obi",)"
    R"("Gender":"female","email":"ada@example.test","Location":"Lagos","image":"pic"}})";

TEST_F(TabrelSceneHostTest, PlayGameUserInfoIsIgnoredWhileNotSignedIn) {
    send(kPlayInfo);
    EXPECT_EQ(UserProfile::getInstance()->getGoogleId(), "");
    EXPECT_FALSE(logged("Play Data"));
}

TEST_F(TabrelSceneHostTest, PlayGameUserInfoReachesTheProfileWhenSignedIn) {
    GPGSManager::isSignedIn = true;
    send(kPlayInfo);
    UserProfile* profile = UserProfile::getInstance();
    EXPECT_EQ(profile->getGoogleId(), "g-42");
    EXPECT_EQ(profile->getFirstName(), "Ada");
    EXPECT_EQ(profile->getLocation(), "Lagos");
    EXPECT_EQ(countLogged("Play Data: "), 1);
    // The player's contacts stay out of the log.
    EXPECT_FALSE(logged("ada@example.test"));
}

TEST_F(TabrelSceneHostTest, PlayGameUserInfoWithoutValuesDoesNothingEvenWhenSignedIn) {
    // Being signed in rules out the sign-in check as the reason for doing nothing, which leaves
    // the empty parameters.
    GPGSManager::isSignedIn = true;
    send(R"({"calling_method_name":"getPlayGameUserInfo","calling_method_params":{}})");
    EXPECT_EQ(UserProfile::getInstance()->getGoogleId(), "");
    EXPECT_FALSE(logged("Play Data"));
    EXPECT_EQ(storedProfile(), before_);
}

TEST_F(TabrelSceneHostTest, AScreenUnderAPushedOneGetsItsMessageWhenItRunsAgain) {
    // The pushed screen has no group, so it cannot answer the message in place of the one below.
    // The message must be held while its screen is covered and delivered after the pop, not
    // dropped.
    director()->pushScene(TabrelScene::createScene());
    stepFrames(1);
    send(R"({"calling_method_name":"setUserAgent","calling_method_params":{"user-agent":"a/1"}})");
    EXPECT_EQ(UserProfile::getInstance()->getUserAgent(), "");
    director()->popScene();
    stepFrames(2);
    EXPECT_EQ(UserProfile::getInstance()->getUserAgent(), "a/1");
}

// --- the group's lifetime ---------------------------------------------------------------------

TEST_F(TabrelSceneTest, DestroyingAScreenRemovesItsGroup) {
    GroupScreen* screen = GroupScreen::create("BustopSelect");
    // The test's own reference carries the screen through the frame in which the pool lets go. The
    // release() below then drops the last one and runs the destructor at once.
    screen->retain();
    stepFrames(1);
    ASSERT_TRUE(host::HostBridge::hasHandler("BustopSelect", "setUserAgent"));
    screen->release();
    for (const char* message : kHostMessages) {
        EXPECT_FALSE(host::HostBridge::hasHandler("BustopSelect", message)) << message;
    }
}

TEST_F(TabrelSceneTest, DestroyingAScreenWithoutAGroupRemovesNothingOfAnother) {
    GroupScreen* named = GroupScreen::create("MainScene");
    named->retain();
    Scene* plain = TabrelScene::createScene();
    plain->retain();
    stepFrames(1);
    // Destroys the ungrouped screen while the named one is alive, so removing a group here could
    // only harm the handlers of MainScene.
    plain->release();
    for (const char* message : kHostMessages) {
        EXPECT_TRUE(host::HostBridge::hasHandler("MainScene", message)) << message;
    }
    named->release();
}

TEST_F(TabrelSceneTest, AScreenReplacedByOneOfTheSameGroupLeavesTheNewOnesHandlers) {
    // The next run's scene is made while the last run's is still up.
    show(GroupScreen::create("GameHUD"));
    UserProfile::getInstance();
    // Registers the same group and names while the old screen still exists. The old one is
    // destroyed afterwards, and its cleanup must leave the newer handlers in place.
    GroupScreen* replacement = GroupScreen::create("GameHUD");
    Scene* next = Scene::create();
    next->addChild(replacement);
    director()->replaceScene(next);
    stepFrames(2);
    for (const char* message : kHostMessages) {
        EXPECT_TRUE(host::HostBridge::hasHandler("GameHUD", message)) << message;
    }
    // Being registered is not enough: the message must reach the new screen and change the
    // profile.
    host::HostBridge::receive(
        R"({"calling_method_name":"setUserAgent","calling_method_params":{"user-agent":"b/2"}})");
    stepFrames(2);
    EXPECT_EQ(UserProfile::getInstance()->getUserAgent(), "b/2");
}

// --- helper
// ---------------------------------------------------------------------------------------

TEST(TabrelSceneRandNum, OneIsAlwaysOne) {
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(TabrelScene::getRandNum(1), 1);
    }
}

TEST(TabrelSceneRandNum, StaysInOneToNAndRepeatsWithinASecond) {
    // Driven time moves only through advance(), so two draws within one pass of the loop fall in
    // the same second and must agree.
    Clock::useDrivenTime();
    bool sawDifferent = false;
    int first = TabrelScene::getRandNum(1000);
    for (int second = 0; second < 20; ++second) {
        int value = TabrelScene::getRandNum(5);
        EXPECT_GE(value, 1);
        EXPECT_LE(value, 5);
        EXPECT_EQ(TabrelScene::getRandNum(5), value) << "reseeded within the same second";
        Clock::advance(1.0);
        // Compared over 1000 values, where an accidental match is rare, and a single difference in
        // twenty seconds is enough.
        sawDifferent = sawDifferent || TabrelScene::getRandNum(1000) != first;
    }
    EXPECT_TRUE(sawDifferent);
    // Zero leaves no range from 1 to n, and the result is still 1.
    EXPECT_EQ(TabrelScene::getRandNum(0), 1);
    // This test has no fixture to restore the clock. The checks above are EXPECTs, which carry on
    // after a failure, so this line is still reached.
    Clock::useRealTime();
}

} // namespace
