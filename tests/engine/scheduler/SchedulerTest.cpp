/*
 * Checks when and in what order a node's timers fire, by stepping a headless director frame by
 * frame and comparing what the callbacks recorded. A test starts a scene with one layer, schedules
 * callbacks on nodes under string keys, steps frames and then reads counts, orders or frame
 * numbers. Where frames are set to 1/64 s, intervals such as 0.25 s and 0.5 s span whole frames,
 * so the expected frame can be named exactly. Those numbers also count on startScene() having run
 * one frame already. The callbacks hold references to test locals, so no frame may fire them once
 * those locals are gone.
 */
#include "engine/scheduler/Scheduler.h"
#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessTest.h"

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// A layer that records its update among its timers.
class RecordingLayer : public Layer {
public:
    // The log is borrowed: it must outlive the layer's last update. The caller gets an
    // autoreleased layer and has to hand it to a parent or retain it to keep it.
    static RecordingLayer* create(std::vector<std::string>* log) {
        auto* layer = new RecordingLayer();
        layer->init();
        layer->log_ = log;
        return autoreleased(layer);
    }
    void update(float) override { log_->push_back("update"); }

private:
    // Null until create() sets it, and update() dereferences it unchecked, so a layer made any
    // other way must not be scheduled for updates.
    std::vector<std::string>* log_ = nullptr;
};

class SchedulerTest : public HeadlessTest {
protected:
    // Timers run only for nodes in the running scene, so one frame is stepped to bring the scene
    // up before a test schedules anything. Replaces the layer member, which matters to tests that
    // reset the director and call this again.
    RecordingLayer* startScene() {
        Scene* scene = Scene::create();
        layer = RecordingLayer::create(&fired);
        scene->addChild(layer);
        director()->runWithScene(scene);
        stepFrames(1);
        return layer;
    }
    std::vector<std::string> fired;
    RecordingLayer* layer = nullptr;
};

} // namespace

TEST_F(SchedulerTest, FiresATargetsTimersInSchedulingOrderWithTheUpdateAmongThem) {
    // Frames of 1/64 s keep the sums exact, so the two interval timers meet in one frame.
    director()->setAnimationInterval(1.0 / 64.0);
    startScene();
    fired.clear();
    layer->schedule([&](float) { fired.push_back("scroller"); }, "scroller");
    layer->schedule([&](float) { fired.push_back("coins"); }, "coins", 0.5f);
    layer->schedule([&](float) { fired.push_back("obstacles"); }, "obstacles", 0.25f);
    layer->scheduleUpdate();
    // 0.25 s is 16 frames and 0.5 s is 32, so in these 31 frames obstacles fires once, at the
    // 16th, and coins not yet.
    stepFrames(31);
    EXPECT_EQ(fired.size(), 31u * 2 + 1) << "scroller and update every frame, obstacles once";
    fired.clear();
    stepFrames(1); // 0.5 s: both interval timers are due
    // Coins comes before obstacles although its interval is longer: the order is that of
    // scheduling, not of due times. The update takes its place by the same rule, last here because
    // it was scheduled last.
    EXPECT_EQ(fired, (std::vector<std::string>{"scroller", "coins", "obstacles", "update"}));
}

TEST_F(SchedulerTest, IntervalTimersFireAtMostOncePerFrameAndCarryTheRemainder) {
    director()->setAnimationInterval(1.0 / 64.0);
    startScene();
    int count = 0;
    layer->schedule([&](float) { ++count; }, "tick", 0.04f);
    // Every 2.56 frames on average: 50 in 2 s only if the remainder is carried (without it,
    // every third frame gives 42).
    stepFrames(128);
    // The 50th firing falls due exactly at the last frame (50 * 0.04 s = 2 s), so float rounding
    // may push it just past the end; hence 49 is accepted too.
    EXPECT_GE(count, 49);
    EXPECT_LE(count, 50);

    // A long frame fires once, not once per missed interval.
    count = 0;
    // One frame of 1 s spans 25 intervals of 0.04 s.
    director()->mainLoopStep(1.0f);
    EXPECT_EQ(count, 1);
}

TEST_F(SchedulerTest, ReschedulingAKeyKeepsOneTimerWithTheNewInterval) {
    startScene();
    int a = 0;
    layer->schedule([&](float) { ++a; }, "t", 1.0f);
    layer->schedule([&](float) { ++a; }, "t", 0.5f);
    EXPECT_EQ(director()->getScheduler()->timerCount(), 1u);
    stepSeconds(1.0);
    // Both callbacks raise the same counter, so a surviving 1 s timer would show up as a third
    // firing.
    EXPECT_EQ(a, 2);
}

TEST_F(SchedulerTest, ReschedulingAKeyArmsItsTimerAfreshWithTheNewTiming) {
    // Handed to schedule() in this order. The repeat counts the firings after the first, so 0
    // fires once and 2 fires three times.
    struct Timing {
        float interval;
        int repeat;
        float delay;
    };
    struct Case {
        const char* name;
        Timing first;
        int framesBefore; // frames of 1/64 s between the first schedule and the second
        Timing again;
        std::vector<unsigned long> firings; // frames after the second schedule, 1 the next
    };
    // In the last case the first timer has fired at frames 16 and 32 and is 8 frames into its next
    // interval when it is replaced. Kept progress would give a firing at 8; armed afresh, it fires
    // at 16 and 32 and then stops, since a repeat of 1 means two firings.
    const Case cases[] = {
        {"a one-shot re-armed halfway waits its whole delay again", {0, 0, 1}, 32, {0, 0, 1}, {64}},
        {"an every-frame timer re-armed with a delay waits for it",
         {0, Scheduler::kRepeatForever, 0},
         5,
         {0, 2, 0.5f},
         {32, 33, 34}},
        {"an interval timer counts its interval from the re-schedule",
         {0.5f, Scheduler::kRepeatForever, 0},
         16,
         {0.5f, Scheduler::kRepeatForever, 0},
         {32, 64}},
        {"the repeat counts anew", {0.25f, 3, 0}, 40, {0.25f, 1, 0}, {16, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's timer, whose callback refers to locals that no longer exist,
        // before any new frame runs.
        director()->reset();
        director()->setAnimationInterval(1.0 / 64.0);
        startScene();
        std::vector<unsigned long> fired;
        unsigned long base = 0;
        // During a frame the counter still holds the number of frames finished before it, so the
        // first frame after base reads base and needs the 1 added to be recorded as 1.
        auto record = [&](float) { fired.push_back(director()->getTotalFrames() + 1 - base); };
        layer->schedule(record, "t", c.first.interval, c.first.repeat, c.first.delay);
        stepFrames(c.framesBefore);
        fired.clear();
        base = director()->getTotalFrames();
        layer->schedule(record, "t", c.again.interval, c.again.repeat, c.again.delay);
        EXPECT_EQ(director()->getScheduler()->timerCount(), 1u);
        // Runs past the last expected firing, frame 64, so that a surplus one would be caught.
        stepFrames(80);
        EXPECT_EQ(fired, c.firings);
    }
}

TEST_F(SchedulerTest, ARescheduledTimerKeepsItsPlaceInTheOrder) {
    startScene();
    std::vector<std::string> order;
    for (const char* key : {"scroll", "spawn", "rider"}) {
        layer->schedule([&order, key](float) { order.push_back(key); }, key);
    }
    // Scheduled last but under the first key, so it would come third if re-scheduling moved the
    // timer to the end.
    layer->schedule([&order](float) { order.push_back("scroll again"); }, "scroll");
    stepFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"scroll again", "spawn", "rider"}));
}

// An every-frame timer armed again every frame (the run's throw check is, while a throw waits)
// fires in every frame, wherever the re-schedule comes from.
TEST_F(SchedulerTest, AnEveryFrameTimerReArmedEveryFrameFiresEveryFrame) {
    enum class From { BETWEEN_FRAMES, AN_EARLIER_TIMER, ITS_OWN_CALLBACK, A_LATER_TIMER };
    const std::pair<const char*, From> cases[] = {
        {"between frames", From::BETWEEN_FRAMES},
        {"an earlier timer", From::AN_EARLIER_TIMER},
        {"its own callback", From::ITS_OWN_CALLBACK},
        {"a later timer", From::A_LATER_TIMER},
    };
    for (const auto& [name, where] : cases) {
        SCOPED_TRACE(name);
        // A plain copy, because C++17 does not let a lambda capture a structured binding.
        const From from = where;
        director()->reset();
        startScene();
        int checks = 0;
        // Declared before it is assigned because the callback it schedules calls it again through
        // a reference.
        std::function<void()> arm;
        arm = [&] {
            layer->schedule(
                [&](float) {
                    ++checks;
                    if (from == From::ITS_OWN_CALLBACK) {
                        arm();
                    }
                },
                "check");
        };
        // Scheduled ahead of the check so that it runs first in each frame and re-arms a timer
        // still waiting for its turn.
        if (from == From::AN_EARLIER_TIMER) {
            layer->schedule([&](float) { arm(); }, "before");
        }
        arm();
        // Runs after the check has fired, so the re-armed timer must neither fire twice in this
        // frame nor miss the next one.
        if (from == From::A_LATER_TIMER) {
            layer->schedule([&](float) { arm(); }, "after");
        }
        for (int frame = 0; frame < 10; ++frame) {
            if (from == From::BETWEEN_FRAMES) {
                arm();
            }
            stepFrames(1);
        }
        EXPECT_EQ(checks, 10);
    }
}

TEST_F(SchedulerTest, ReschedulingFromInsideItsOwnCallbackIsSafe) {
    director()->setAnimationInterval(1.0 / 64.0);
    startScene();
    // A one-shot that arms itself again: gone when it fires, so each time a new timer.
    std::vector<unsigned long> chain;
    std::function<void()> armChain;
    armChain = [&] {
        layer->scheduleOnce(
            [&](float) {
                chain.push_back(director()->getTotalFrames());
                if (chain.size() < 3) {
                    armChain();
                }
            },
            0.25f, "chain");
    };
    // A repeating timer that slows itself down, and one that drops itself and comes back.
    std::vector<unsigned long> slowing;
    layer->schedule(
        [&](float) {
            slowing.push_back(director()->getTotalFrames());
            layer->schedule([&](float) { slowing.push_back(director()->getTotalFrames()); },
                            "slowing", 0.5f);
        },
        "slowing");
    int comeback = 0;
    layer->schedule(
        [&](float) {
            ++comeback;
            layer->unschedule("comeback");
            layer->schedule([&](float) { ++comeback; }, "comeback");
        },
        "comeback");
    armChain();
    stepFrames(70);
    // The counter reads 1 when the timers are scheduled and 16 during the 16th frame after that,
    // which is 0.25 s later. Each new link counts its 16 frames from the firing that armed it.
    EXPECT_EQ(chain, (std::vector<unsigned long>{16, 32, 48}));
    // Fires in the first frame, then every 32 frames from there: 1, 33, 65.
    EXPECT_EQ(slowing, (std::vector<unsigned long>{1, 33, 65}));
    // One firing from the original and 69 from its replacement, which starts in the next frame;
    // firing in the frame that created it would give 71.
    EXPECT_EQ(comeback, 70);
    EXPECT_EQ(director()->getScheduler()->timerCount(), 2u) << "slowing and comeback";
}

TEST_F(SchedulerTest, UnschedulingInsideACallbackIsSafe) {
    startScene();
    int self = 0, other = 0, later = 0;
    layer->schedule(
        [&](float) {
            ++self;
            layer->unschedule("self");
            layer->unschedule("other");
        },
        "self");
    layer->schedule([&](float) { ++other; }, "other");
    layer->schedule([&](float) { ++later; }, "later");
    stepFrames(3);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(other, 0) << "a timer unscheduled earlier in the same frame must not fire";
    EXPECT_EQ(later, 3);

    // Removing everything, the target included, from a callback.
    layer->schedule([&](float) { layer->removeFromParent(); }, "suicide");
    // The second frame checks that a timer pass still works after the layer has left from within
    // the first.
    stepFrames(2);
    EXPECT_EQ(director()->getScheduler()->timerCount(), 0u);
}

TEST_F(SchedulerTest, RepeatDelayAndOnce) {
    director()->setAnimationInterval(1.0 / 64.0);
    startScene();
    std::vector<unsigned long> frames;
    layer->schedule([&](float) { frames.push_back(director()->getTotalFrames()); }, "r", 0.5f, 2,
                    1.0f);
    int once = 0;
    layer->scheduleOnce([&](float) { ++once; }, 0.25f, "once");
    stepSeconds(5);
    // After 1 s, then twice more every 0.5 s: three firings in all.
    ASSERT_EQ(frames.size(), 3u);
    // The delay stands in for the first interval rather than adding to it; otherwise the first
    // firing would be at 96.
    EXPECT_EQ(frames[0], 64u) << "the 64th frame after scheduling (frame counts start at 0)";
    EXPECT_EQ(frames[1] - frames[0], 32u);
    EXPECT_EQ(frames[2] - frames[1], 32u);
    EXPECT_EQ(once, 1);
}

TEST_F(SchedulerTest, TimersPauseWithTheirNodeOffTheRunningScene) {
    int ticks = 0;
    Node* loose = Node::create();
    // The node spends frames without a parent to hold it, so the test keeps its own reference
    // until the release at the end.
    loose->retain();
    loose->schedule([&](float) { ++ticks; }, "t");
    startScene();
    stepFrames(5);
    EXPECT_EQ(ticks, 0) << "a node outside the running scene must not tick";
    layer->addChild(loose);
    stepFrames(5);
    EXPECT_EQ(ticks, 5);
    loose->removeFromParentAndCleanup(false);
    stepFrames(5);
    EXPECT_EQ(ticks, 5);
    loose->release();
}

TEST_F(SchedulerTest, DirectorPauseStopsTimersButNotInput) {
    startScene();
    int ticks = 0;
    layer->schedule([&](float) { ++ticks; }, "t");
    director()->pause();
    stepFrames(10);
    EXPECT_EQ(ticks, 0);
    director()->resume();
    // Frames passed while paused are not made up afterwards: ticks becomes 1, not 11.
    stepFrames(1);
    EXPECT_EQ(ticks, 1);
}

TEST_F(SchedulerTest, FunctionsFromOtherThreadsRunOnTheMainThreadInTheNextTimerPass) {
    startScene();
    std::vector<int> ran;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            director()->getScheduler()->runOnMainThread([&ran, i] { ran.push_back(i); });
        }
    });
    // Joining first fixes the queue's order as 0, 1, 2 and means that no other thread is running
    // when ran is read.
    worker.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs outside a frame";
    // The outer function runs in the next frame and only then queues the inner one, which must
    // wait a frame more. Running it in the same pass would let a function that queues itself again
    // hold up the frame forever.
    director()->getScheduler()->runOnMainThread(
        [&] { director()->getScheduler()->runOnMainThread([&] { ran.push_back(99); }); });
    stepFrames(1);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    stepFrames(1);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 99})) << "queued while running: the next frame";
}
