// The autopilot riding the real run of each district from its first stop, with every spawn of
// the run, until it arrives at the next bus stop; and pressing on from there into the next
// segment, through the stop's overlay and the map.
#include "autopilot/Autopilot.h"
#include "game/run/GamePlayTest.h"
#include "levels/BustopSelect.h"

#include "engine/events/InputEvent.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class AutopilotRunTest : public GamePlayTest {
protected:
    // Frames with the autopilot's input queued before each, until done() or the frames are up.
    void fly(int frames, const std::function<bool()>& done) {
        std::vector<engine::InputEvent> events;
        for (int frame = 0; frame < frames && !done(); ++frame) {
            events.clear();
            autopilot_.afterFrame(events);
            for (const engine::InputEvent& event : events)
                director()->queueInput(event);
            stepFrames(1);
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
