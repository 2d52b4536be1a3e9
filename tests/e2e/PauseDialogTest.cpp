// The pause of a run on a PC: Escape (or P, the window lost, a gamepad's Start, the HUD's pause
// button) stops the run under a dialog with Resume and Leave run; nothing pressed on it reaches
// the run, Leave run does what the back key does there, and the dialog draws above a results
// panel without touching it. Real run scenes, the raw input going through the overlay as the
// program sends it.
#include "desktop/PauseOverlay.h"

#include "app/AppDelegate.h"
#include "game/run/GamePlayTest.h"
#include "run/GameHUD.h"
#include "screens/LevelCompleteScene.h"
#include "screens/LevelFailScene.h"

#include "engine/app/Window.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/View.h"
#include "engine/scene/Label.h"
#include "engine/ui/Text.h"

#include <SDL.h>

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

class PauseDialogTest : public GamePlayTest {
protected:
    void SetUp() override {
        GamePlayTest::SetUp();
        app_ = std::make_unique<AppDelegate>();
        pause_ = std::make_unique<PauseOverlay>(app_.get());
    }

    void TearDown() override {
        stopListening();
        GameHUD::pauseHandler = nullptr;
        pause_.reset();
        app_.reset();
        GamePlayTest::TearDown();
    }

    // One frame of raw input through the pause, then to the game.
    void feed(std::vector<InputEvent> events) {
        pause_->filter(events);
        for (const InputEvent& event : events)
            director()->queueInput(event);
        stepFrames(1);
    }
    void pressAndRelease(KeyCode code) {
        feed({key(kDown, code)});
        feed({key(kUp, code)});
    }
    void click(Vec2 at) {
        feed({touch(InputEvent::Type::TOUCH_DOWN, at)});
        feed({touch(InputEvent::Type::TOUCH_UP, at)});
    }
    Vec2 buttonCentre(size_t index) const {
        const engine::Rect box = pause_->getPanel()->buttonBox(index);
        return Vec2(box.getMidX(), box.getMidY());
    }

    // A run on a settled rider, with every touch and key the game hears counted from here on.
    void startListenedRun(LEVEL district = MARINA, int stop = 0) {
        startQuietRun(district, stop);
        settle();
        auto* touches = engine::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++heard_;
            return true;
        };
        touches->onTouchEnded = [this](engine::Touch*, engine::Event*) { ++heard_; };
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode, engine::Event*) { ++heard_; };
        keys->onKeyReleased = [this](KeyCode, engine::Event*) { ++heard_; };
        for (engine::EventListener* listener : std::vector<engine::EventListener*>{touches, keys}) {
            director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -5000);
            listening_.push_back(listener);
        }
    }
    void stopListening() {
        for (engine::EventListener* listener : listening_)
            director()->getEventDispatcher()->removeEventListener(listener);
        listening_.clear();
    }

    std::unique_ptr<AppDelegate> app_;
    std::unique_ptr<PauseOverlay> pause_;
    std::vector<engine::EventListener*> listening_;
    int heard_ = 0;
};

TEST_F(PauseDialogTest, EscapeOrBackspaceInARunPausesItUnderResumeAndLeaveRun) {
    for (KeyCode code : {KeyCode::BACK, KeyCode::BACKSPACE}) {
        SCOPED_TRACE(static_cast<int>(code));
        startListenedRun();
        const size_t scenes = director()->getSceneStackSize();
        const float roadX = run_->getRoadTileA()->getPositionX();
        pressAndRelease(code);
        ASSERT_TRUE(pause_->isRunDialog());
        EXPECT_TRUE(director()->isPaused());
        EXPECT_EQ(pause_->getOverlay()->getParent(), director()->getRunningScene());
        ASSERT_EQ(pause_->getPanel()->buttonCount(), 2u);
        EXPECT_EQ(pause_->getPanel()->buttonId(0), PauseOverlay::kResume);
        EXPECT_EQ(pause_->getPanel()->buttonId(1), PauseOverlay::kLeaveRun);
        EXPECT_EQ(pause_->getPanel()->getFocused(), 0u) << "Resume is chosen first";
        stepSeconds(1);
        EXPECT_FLOAT_EQ(run_->getRoadTileA()->getPositionX(), roadX) << "the run stands still";
        EXPECT_EQ(director()->getSceneStackSize(), scenes) << "nothing left";
        EXPECT_EQ(heard_, 0);
        pause_->resume();
        stopListening();
    }
}

TEST_F(PauseDialogTest, EveryWayOfResumingResumesAndNothingOfItReachesTheRun) {
    struct Case {
        const char* name;
        std::function<void()> answer;
    };
    const Case cases[] = {
        {"click on Resume", [this] { click(buttonCentre(0)); }},
        {"Enter", [this] { pressAndRelease(KeyCode::ENTER); }},
        // Space is the jump: it would show as one.
        {"Space (a gamepad's A)", [this] { pressAndRelease(KeyCode::SPACE); }},
        {"Escape (a gamepad's B)", [this] { pressAndRelease(KeyCode::BACK); }},
        {"P (a gamepad's Start)", [this] { pressAndRelease(KeyCode::P); }},
        {"Right, Left, Enter",
         [this] {
             pressAndRelease(KeyCode::RIGHT_ARROW);
             pressAndRelease(KeyCode::LEFT_ARROW);
             pressAndRelease(KeyCode::ENTER);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startListenedRun();
        const size_t scenes = director()->getSceneStackSize();
        pressAndRelease(KeyCode::BACK);
        ASSERT_TRUE(pause_->isRunDialog());
        c.answer();
        EXPECT_FALSE(pause_->isPaused());
        EXPECT_FALSE(director()->isPaused());
        EXPECT_EQ(pause_->getOverlay(), nullptr);
        stepFrames(3);
        EXPECT_EQ(heard_, 0);
        EXPECT_EQ(rider()->getState(), VantuMan::STATE_DRIVING) << "no jump";
        EXPECT_EQ(director()->getSceneStackSize(), scenes);
        stopListening();
    }
}

TEST_F(PauseDialogTest, AClickBesideTheButtonsOrOneDraggedOffResumesNothing) {
    startListenedRun();
    pressAndRelease(KeyCode::BACK);
    click(Vec2(200, 200));
    click(pause_->getPanel()->boardBox().origin + Vec2(40, 40));
    const Vec2 resume = buttonCentre(0);
    feed({touch(InputEvent::Type::TOUCH_DOWN, resume)});
    EXPECT_EQ(pause_->getPanel()->getPressedButton(), 0);
    feed({touch(InputEvent::Type::TOUCH_MOVE, Vec2(resume.x, 100))});
    feed({touch(InputEvent::Type::TOUCH_UP, Vec2(resume.x, 100))});
    EXPECT_TRUE(pause_->isRunDialog());
    EXPECT_EQ(heard_, 0);
}

TEST_F(PauseDialogTest, LeaveRunDoesWhatTheBackKeyDoesInARun) {
    struct Case {
        const char* name;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"the phone's back key", [this] { pressKey(KeyCode::BACK); }},
        {"Escape, click on Leave run",
         [this] {
             pressAndRelease(KeyCode::BACK);
             click(buttonCentre(1));
         }},
        {"P, Right, Enter",
         [this] {
             pressAndRelease(KeyCode::P);
             pressAndRelease(KeyCode::RIGHT_ARROW);
             pressAndRelease(KeyCode::ENTER);
         }},
        // As the HUD's pause button calls it, between two frames' input; a frame with none.
        {"pause and leave between frames",
         [this] {
             pause_->pause();
             pause_->leaveRun();
             feed({});
         }},
        {"the window lost, Down, Space",
         [this] {
             feed({plain(InputEvent::Type::ENTER_BACKGROUND)});
             feed({plain(InputEvent::Type::ENTER_FOREGROUND)});
             pressAndRelease(KeyCode::DOWN_ARROW);
             pressAndRelease(KeyCode::SPACE);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director()->reset();
        // Under the run, as the level select is under a run the map started.
        engine::Scene* beneath = engine::Scene::create();
        beneath->addChild(engine::Layer::create());
        director()->runWithScene(beneath);
        stepFrames(1);
        LevelManager::getInstance()->setLevel(MARINA);
        BustopManager::getInstance()->initBustops();
        LevelManager::getInstance()->setCurrentBusstopCount(0);
        director()->pushScene(GamePlay::createScene());
        stepFrames(1);
        ASSERT_EQ(director()->getSceneStackSize(), 2u);
        c.leave();
        stepFrames(2);
        EXPECT_FALSE(director()->isPaused());
        EXPECT_EQ(director()->getRunningScene(), beneath);
        EXPECT_EQ(director()->getSceneStackSize(), 1u);
        EXPECT_FALSE(director()->isEnded());
    }
}

TEST_F(PauseDialogTest, LeaveRunWithNothingUnderTheRunGoesWhereTheHookSaysNotOutOfTheGame) {
    int hooked = 0;
    pause_->onLeaveLastScene = [&hooked] { ++hooked; };
    startQuietRun(MARINA);
    ASSERT_EQ(director()->getSceneStackSize(), 1u);
    pressAndRelease(KeyCode::BACK);
    click(buttonCentre(1));
    stepFrames(2);
    EXPECT_EQ(hooked, 1);
    EXPECT_FALSE(director()->isEnded());
    EXPECT_FALSE(pause_->isPaused());
}

TEST_F(PauseDialogTest, AGamepadsStartPausesARunAsEscapeDoesAndItsPadAnswersTheDialog) {
    engine::Window window;
    std::string error;
    if (!window.open("pause test", 320, 180, false, error))
        GTEST_SKIP() << "no SDL video: " << error;
    startListenedRun();
    const size_t scenes = director()->getSceneStackSize();
    engine::View view;
    auto padFrame = [&](Uint8 button) {
        for (Uint32 type : {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.cbutton.button = button;
            event.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
            std::vector<InputEvent> events;
            window.pollEvents(events, view);
            feed(events);
        }
    };
    padFrame(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(pause_->isRunDialog());
    padFrame(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(pause_->isPaused()) << "Start again resumes";
    EXPECT_EQ(heard_, 0);

    padFrame(SDL_CONTROLLER_BUTTON_START);
    padFrame(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(pause_->getPanel()->getFocused(), 1u);
    padFrame(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    padFrame(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(pause_->isPaused()) << "A presses Resume";
    stepFrames(3);
    EXPECT_EQ(heard_, 0);
    EXPECT_EQ(rider()->getState(), VantuMan::STATE_DRIVING);
    EXPECT_EQ(director()->getSceneStackSize(), scenes);
}

TEST_F(PauseDialogTest, TheHudsPauseButtonOpensTheRunDialog) {
    GameHUD::pauseHandler = [this] { pause_->pause(); };
    startListenedRun();
    engine::ui::Button* button = run_->getPauseButton();
    ASSERT_NE(button, nullptr);
    const Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
    heard_ = -2; // the click itself: the pause button's, which the listener also hears
    click(at);
    EXPECT_TRUE(pause_->isRunDialog());
    EXPECT_TRUE(director()->isPaused());
    stepFrames(2);
    EXPECT_EQ(rider()->getState(), VantuMan::STATE_DRIVING) << "the click made no jump";
    click(buttonCentre(0));
    EXPECT_FALSE(pause_->isPaused());
    EXPECT_EQ(heard_, 0);
}

TEST_F(PauseDialogTest, OverAResultsPanelTheDialogDrawsAboveItAndLeavesItAsItWas) {
    struct Case {
        const char* name;
        std::function<engine::Node*()> showPanel;
    };
    const Case cases[] = {
        {"the failure panel",
         [this]() -> engine::Node* {
             run_->gameOver();
             stepFrames(1);
             return LevelFailScene::getTheScene();
         }},
        {"the completion panel",
         [this]() -> engine::Node* {
             run_->showBustop(0);
             stepSeconds(3.5);
             return LevelCompleteScene::getTheScene();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startQuietRun(MARINA);
        engine::Node* panel = c.showPanel();
        ASSERT_NE(panel, nullptr);
        std::vector<std::pair<engine::ui::Text*, std::string>> texts;
        for (engine::Node* child : panel->getChildren()) {
            if (auto* text = dynamic_cast<engine::ui::Text*>(child); text && text->isVisible())
                texts.emplace_back(text, text->getString());
        }
        ASSERT_FALSE(texts.empty());

        feed({plain(InputEvent::Type::ENTER_BACKGROUND)});
        ASSERT_TRUE(pause_->isRunDialog());
        engine::Scene* scene = director()->getRunningScene();
        engine::Node* overlay = pause_->getOverlay();
        ASSERT_EQ(overlay->getParent(), scene);
        // Drawn last: the scene's topmost child, above the run layer that holds the panel, and
        // nothing below lifted over it by a global z order.
        engine::Node* top = nullptr;
        for (engine::Node* child : scene->getChildren()) {
            if (!top || child->getLocalZOrder() >= top->getLocalZOrder())
                top = child;
        }
        EXPECT_EQ(top, overlay);
        EXPECT_GT(overlay->getLocalZOrder(), run_->getLocalZOrder());
        std::function<float(engine::Node*)> highestGlobalZ = [&](engine::Node* node) {
            float z = node->getGlobalZOrder();
            for (engine::Node* child : node->getChildren())
                z = std::max(z, highestGlobalZ(child));
            return z;
        };
        EXPECT_LE(highestGlobalZ(run_), overlay->getGlobalZOrder());
        // The board is under all of the dialog's words and buttons, which so never mix with
        // the panel's text.
        const engine::Rect board = pause_->getPanel()->boardBox();
        for (engine::Node* child : overlay->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) {
                const engine::Rect box = label->getBoundingBox();
                EXPECT_TRUE(board.containsPoint(box.origin) &&
                            board.containsPoint(box.origin + Vec2(box.size.width, box.size.height)))
                    << label->getString();
            }
        }
        for (size_t i = 0; i < 2; ++i) {
            const engine::Rect box = pause_->getPanel()->buttonBox(i);
            EXPECT_TRUE(board.containsPoint(box.origin) &&
                        board.containsPoint(box.origin + Vec2(box.size.width, box.size.height)));
        }

        click(buttonCentre(0));
        ASSERT_FALSE(pause_->isPaused());
        EXPECT_EQ(pause_->getOverlay(), nullptr);
        for (const auto& [text, string] : texts) {
            EXPECT_EQ(text->getString(), string);
            EXPECT_TRUE(text->isVisible());
            EXPECT_EQ(text->getParent(), panel);
        }
    }
}

} // namespace
