#include "desktop/PauseOverlay.h"
#include "app/AppDelegate.h"
#include "engine/actions/MoveBy.h"
#include "engine/audio/AudioEngine.h"
#include "engine/events/InputEvent.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessTest.h"

#include "support/InputEvents.h"

#include <memory>
#include <string>
#include <vector>

using desktop::PauseOverlay;
using engine::InputEvent;
using engine::KeyCode;
using engine::Vec2;
using test_input::kDown;
using test_input::key;
using test_input::kUp;
using test_input::plain;
using test_input::touch;

namespace {

// A screen that writes down every touch and key it hears.
class ListeningLayer : public engine::Layer {
public:
    // The layer comes back autoreleased, so the caller has to add it to a parent that keeps it
    // alive.
    static ListeningLayer* create() {
        auto* layer = new ListeningLayer();
        layer->init();
        layer->setTouchMode(TouchMode::ONE_BY_ONE);
        layer->setTouchEnabled(true);
        layer->setKeyboardEnabled(true);
        return engine::autoreleased(layer);
    }
    bool onTouchBegan(engine::Touch*, engine::Event*) override {
        heard.push_back("touch began");
        // Claims the touch, so that this layer also hears how it ends; the test of a held touch
        // depends on it.
        return true;
    }
    void onTouchEnded(engine::Touch*, engine::Event*) override { heard.push_back("touch ended"); }
    void onTouchCancelled(engine::Touch*, engine::Event*) override {
        heard.push_back("touch cancelled");
    }
    void onKeyPressed(KeyCode key, engine::Event*) override {
        // Keys are recorded by their numeric code, so the space key reads "key down 8".
        heard.push_back("key down " + std::to_string(static_cast<int>(key)));
    }
    void onKeyReleased(KeyCode key, engine::Event*) override {
        heard.push_back("key up " + std::to_string(static_cast<int>(key)));
    }
    std::vector<std::string> heard;
};

} // namespace

class PauseOverlayTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        app_ = std::make_unique<AppDelegate>();
        // The overlay is given a bare pointer to the app, so the app is created first and outlives
        // it.
        pause_ = std::make_unique<PauseOverlay>(app_.get());
        // Counts the times the overlay reports that the window came back.
        pause_->onWindowBack = [this] { ++windowBack_; };
        engine::Scene* scene = engine::Scene::create();
        screen_ = ListeningLayer::create();
        scene->addChild(screen_);
        director()->runWithScene(scene);
        stepFrames(1);
    }

    void TearDown() override {
        // Reverse order of creation: the overlay goes while the app it points to still exists, and
        // the engine is shut down last.
        pause_.reset();
        app_.reset();
        HeadlessTest::TearDown();
    }

    // One frame of raw input through the pause, then to the game.
    void feed(std::vector<InputEvent> events) {
        // The filter edits the vector in place, so the loop below queues only what it let through,
        // plus anything it put in.
        pause_->filter(events);
        for (const InputEvent& event : events) {
            director()->queueInput(event);
        }
        stepFrames(1);
    }

    // Having an overlay node is not enough: it counts as shown only while it hangs directly on the
    // running scene.
    bool overlayShown() const {
        engine::Node* overlay = pause_->getOverlay();
        return overlay && overlay->getParent() == director()->getRunningScene();
    }

    std::unique_ptr<AppDelegate> app_;
    std::unique_ptr<PauseOverlay> pause_;
    ListeningLayer* screen_ = nullptr;
    int windowBack_ = 0;
};

TEST_F(PauseOverlayTest, PPausesTheGameShowsItAndResumesOnP) {
    screen_->runAction(engine::MoveBy::create(2.0f, Vec2(600, 0)));
    feed({key(kDown, KeyCode::P)});
    feed({key(kUp, KeyCode::P)});
    EXPECT_TRUE(director()->isPaused());
    EXPECT_TRUE(overlayShown());
    EXPECT_TRUE(engine::AudioEngine::getInstance()->snapshot().allPaused);
    const float x = screen_->getPositionX();
    stepSeconds(1);
    EXPECT_FLOAT_EQ(screen_->getPositionX(), x) << "the game stands still while paused";

    feed({key(kDown, KeyCode::P)});
    feed({key(kUp, KeyCode::P)});
    EXPECT_FALSE(director()->isPaused());
    EXPECT_FALSE(overlayShown());
    EXPECT_FALSE(engine::AudioEngine::getInstance()->snapshot().allPaused);
    stepFrames(2);
    EXPECT_GT(screen_->getPositionX(), x);
    EXPECT_TRUE(screen_->heard.empty()) << "the pause key is not the game's";
}

TEST_F(PauseOverlayTest, TheOverlaySaysThatTheGameIsPausedAndHowToResume) {
    // Pauses by direct call, without any input, so the overlay's content is tested apart from the
    // key handling.
    pause_->pause();
    stepFrames(1);
    ASSERT_TRUE(overlayShown());
    std::vector<std::string> texts;
    // Looks at direct children only and keeps their order, so the title has to be added before the
    // hint.
    for (engine::Node* child : pause_->getOverlay()->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) {
            texts.push_back(label->getString());
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"PAUSED", "press P or click to resume"}));
}

TEST_F(PauseOverlayTest, TheClickOrKeyThatResumesNeverReachesTheGame) {
    struct Case {
        const char* name;
        std::vector<InputEvent> press;
        std::vector<InputEvent> release;
    };
    const Case cases[] = {
        {"click", {touch(InputEvent::Type::TOUCH_DOWN)}, {touch(InputEvent::Type::TOUCH_UP)}},
        // Escape would leave the main menu if its release got through.
        {"back key", {key(kDown, KeyCode::BACK)}, {key(kUp, KeyCode::BACK)}},
        {"space", {key(kDown, KeyCode::SPACE)}, {key(kUp, KeyCode::SPACE)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pause_->pause();
        feed({touch(InputEvent::Type::TOUCH_MOVE)});
        feed(c.press);
        EXPECT_FALSE(director()->isPaused());
        feed(c.release);
        EXPECT_TRUE(screen_->heard.empty());

        // Afterwards input flows again.
        feed({key(kDown, KeyCode::SPACE)});
        feed({key(kUp, KeyCode::SPACE)});
        EXPECT_EQ(screen_->heard, (std::vector<std::string>{"key down 8", "key up 8"}));
        screen_->heard.clear();
    }
}

TEST_F(PauseOverlayTest, LosingTheWindowPausesAndComingBackWaitsForThePlayer) {
    feed({plain(InputEvent::Type::ENTER_BACKGROUND)});
    EXPECT_TRUE(director()->isPaused());
    EXPECT_TRUE(overlayShown());

    // The return of the window is reported to the host but does not resume; that takes a click or
    // key from the player, which is kept from the game like any other.
    feed({plain(InputEvent::Type::ENTER_FOREGROUND)});
    EXPECT_EQ(windowBack_, 1) << "the host hears the window came back";
    EXPECT_TRUE(director()->isPaused());
    EXPECT_TRUE(overlayShown());

    feed({touch(InputEvent::Type::TOUCH_DOWN)});
    feed({touch(InputEvent::Type::TOUCH_UP)});
    EXPECT_FALSE(director()->isPaused());
    EXPECT_TRUE(screen_->heard.empty());
}

TEST_F(PauseOverlayTest, ATouchHeldWhenThePauseComesIsCancelledForTheGame) {
    feed({touch(InputEvent::Type::TOUCH_DOWN, Vec2(300, 300), 1)});
    ASSERT_EQ(screen_->heard, (std::vector<std::string>{"touch began"}));
    feed({key(kDown, KeyCode::P)});
    feed({touch(InputEvent::Type::TOUCH_UP, Vec2(300, 300), 1)});
    EXPECT_EQ(screen_->heard, (std::vector<std::string>{"touch began", "touch cancelled"}));
}

TEST_F(PauseOverlayTest, ClosingTheWindowWhilePausedStillQuits) {
    pause_->pause();
    std::vector<InputEvent> events = {plain(InputEvent::Type::QUIT)};
    // Calls the filter directly instead of feed(), so the quit can be inspected without being
    // queued to the director.
    pause_->filter(events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, InputEvent::Type::QUIT);
}
