/*
 * Checks the tutorial screen by pushing it over a plain screen in headless frames and reading its
 * layout, its timeline and the scene stack. A table of the expected steps drives the long test,
 * which samples the timeline shortly after each step begins and shortly before it ends, over three
 * cycles. The other tests cover the first frame, the playing speed, the key pictures that depend
 * on a setting, and the ways out. Tests that run by time open the tutorial through the fixture
 * first, because that sets the zero its frame count starts from.
 */
#include "screens/HowToPlayScene.h"
#include "ScreenTest.h"
#include "engine/base/Config.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "run/ControlsHint.h"

#include <cmath>
#include <string>

using engine::KeyCode;
using engine::Node;

namespace {

// One row of the timetable: from startsAt until the next row's startsAt the timeline must stay on
// this frame range. A range that does not loop ends early and holds its last frame: 80 to 95 is 15
// frames, which at 0.4 of 60 per second take about 0.6 s of the step's 3 s.
struct ExpectedStep {
    double startsAt; // seconds after the tutorial was pushed, within a cycle
    int step;        // index into HowToPlayScene::kSteps
    int startFrame;
    int endFrame;
    bool loops;
};
// The tutorial's 31 s cycle as the player sees it: it opens on the first demonstration, and the
// rider's ride-in leads from one cycle into the next.
const ExpectedStep kCycle[] = {
    {0, 1, 55, 80, true},     {6, 2, 80, 95, false},   {9, 3, 95, 120, true},
    {15, 4, 120, 145, false}, {18, 5, 145, 185, true}, {24, 6, 185, 200, false},
    {27, 0, 0, 55, false},
};
constexpr double kCycleSeconds = 31;

} // namespace

// The tutorial pushed over a plain screen.
class HowToPlaySceneTest : public ScreenTest<> {
protected:
    // Enters the tutorial with one frame and only then zeroes the count, so the entering frame is
    // not part of the elapsed time.
    void openTutorial() {
        pushOverPlainScreen<HowToPlayScene>();
        stepFrames(1);
        ASSERT_NE(tutorial(), nullptr) << "the tutorial is not the running scene";
        ASSERT_NE(tutorial()->getTutorialTimeline(), nullptr);
        elapsed_ = 0;
    }

    HowToPlayScene* tutorial() const { return runningScreen<HowToPlayScene>(); }

    // Steps frames until the given seconds have passed since the tutorial was entered.
    void runUntil(double seconds) {
        // Rounds the whole time since entry, not each stretch, so rounding errors cannot add up
        // over the cycles. From 0.1 s (frame 6) to 5.9 s (frame 354) it steps 348 frames. Times
        // must not decrease from call to call, or the count turns negative.
        int frames = static_cast<int>(std::lround(seconds * 60)) - elapsed_;
        stepFrames(frames);
        elapsed_ += frames;
    }

    int elapsed_ = 0; // frames since the tutorial entered
};

TEST_F(HowToPlaySceneTest, PlaysAtFourTenthsOfTheLayoutsSpeedWithoutItsPlayButton) {
    openTutorial();
    EXPECT_FLOAT_EQ(tutorial()->getTutorialTimeline()->getTimeSpeed(), 0.4f);
    Node* play = tutorial()->getLayout()->getChildByName("playbtn");
    ASSERT_NE(play, nullptr);
    EXPECT_FALSE(play->isVisible());
}

TEST_F(HowToPlaySceneTest, StepsThroughItsRangesAndStartsAgainEvery31Seconds) {
    openTutorial();
    engine::ActionTimeline* timeline = tutorial()->getTutorialTimeline();
    for (int cycle = 0; cycle < 3; ++cycle) {
        for (size_t index = 0; index < std::size(kCycle); ++index) {
            const ExpectedStep& step = kCycle[index];
            double start = cycle * kCycleSeconds + step.startsAt;
            // The last row has no successor, so its end is the cycle's: the ride-in that starts at
            // 27 s is sampled at 27.1 and 30.9.
            double next =
                index + 1 < std::size(kCycle) ? kCycle[index + 1].startsAt : kCycleSeconds;
            SCOPED_TRACE("cycle " + std::to_string(cycle) + ", step " + std::to_string(index));

            runUntil(start + 0.1);
            EXPECT_EQ(tutorial()->getCurrentStep(), step.step);
            EXPECT_EQ(timeline->getStartFrame(), step.startFrame);
            EXPECT_EQ(timeline->getEndFrame(), step.endFrame);

            // Just before the next step: a demonstration still plays, a transition has ended.
            runUntil(cycle * kCycleSeconds + next - 0.1);
            EXPECT_EQ(tutorial()->getCurrentStep(), step.step);
            EXPECT_EQ(timeline->isPlaying(), step.loops);
            if (!step.loops) {
                EXPECT_EQ(timeline->getCurrentFrame(), step.endFrame);
            }
        }
    }
}

TEST_F(HowToPlaySceneTest, TheFirstDemonstrationPlaysFromTheFirstFrame) {
    pushOverPlainScreen<HowToPlayScene>();
    stepFrames(1); // the frame that enters it, and draws it
    ASSERT_NE(tutorial(), nullptr);
    EXPECT_EQ(tutorial()->getCurrentStep(), 1);
    EXPECT_EQ(tutorial()->getTutorialTimeline()->getStartFrame(), 55);
    EXPECT_TRUE(tutorial()->getTutorialTimeline()->isPlaying());
    Node* caption = tutorial()->getLayout()->getChildByName("caption_up");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getOpacity(), 255) << "its caption already shows";
}

TEST_F(HowToPlaySceneTest, ShowsTheKeysBesideTheGesturesOnlyWhereThereAreKeys) {
    for (bool keys : {false, true}) {
        SCOPED_TRACE(keys ? "with keys" : "a phone");
        // Written before the tutorial is created, so each pass opens a new one under its own
        // setting.
        engine::Config::getInstance().set(ControlsHint::kKeysSettingKey, keys ? "true" : "false");
        director()->reset();
        openTutorial();
        for (const char* name : HowToPlayScene::kKeysNodes) {
            Node* node = tutorial()->getLayout()->getChildByName(name);
            ASSERT_NE(node, nullptr) << name;
            EXPECT_EQ(node->isVisible(), keys) << name;
        }
        // The swipe up's keys show with its caption.
        EXPECT_EQ(tutorial()->getLayout()->getChildByName("keys_up")->getOpacity(), 255);
    }
    engine::Config::getInstance().set(ControlsHint::kKeysSettingKey, "false");
}

TEST_F(HowToPlaySceneTest, ItsBackButtonAndTheBackKeysPopIt) {
    openTutorial();
    Node* back = tutorial()->getLayout()->getChildByName("backbtn");
    ASSERT_NE(back, nullptr);
    tapNode(back);
    stepFrames(1);
    EXPECT_TRUE(backOnPlainScreen());

    for (KeyCode key : {KeyCode::BACK, KeyCode::BACKSPACE}) {
        SCOPED_TRACE(static_cast<int>(key));
        // The previous pop left only the plain screen, so each key gets a tutorial of its own to
        // close.
        director()->pushScene(HowToPlayScene::createScene());
        stepFrames(2);
        ASSERT_NE(tutorial(), nullptr);
        pressKey(key);
        stepFrames(1);
        EXPECT_TRUE(backOnPlainScreen());
    }
}

TEST_F(HowToPlaySceneTest, TwoBackPressesInOneFramePopOnlyTheTutorial) {
    openTutorial();
    // Calls the handler directly, with no frame in between, so both releases reach the same
    // tutorial before the pop can take effect. A second pop would take the plain screen as well,
    // which the last two checks would show.
    tutorial()->onKeyReleased(KeyCode::BACK, nullptr);
    tutorial()->onKeyReleased(KeyCode::BACKSPACE, nullptr);
    stepFrames(2);
    EXPECT_TRUE(backOnPlainScreen());
    EXPECT_FALSE(director()->isEnded());
}
