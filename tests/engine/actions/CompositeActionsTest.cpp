/*
 * Checks how actions built from other actions share out time: sequences, spawns, repeats, speeds,
 * targeted actions and easings. Each test builds a small tree of actions and, in most cases, steps
 * it through the fixture with frame lengths chosen to end inside a member or run past its end. The
 * node's position, scale or opacity, a call count or the recorded lines then show how much time
 * reached which member. Time left over when a member or round ends must move on to the next within
 * the same frame, and many of the expected numbers depend on that.
 */
#include "ActionsFixture.h"
#include "RecordingAction.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/Speed.h"
#include "engine/actions/TargetedAction.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace engine;
using ::testing::ElementsAre;

namespace {

using CompositeActions = ActionsFixture;

// A CallFunc that appends its name to a log.
CallFunc* note(std::string* log, const std::string& name) {
    // The log is captured by pointer and must live as long as the action may still fire; the name
    // is copied, so a temporary is fine.
    return CallFunc::create([log, name] { *log += name; });
}

} // namespace

TEST_F(CompositeActions, SequenceCarriesTimePastAMembersEndIntoTheNext) {
    std::string log;
    run(Sequence::create({MoveBy::create(0.5f, {100, 0}), note(&log, "a"),
                          MoveBy::create(0.5f, {0, 100}), note(&log, "b")}));
    // Frames of 0.3 against members of 0.5. The second frame spends 0.2 on finishing the first
    // move and 0.1 on the next, a fifth of it, hence y 20. The fourth reaches 1.2 s, past the
    // total of 1 s, and ends the sequence.
    const struct {
        float x, y;
        const char* log;
    } afterStep[] = {{60, 0, ""}, {100, 20, "a"}, {100, 80, "a"}, {100, 100, "ab"}};
    for (const auto& expected : afterStep) {
        step(0.3f);
        EXPECT_NEAR(node_->getPositionX(), expected.x, 1e-3);
        EXPECT_NEAR(node_->getPositionY(), expected.y, 1e-3);
        EXPECT_EQ(log, expected.log);
    }
    EXPECT_EQ(running(), 0u);
}

TEST_F(CompositeActions, SequenceFiresInstantMembersOnceInOrderInTheFrameTheyAreReached) {
    std::vector<std::string> fired;
    int frame = 0;
    auto mark = [&](const std::string& name) {
        // The frame number is captured by reference and read when the callback fires, so each mark
        // records the frame in which it was reached, not the one in which it was built.
        return CallFunc::create(
            [&fired, &frame, name] { fired.push_back(name + "@" + std::to_string(frame)); });
    };
    run(Sequence::create({mark("a"), mark("b"), DelayTime::create(0.5f), mark("c"),
                          DelayTime::create(0.5f), mark("d")}));
    // The bound of 100 turns a sequence that does not end into a failed check instead of a hang.
    // Instant members take no time, so "a" and "b" fire in frame 1 and that frame still counts
    // towards the delay: 30 frames of 1/60 s make 0.5 s.
    while (running() > 0 && frame < 100) {
        ++frame;
        step(1 / 60.0f);
    }
    EXPECT_THAT(fired, ElementsAre("a@1", "b@1", "c@30", "d@60"));
    EXPECT_EQ(frame, 60);
}

TEST_F(CompositeActions, SequenceStartsEachMemberWhenReachedAndEndsItWithUpdateOneAndStop) {
    auto& log = log_;
    run(Sequence::create(
        {RecordingAction::create(0.2f, &log, "p"), RecordingAction::create(0.2f, &log, "q")}));
    EXPECT_TRUE(log.empty()) << "members start when reached, not when the sequence starts";
    // The member "p" ends at 0.2 and gets its final update of 1.00 although the frame ran past it.
    // The remaining 0.1 is half of "q", which starts and updates in the same frame.
    step(0.3f);
    EXPECT_THAT(log, ElementsAre("p start", "p update 1.00", "p stop", "q start", "q update 0.50"));
    log.clear();
    step(0.3f);
    EXPECT_THAT(log, ElementsAre("q update 1.00", "q stop"));
    EXPECT_EQ(running(), 0u);
}

// After 0.3 s "p" has already had its stop, "q" is half done and "r" has not started. A stop
// passed on to all three would stop "p" twice and "r" without a start.
TEST_F(CompositeActions, StoppingASequenceStopsOnlyTheMemberInProgress) {
    auto& log = log_;
    Sequence* sequence = run(Sequence::create({RecordingAction::create(0.2f, &log, "p"),
                                               RecordingAction::create(0.2f, &log, "q"),
                                               RecordingAction::create(0.2f, &log, "r")}));
    step(0.3f);
    log.clear();
    manager_.removeAction(sequence);
    EXPECT_THAT(log, ElementsAre("q stop"));
}

TEST_F(CompositeActions, SpawnLastsAsLongAsItsLongestMember) {
    auto& log = log_;
    int calls = 0;
    run(Spawn::create({MoveBy::create(1, {100, 0}), ScaleTo::create(0.5f, 2),
                       RecordingAction::create(0.5f, &log, "short"),
                       CallFunc::create([&calls] { ++calls; })}));
    // Unlike a sequence, a spawn starts its members as soon as it starts itself, before any frame.
    EXPECT_THAT(log, ElementsAre("short start"));
    const struct {
        float x, scale;
        size_t logLines;
    } afterStep[] = {{25, 1.5f, 2}, {50, 2, 4}, {75, 2, 4}, {100, 2, 4}};
    // The short members end at 0.5 s while the move goes on to 1 s. The log has 2 lines after the
    // first frame (start, 0.50) and 4 after the second (1.00, stop); later frames must not touch
    // the finished members again, so scale, log and call count stand still.
    for (const auto& expected : afterStep) {
        EXPECT_EQ(running(), 1u);
        step(0.25f);
        EXPECT_NEAR(node_->getPositionX(), expected.x, 1e-3);
        EXPECT_NEAR(node_->getScale(), expected.scale, 1e-4);
        EXPECT_EQ(log.size(), expected.logLines);
        EXPECT_EQ(calls, 1);
    }
    EXPECT_THAT(log,
                ElementsAre("short start", "short update 0.50", "short update 1.00", "short stop"));
    EXPECT_EQ(running(), 0u);
}

TEST_F(CompositeActions, DurationsAreTheSumTheLongestAndTheProduct) {
    RefPtr<Node> other = Node::create();
    const struct {
        const char* name;
        // Plain pointers are enough here: the actions are autoreleased and the pool is not drained
        // before TearDown.
        FiniteTimeAction* action;
        float duration;
    } cases[] = {
        {"sequence", Sequence::create({DelayTime::create(1), DelayTime::create(0.5f)}), 1.5f},
        {"sequence skipping null",
         Sequence::create({DelayTime::create(1), nullptr, CallFunc::create([] {})}), 1},
        {"empty sequence", Sequence::create(std::vector<FiniteTimeAction*>{}), 0},
        {"spawn", Spawn::create({DelayTime::create(1), DelayTime::create(0.25f)}), 1},
        {"repeat", Repeat::create(DelayTime::create(0.5f), 3), 1.5f},
        {"repeat of a sequence",
         Repeat::create(Sequence::create({DelayTime::create(0.5f), DelayTime::create(0.25f)}), 2),
         1.5f},
        {"spawn of composites",
         Spawn::create({Sequence::create({DelayTime::create(1), DelayTime::create(1)}),
                        Repeat::create(DelayTime::create(0.5f), 5)}),
         2.5f},
        {"ease", EaseSineOut::create(DelayTime::create(2)), 2},
        {"targeted", TargetedAction::create(other.get(), DelayTime::create(0.75f)), 0.75f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(c.action->getDuration(), c.duration) << c.name;
    }
    // Refers to the "sequence skipping null" row by its position, so that row has to stay second
    // and has to be a Sequence. The count of 2 shows that the null entry is left out and not kept
    // as an empty member.
    EXPECT_EQ(static_cast<Sequence*>(cases[1].action)->getActionCount(), 2u);
}

TEST_F(CompositeActions, RepeatRunsItsActionTheGivenNumberOfTimes) {
    const struct {
        unsigned times;
        float dt;
        // One entry per frame, giving the total number of calls so far. The loop also checks that
        // the repeat is still running before each frame, so the list must end exactly where the
        // repeat does.
        std::vector<int> callsAfterEachStep; // the repeat ends with the last step
    } cases[] = {
        {3, 0.1f, {1, 2, 3}},
        {3, 1.0f, {3}}, // one long frame runs every round
        {1, 0.1f, {1}},
        {0, 0.1f, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.times << " times, frames of " << c.dt << " s");
        int calls = 0;
        run(Repeat::create(
            Sequence::create({DelayTime::create(0.1f), CallFunc::create([&calls] { ++calls; })}),
            c.times));
        // A repeat of 0 times is still added and counts as running; it ends in its first frame
        // without having called its action.
        for (int expected : c.callsAfterEachStep) {
            EXPECT_EQ(running(), 1u);
            step(c.dt);
            EXPECT_EQ(calls, expected);
        }
        EXPECT_EQ(running(), 0u);
    }
}

// Rounds without length use up no time, so all four fit into a single frame. That works because
// the number of rounds is limited; an endless repeat has to treat such rounds differently.
TEST_F(CompositeActions, RepeatOfAnInstantActionRunsEveryRoundInOneFrame) {
    int calls = 0;
    run(Repeat::create(CallFunc::create([&calls] { ++calls; }), 4));
    step(1 / 60.0f);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(running(), 0u);
}

TEST_F(CompositeActions, RepeatStartsItsActionAfreshEachRoundCarryingTheOvershoot) {
    auto& log = log_;
    run(Repeat::create(RecordingAction::create(0.5f, &log, "p"), 2));
    // The first round takes 0.5 of the 0.6, and the other 0.1 goes into a fresh start of the same
    // action: 0.1 / 0.5 gives 0.20. The second frame brings the total to 1.2 s, past both rounds.
    step(0.6f);
    EXPECT_THAT(log, ElementsAre("p start", "p update 1.00", "p stop", "p start", "p update 0.20"));
    log.clear();
    step(0.6f);
    EXPECT_THAT(log, ElementsAre("p update 1.00", "p stop"));

    // A sequence's members start again too, each from where the last round left the node.
    run(Repeat::create(Sequence::create({MoveBy::create(0.5f, {10, 0}), DelayTime::create(0.1f)}),
                       3));
    // One round lasts 0.6 s, so three take 1.8 s, or 18 frames of 0.1. A move that kept its first
    // starting point would go back each round and end at 10 instead of 30.
    step(0.1f, 18);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 30);
    EXPECT_EQ(running(), 0u);
}

TEST_F(CompositeActions, RepeatForeverCarriesTheOvershootIntoTheNextRound) {
    std::vector<int> firedAt;
    // Declared outside the loop because the callback reads it by reference while step() runs.
    int frame = 0;
    run(RepeatForever::create(Sequence::create(
        {DelayTime::create(0.4f), CallFunc::create([&] { firedAt.push_back(frame); })})));
    for (frame = 1; frame <= 8; ++frame) {
        step(0.25f);
    }
    // Rounds end at 0.4, 0.8, 1.2, 1.6 and 2.0 s; starting each round afresh at the frame
    // would lose the overshoot and fire only at frames 2, 4, 6 and 8.
    EXPECT_THAT(firedAt, ElementsAre(2, 4, 5, 7, 8));
    step(0.25f, 100);
    EXPECT_EQ(running(), 1u) << "never done";
}

TEST_F(CompositeActions, RepeatForeverRunsEveryRoundALongFrameHolds) {
    int calls = 0;
    run(RepeatForever::create(
        Sequence::create({DelayTime::create(0.4f), CallFunc::create([&calls] { ++calls; })})));
    // The frame holds two whole rounds of 0.4 and leaves 0.2 of the third. The next 0.2 completes
    // that one, which it could not do if the rest had been dropped.
    step(1.0f);
    EXPECT_EQ(calls, 2);
    step(0.2f);
    EXPECT_EQ(calls, 3);
}

// A round that takes no time would never use up the frame, so running rounds until the time is
// gone would not end. One round per frame is the rule instead: three frames, three calls.
TEST_F(CompositeActions, RepeatForeverOfAZeroLengthRoundRunsOnceAFrame) {
    int calls = 0;
    run(RepeatForever::create(Sequence::create({CallFunc::create([&calls] { ++calls; })})));
    step(1 / 60.0f, 3);
    EXPECT_EQ(calls, 3);
}

TEST_F(CompositeActions, RepeatForeverRestartsASequencesMembersEachRound) {
    run(RepeatForever::create(
        Sequence::create({MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {0, 10})})));
    // Two seconds are two rounds of 1 s, each adding 10 to x and then 10 to y. Both members have
    // to take their starting point anew in the second round to reach 20.
    step(0.25f, 8);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 20);
    EXPECT_FLOAT_EQ(node_->getPositionY(), 20);
}

TEST_F(CompositeActions, SpeedScalesTheFrameTimeEvenWhenChangedMidway) {
    Speed* speed = run(Speed::create(MoveBy::create(1, {100, 0}), 2));
    // The factor applies to each frame's time: 0.25 × 2 is half the move. At the new speed a frame
    // of 0.5 counts as 0.25, so x goes to 75 and then 100. The progress already made is not scaled
    // again when the speed changes.
    step(0.25f);
    EXPECT_NEAR(node_->getPositionX(), 50, 1e-3);
    speed->setSpeed(0.5f);
    step(0.5f);
    EXPECT_NEAR(node_->getPositionX(), 75, 1e-3);
    step(0.5f);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 100);
    EXPECT_EQ(running(), 0u);
}

TEST_F(CompositeActions, SpeedRunsARepeatForeverFaster) {
    int calls = 0;
    run(Speed::create(RepeatForever::create(Sequence::create(
                          {DelayTime::create(0.5f), CallFunc::create([&calls] { ++calls; })})),
                      4));
    // Each frame of 0.25 reaches the inner repeat as 1 s, which holds two rounds of 0.5, so four
    // frames give 8 calls.
    step(0.25f, 4);
    EXPECT_EQ(calls, 8);
}

// The sequence runs on the fixture's node, and the wrapped move acts on the other one, which must
// not stir before the delay ends. The first node stays at zero throughout, and at the end neither
// node has an action left in the manager.
TEST_F(CompositeActions, TargetedActionMovesTheOtherNodeAtItsMoment) {
    RefPtr<Node> other = Node::create();
    run(Sequence::create({DelayTime::create(0.5f),
                          TargetedAction::create(other.get(), MoveBy::create(0.5f, {0, 100}))}));
    step(0.5f);
    EXPECT_EQ(other->getPositionY(), 0);
    step(0.25f);
    EXPECT_NEAR(other->getPositionY(), 50, 1e-3);
    step(0.25f);
    EXPECT_FLOAT_EQ(other->getPositionY(), 100);
    EXPECT_EQ(node_->getPosition(), Vec2::kZero);
    EXPECT_EQ(running(), 0u);
    EXPECT_EQ(running(other.get()), 0u);
}

TEST_F(CompositeActions, EasingsBendProgressAndLandExactlyOnTheEnd) {
    const struct {
        const char* name;
        // Builds a new easing around the move for each case; at is the plain progress at which the
        // eased value is read.
        std::function<ActionInterval*(ActionInterval*)> wrap;
        float at;
        float progress;
    } cases[] = {
        {"in 2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 0.5f, 0.25f},
        {"in 3", [](ActionInterval* a) { return EaseIn::create(a, 3); }, 0.5f, 0.125f},
        {"out 2", [](ActionInterval* a) { return EaseOut::create(a, 2); }, 0.25f, 0.5f},
        {"in-out 2 early", [](ActionInterval* a) { return EaseInOut::create(a, 2); }, 0.25f,
         0.125f},
        {"in-out 2 late", [](ActionInterval* a) { return EaseInOut::create(a, 2); }, 0.75f, 0.875f},
        {"sine in", [](ActionInterval* a) { return EaseSineIn::create(a); }, 0.5f, 0.292893f},
        {"sine out", [](ActionInterval* a) { return EaseSineOut::create(a); }, 0.5f, 0.707107f},
        {"sine in-out", [](ActionInterval* a) { return EaseSineInOut::create(a); }, 0.25f,
         0.146447f},
        {"back in pulls back", [](ActionInterval* a) { return EaseBackIn::create(a); }, 0.2f,
         -0.0464506f},
        {"back out overshoots", [](ActionInterval* a) { return EaseBackOut::create(a); }, 0.8f,
         1.0464506f},
        {"bounce out lands", [](ActionInterval* a) { return EaseBounceOut::create(a); }, 1 / 2.75f,
         1},
        {"bounce out bounces", [](ActionInterval* a) { return EaseBounceOut::create(a); }, 0.5f,
         0.765625f},
        {"elastic out", [](ActionInterval* a) { return EaseElasticOut::create(a); }, 0.5f,
         1.015625f},
        {"exponential in", [](ActionInterval* a) { return EaseExponentialIn::create(a); }, 0.5f,
         0.03125f},
        {"exponential out", [](ActionInterval* a) { return EaseExponentialOut::create(a); }, 0.5f,
         0.96875f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to zero for each case, since the previous one left the node at 1000. With the way
        // being 1000 long, x / 1000 is the eased progress itself: "in 2" at 0.5 gives 0.5 squared,
        // 0.25, and "out 2" at 0.25 gives the square root, 0.5.
        node_->setPosition(0, 0);
        run(c.wrap(MoveTo::create(1, {1000, 0})));
        step(c.at);
        EXPECT_NEAR(node_->getPositionX() / 1000, c.progress, 1e-4);
        // The rest of the second. The comparison is exact here, because the curves that swing
        // below 0 or above 1 on the way must also finish on the target.
        step(1 - c.at);
        EXPECT_EQ(node_->getPositionX(), 1000);
        EXPECT_EQ(running(), 0u);
    }
}

// At 0.8 the overshooting curve gives 1.0464506, so the fade from 100 to 255 would reach about
// 262, more than a uint8_t can hold. At 0.2 the other gives -0.0464506, about -9 on the way to
// 200. Both must stop at the limit of the range.
TEST_F(CompositeActions, EasedFadesStayInsideTheOpacityRange) {
    const struct {
        const char* name;
        uint8_t from;
        std::function<ActionInterval*()> make;
        float at;
        uint8_t opacity;
    } cases[] = {
        {"overshoot past opaque", 100, [] { return EaseBackOut::create(FadeTo::create(1, 255)); },
         0.8f, 255},
        {"pull back past clear", 0, [] { return EaseBackIn::create(FadeTo::create(1, 200)); }, 0.2f,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        node_->setOpacity(c.from);
        run(c.make());
        step(c.at);
        EXPECT_EQ(node_->getOpacity(), c.opacity);
        // The fade is not finished yet; left in place, it would go on changing the same node's
        // opacity during the next case.
        manager_.removeAllActions();
    }
}

TEST_F(CompositeActions, EasingDrivesASequenceByEasedTime) {
    run(EaseIn::create(
        Sequence::create({MoveBy::create(0.5f, {100, 0}), MoveBy::create(0.5f, {0, 100})}), 2));
    // The sequence sees the squared time, not the frame times. At 0.75 that is 0.5625, which is
    // 0.0625 into the second member of 0.5 and so an eighth of its 100, or 12.5.
    step(0.5f); // eased 0.25: halfway through the first member
    EXPECT_NEAR(node_->getPositionX(), 50, 1e-3);
    EXPECT_EQ(node_->getPositionY(), 0);
    step(0.25f); // eased 0.5625: an eighth into the second
    EXPECT_FLOAT_EQ(node_->getPositionX(), 100);
    EXPECT_NEAR(node_->getPositionY(), 12.5f, 1e-3);
    step(0.25f);
    EXPECT_FLOAT_EQ(node_->getPositionY(), 100);
}

TEST_F(CompositeActions, AnOvershootingEasingCarriesASequencesLastMemberPastItsEnd) {
    run(EaseBackOut::create(
        Sequence::create({MoveBy::create(0.5f, {100, 0}), MoveBy::create(0.5f, {0, 100})})));
    // The second member's progress is (1.0464506 - 0.5) / 0.5, about 1.0929, so y reaches 109.29.
    // The first member stays at its end value, and the last frame brings y back to 100.
    step(0.8f); // eased 1.0464506: the second member is 9.3% past its end
    EXPECT_FLOAT_EQ(node_->getPositionX(), 100);
    EXPECT_NEAR(node_->getPositionY(), 109.29f, 1e-2);
    step(0.2f);
    EXPECT_FLOAT_EQ(node_->getPositionY(), 100);
    EXPECT_EQ(running(), 0u);
}
