// The autopilot riding the real run of each district from its first stop, with every spawn of
// the run, until it arrives at the next bus stop; pressing on from there into the next segment,
// through the stop's overlay and the map; and keeping its way through the road when the frames
// are as uneven as a window's, on an idle machine or a loaded one.
#include "autopilot/Autopilot.h"
#include "game/run/GamePlayTest.h"
#include "levels/BustopSelect.h"

#include "engine/base/Clock.h"
#include "engine/events/InputEvent.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class AutopilotRunTest : public GamePlayTest {
protected:
    // Frames with the autopilot's input queued before each, until done() or the frames are up;
    // each frame lasts frameTime(frame) seconds when given, else 1/60 s.
    void fly(int frames, const std::function<bool()>& done,
             const std::function<float(int)>& frameTime = {}) {
        std::vector<engine::InputEvent> events;
        for (int frame = 0; frame < frames && !done(); ++frame) {
            events.clear();
            autopilot_.afterFrame(events);
            for (const engine::InputEvent& event : events)
                director()->queueInput(event);
            if (frameTime) {
                const float dt = frameTime(frame);
                engine::Clock::advance(dt);
                director()->mainLoopStep(dt);
            } else {
                stepFrames(1);
            }
        }
    }

    // Frames of the segment's length and a few seconds more.
    static int segmentFrames(float extraSeconds) {
        return static_cast<int>((LevelManager::getInstance()->getBustopDistance() + extraSeconds) *
                                60);
    }

    Autopilot autopilot_;
};

class AutopilotDistrictTest : public AutopilotRunTest,
                              public ::testing::WithParamInterface<LEVEL> {};

TEST_P(AutopilotDistrictTest, ReachesTheFirstBusStopWithoutACrash) {
    startRun(GetParam(), 0);
    ASSERT_NE(run_, nullptr);
    fly(segmentFrames(5),
        [this] { return !run_->getShownResults().empty() || run_->isRunEnding(); });
    ASSERT_FALSE(run_->isRunEnding()) << "crashed";
    ASSERT_FALSE(run_->getShownResults().empty());
    EXPECT_EQ(run_->getShownResults().back().overlay, GamePlay::ResultOverlay::STOP_COMPLETE);
    fly(1, [] { return false; });
    EXPECT_EQ(autopilot_.getStopsReached(), 1);
    EXPECT_FALSE(autopilot_.isStopped());
}

INSTANTIATE_TEST_SUITE_P(Districts, AutopilotDistrictTest,
                         ::testing::Values(MARINA, MUSHIN, LERE, LEKKI),
                         [](const ::testing::TestParamInfo<LEVEL>& test) {
                             return LevelManager::levelNames[static_cast<size_t>(test.param)];
                         });

// Frames as a window gives them: 1/50 and 1/75 s in turn, and every 97th a 1/20 s stall. The
// rider's moves step by these lengths while the road scrolls the same points every frame.
float windowFrameTime(int frame) {
    if (frame % 97 == 50)
        return 1.0f / 20;
    return frame % 2 ? 1.0f / 50 : 1.0f / 75;
}

// Frames as a window on a loaded machine gives them: 50 a second, each up to 2 ms longer or
// shorter, every 29th one of 30 to 50 ms, and twice a stall of a tenth and a fifth of a second.
// A move lasts a sixth fewer frames of road than at 60 frames a second.
float loadedFrameTime(int frame) {
    if (frame == 700 || frame == 1400)
        return frame == 700 ? 0.1f : 0.2f;
    if (frame % 29 == 0)
        return 0.03f + 0.01f * static_cast<float>(frame % 3);
    return 0.02f + 0.0004f * static_cast<float>(frame * 7 % 11 - 5);
}

struct WindowCase {
    std::string name;
    LEVEL district;
    float (*frameTime)(int frame);
};

class AutopilotWindowTest : public AutopilotRunTest,
                            public ::testing::WithParamInterface<WindowCase> {};

TEST_P(AutopilotWindowTest, KeepsAWayThroughTheRoadWhenFramesAreUneven) {
    startRun(GetParam().district, 0);
    ASSERT_NE(run_, nullptr);
    // Half a minute of the road, where every pattern can be cleared (docs/fairness.md).
    const auto ended = [this] { return run_->isRunEnding(); };
    fly(1800, ended, GetParam().frameTime);
    EXPECT_FALSE(run_->isRunEnding()) << "crashed";
    EXPECT_EQ(countLogged("no safe way"), 0);
    EXPECT_EQ(countLogged("in none of its moves"), 0);
    EXPECT_EQ(autopilot_.getUnsafeFrames(), 0);
    EXPECT_FALSE(autopilot_.isStopped());
}

// LEKKI's five lanes and MUSHIN's three.
INSTANTIATE_TEST_SUITE_P(
    Districts, AutopilotWindowTest,
    ::testing::Values(WindowCase{"MUSHIN", MUSHIN, windowFrameTime},
                      WindowCase{"LEKKI", LEKKI, windowFrameTime},
                      WindowCase{"MUSHINOnALoadedMachine", MUSHIN, loadedFrameTime},
                      WindowCase{"LEKKIOnALoadedMachine", LEKKI, loadedFrameTime}),
    [](const ::testing::TestParamInfo<WindowCase>& test) { return test.param.name; });

TEST_F(AutopilotRunTest, PressesOnFromTheStopToTheNextSegment) {
    startRun(MARINA, 0);
    bool sawMap = false;
    GamePlay* next = nullptr;
    fly(segmentFrames(25), [&] {
        engine::Scene* scene = director()->getRunningScene();
        for (engine::Node* child : scene->getChildren()) {
            sawMap = sawMap || dynamic_cast<BustopSelect*>(child) != nullptr;
            // The new run may take the old one's address: it is the one after the map.
            if (auto* layer = dynamic_cast<GamePlay*>(child); layer && sawMap)
                next = layer;
        }
        return next != nullptr;
    });
    ASSERT_NE(next, nullptr) << "a second segment started";
    EXPECT_EQ(bustopNo, 1) << "from the stop arrived at";
    EXPECT_EQ(autopilot_.getStopsReached(), 1);
    EXPECT_FALSE(autopilot_.isStopped());
}

} // namespace
