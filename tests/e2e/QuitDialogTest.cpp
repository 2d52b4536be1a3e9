// The question before quitting on a PC: which answers end the program and which close the
// dialog, and that nothing pressed on it reaches the screen below.
#include "desktop/QuitDialog.h"

#include "engine/events/InputEvent.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessTest.h"

#include <functional>
#include <vector>

using desktop::QuitDialog;
using engine::InputEvent;
using engine::KeyCode;
using engine::Vec2;

namespace {

// A screen that counts every touch and key it hears.
class CountingLayer : public engine::Layer {
public:
    // Keyboard and one-by-one touch are both switched on, so input that got past the dialog by
    // either way would raise the count.
    static CountingLayer* create() {
        auto* layer = new CountingLayer();
        layer->init();
        layer->setTouchMode(TouchMode::ONE_BY_ONE);
        layer->setTouchEnabled(true);
        layer->setKeyboardEnabled(true);
        return engine::autoreleased(layer);
    }
    // Claims the touch, so its end is reported here as well and a whole click adds 2 to the count,
    // like a whole key press.
    bool onTouchBegan(engine::Touch*, engine::Event*) override {
        ++heard;
        return true;
    }
    void onTouchEnded(engine::Touch*, engine::Event*) override { ++heard; }
    void onKeyPressed(KeyCode, engine::Event*) override { ++heard; }
    void onKeyReleased(KeyCode, engine::Event*) override { ++heard; }
    int heard = 0;
};

// Runs the dialog over a counting screen. Input goes through the dialog's filter before the
// director gets it, so the screen's count shows what got past the question.
class QuitDialogTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::Scene* scene = engine::Scene::create();
        screen_ = CountingLayer::create();
        scene->addChild(screen_);
        director()->runWithScene(scene);
        stepFrames(1);
        // Only counts, so a Yes can be checked without ending the test process.
        dialog_.onQuit = [this] { ++quits_; };
    }
    void TearDown() override {
        // A test may end with the question still up, as the second one does. Its panel hangs in
        // the running scene, so it is closed before the base fixture tears down.
        dialog_.close();
        HeadlessTest::TearDown();
    }

    // Takes the events by value because the filter works on the list itself; only what it leaves
    // is queued, and one frame then delivers it.
    void feed(std::vector<InputEvent> events) {
        dialog_.filter(events);
        for (const InputEvent& event : events)
            director()->queueInput(event);
        stepFrames(1);
    }
    // Down and up go in separate frames, each filtered on its own. If the down already closes the
    // dialog, the up comes with it closed and must still not reach the screen.
    void press(KeyCode code) {
        InputEvent event;
        event.key = code;
        event.type = InputEvent::Type::KEY_DOWN;
        feed({event});
        event.type = InputEvent::Type::KEY_UP;
        feed({event});
    }
    void click(Vec2 at) {
        InputEvent event;
        event.location = at;
        event.type = InputEvent::Type::TOUCH_DOWN;
        feed({event});
        event.type = InputEvent::Type::TOUCH_UP;
        feed({event});
    }
    // The centre of a button, 0 for Yes and 1 for No. The dialog must be open, since its panel is
    // asked for the box.
    Vec2 button(size_t index) const {
        const engine::Rect box = dialog_.getPanel()->buttonBox(index);
        return Vec2(box.getMidX(), box.getMidY());
    }

    QuitDialog dialog_;
    // Not owned here: the layer is a child of the running scene.
    CountingLayer* screen_ = nullptr;
    int quits_ = 0;
};

TEST_F(QuitDialogTest, YesQuitsNoAndEscapeStayAndTheScreenHearsNothingOfIt) {
    struct Case {
        const char* name;
        // Called only after open(), because button() needs the panel.
        std::function<void()> answer;
        bool quits;
    };
    const Case cases[] = {
        {"click on Yes", [this] { click(button(0)); }, true},
        {"click on No", [this] { click(button(1)); }, false},
        {"Escape", [this] { press(KeyCode::BACK); }, false},
        {"Backspace", [this] { press(KeyCode::BACKSPACE); }, false},
        {"Enter: No is chosen first", [this] { press(KeyCode::ENTER); }, false},
        {"Left, Space (a gamepad's d-pad and A)",
         [this] {
             // No is chosen at first, so Left moves the choice to Yes and Space confirms it.
             press(KeyCode::LEFT_ARROW);
             press(KeyCode::SPACE);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, and the Space that ends each one leaves the screen's count
        // at 2.
        quits_ = 0;
        screen_->heard = 0;
        dialog_.open();
        ASSERT_TRUE(dialog_.isOpen());
        EXPECT_EQ(dialog_.getPanel()->getNode()->getParent(), director()->getRunningScene());
        c.answer();
        EXPECT_FALSE(dialog_.isOpen());
        EXPECT_EQ(quits_, c.quits ? 1 : 0);
        EXPECT_EQ(screen_->heard, 0);
        // Afterwards the screen hears the keys again.
        press(KeyCode::SPACE);
        // One for the key going down and one for it coming up.
        EXPECT_EQ(screen_->heard, 2);
    }
}

TEST_F(QuitDialogTest, AClickBesideItsButtonsOrOtherKeysLeaveTheQuestionUp) {
    dialog_.open();
    click(Vec2(100, 100));
    // A point just inside the board's corner, off both buttons.
    click(dialog_.getPanel()->boardBox().origin + Vec2(30, 30));
    press(KeyCode::P);
    press(KeyCode::UP_ARROW);
    EXPECT_TRUE(dialog_.isOpen());
    EXPECT_EQ(quits_, 0);
    EXPECT_EQ(screen_->heard, 0);
}

} // namespace
