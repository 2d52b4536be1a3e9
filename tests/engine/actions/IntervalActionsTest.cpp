/*
 * Steps timed actions by hand and checks the values they give the node on the way and at the end.
 * Most tests go through a table: prepare the node, run the action, step part of the duration, read
 * a property, then step the rest and check that the action has left the manager. Others cover what
 * happens around the interpolation: frame times that do not add up exactly, moves made by others
 * meanwhile, early removal, a second run of the same object, and durations of zero or less.
 */
#include "ActionsFixture.h"

#include "engine/actions/Blink.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/TintBy.h"
#include "engine/actions/TintTo.h"

#include <cmath>
#include <functional>

using namespace engine;

namespace {

using IntervalActions = ActionsFixture;

// Brings an angle into 0..360 so that equal directions compare equal. fmod keeps the sign of its
// argument, so -45 stays -45 there and needs the extra turn to become 315.
float normalizedDegrees(float degrees) {
    float turned = std::fmod(degrees, 360.0f);
    return turned < 0 ? turned + 360 : turned;
}

} // namespace

TEST_F(IntervalActions, ReachTheirMidpointAndEndValues) {
    struct Case {
        const char* name;
        std::function<void(Node*)> prepare;
        std::function<FiniteTimeAction*()> make;
        // Reads one component as a float, so that positions, angles, opacity and colour channels
        // can share the same comparison.
        std::function<float(const Node*)> read;
        float mid;
        float end;
    };
    auto x = [](const Node* n) { return n->getPositionX(); };
    auto y = [](const Node* n) { return n->getPositionY(); };
    // Builds a prepare function; px and py are captured by value because the returned lambda
    // outlives this call.
    auto at = [](float px, float py) { return [=](Node* n) { n->setPosition(px, py); }; };
    const Case cases[] = {
        {"MoveTo x", at(100, 50),
         [] {
             // The target is absolute: x goes from 100 to 300 and is at 100 + 200 / 2 = 200
             // halfway.
             return MoveTo::create(1, {300, -150});
         },
         x, 200, 300},
        {"MoveTo y", at(100, 50),
         [] {
             return MoveTo::create(1, {300, -150});
         },
         y, -50, -150},
        {"MoveBy y", at(100, 50),
         [] {
             // The offset is added to the start: 50 + 80 / 2 = 90 halfway, 50 + 80 = 130 at the
             // end.
             return MoveBy::create(1, {-40, 80});
         },
         y, 90, 130},
        // One hop: at half time the hop is at its height, on top of half the rise.
        {"JumpBy y", at(0, 0),
         [] {
             // Halfway y is the full height of 60 plus half the rise of 20, so 70; at the end only
             // the rise is left.
             return JumpBy::create(1, {100, 20}, 60, 1);
         },
         y, 70, 20},
        {"JumpBy x", at(0, 0),
         [] {
             return JumpBy::create(1, {100, 20}, 60, 1);
         },
         x, 50, 100},
        // Two hops: at half time the first has landed.
        {"JumpTo y", at(10, 10),
         [] {
             return JumpTo::create(1, {110, 10}, 40, 2);
         },
         y, 10, 10},
        {"JumpTo x", at(10, 10),
         [] {
             return JumpTo::create(1, {110, 10}, 40, 2);
         },
         x, 60, 110},
        {"RotateBy", [](Node* n) { n->setRotation(30); }, [] { return RotateBy::create(1, -90); },
         [](const Node* n) { return n->getRotation(); }, -15, -60},
        {"RotateTo", [](Node* n) { n->setRotation(0); }, [] { return RotateTo::create(1, 90); },
         [](const Node* n) { return n->getRotation(); }, 45, 90},
        {"ScaleTo uniform", [](Node* n) { n->setScale(1); }, [] { return ScaleTo::create(1, 3); },
         [](const Node* n) { return n->getScaleY(); }, 2, 3},
        {"ScaleTo x and y", [](Node* n) { n->setScale(1); },
         [] { return ScaleTo::create(1, 2, 0.5f); }, [](const Node* n) { return n->getScaleY(); },
         0.75f, 0.5f},
        {"ScaleBy uniform", [](Node* n) { n->setScale(2); }, [] { return ScaleBy::create(1, 3); },
         [](const Node* n) { return n->getScaleX(); }, 4, 6},
        {"ScaleBy x and y", [](Node* n) { n->setScale(2, 4); },
         [] { return ScaleBy::create(1, 1, 0.5f); }, [](const Node* n) { return n->getScaleY(); },
         3, 2},
        {"FadeTo", [](Node* n) { n->setOpacity(255); }, [] { return FadeTo::create(1, 55); },
         [](const Node* n) { return float(n->getOpacity()); }, 155, 55},
        {"FadeIn", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(1); },
         [](const Node* n) { return float(n->getOpacity()); }, 128, 255},
        {"FadeOut", [](Node* n) { n->setOpacity(200); }, [] { return FadeOut::create(1); },
         [](const Node* n) { return float(n->getOpacity()); }, 100, 0},
        {"TintTo red",
         [](Node* n) {
             n->setColor({0, 100, 200});
         },
         [] { return TintTo::create(1, 200, 100, 0); },
         [](const Node* n) { return float(n->getColor().r); }, 100, 200},
        {"TintTo blue",
         [](Node* n) {
             n->setColor({0, 100, 200});
         },
         [] {
             return TintTo::create(1, Color3B{200, 100, 0});
         },
         [](const Node* n) { return float(n->getColor().b); }, 100, 0},
        {"TintBy red",
         [](Node* n) {
             n->setColor({100, 250, 10});
         },
         [] { return TintBy::create(1, 50, 20, -20); },
         [](const Node* n) { return float(n->getColor().r); }, 125, 150},
        {"TintBy green stops at 255",
         [](Node* n) {
             // Halfway green would be 250 + 10 = 260 and at the end 270; both are held at 255
             // instead of wrapping round in a byte.
             n->setColor({100, 250, 10});
         },
         [] { return TintBy::create(1, 50, 20, -20); },
         [](const Node* n) { return float(n->getColor().g); }, 255, 255},
        {"TintBy blue stops at 0",
         [](Node* n) {
             // Blue reaches 10 - 10 = 0 halfway and would be -10 at the end, so only the second
             // check needs the lower limit.
             n->setColor({100, 250, 10});
         },
         [] { return TintBy::create(1, 50, 20, -20); },
         [](const Node* n) { return float(n->getColor().b); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> node = Node::create();
        c.prepare(node.get());
        run(c.make(), node.get());
        step(0.5f);
        // Byte channels are rounded, not cut off: FadeIn is at 127.5 halfway and 128 is expected.
        EXPECT_NEAR(c.read(node.get()), c.mid, 1e-3);
        EXPECT_EQ(running(node.get()), 1u);
        step(0.5f);
        EXPECT_FLOAT_EQ(c.read(node.get()), c.end);
        EXPECT_EQ(running(node.get()), 0u);
    }
}

// Steps all frames but the last and expects the action unfinished, then expects the last frame to
// end it exactly on the target. In the row with 0.3 s frames the second one overshoots, 0.6 s
// against 0.5 s, and x must still stop at 100. Rows with one frame make no step before the last,
// which lets a zero duration be checked as well.
TEST_F(IntervalActions, FinishInTheFrameWhereTheSummedFrameTimeReachesTheDuration) {
    struct Case {
        float duration;
        float dt;
        int frames;
    };
    // Summed in float, sixty frames of 1/60 s fall just short of 1 s; they still end it.
    const Case cases[] = {{1, 1 / 60.0f, 60},   {2, 1 / 60.0f, 120},   {10, 1 / 60.0f, 600},
                          {1, 1 / 144.0f, 144}, {0.5f, 1 / 30.0f, 15}, {0.5f, 0.3f, 2},
                          {0.25f, 0.25f, 1},    {0, 1 / 60.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " s in frames of " << c.dt << " s");
        // MoveBy is relative, so each row has to start from 0 for the end value of 100 to hold.
        node_->setPosition(0, 0);
        run(MoveBy::create(c.duration, {100, 0}));
        step(c.dt, c.frames - 1);
        EXPECT_EQ(running(), 1u);
        EXPECT_LT(node_->getPositionX(), 100);
        step(c.dt);
        EXPECT_EQ(running(), 0u);
        EXPECT_EQ(node_->getPositionX(), 100);
        // Clears an action left over from a failed row, which would otherwise move the node during
        // the next one.
        manager_.removeAllActions();
    }
}

// A quarter of a second must already give a quarter of the way; an action that spent its first
// step only on starting would still be at 0.
TEST_F(IntervalActions, FirstStepCountsItsWholeFrameTime) {
    run(MoveBy::create(1, {100, 0}));
    step(0.25f);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 25);
}

// Two moves share one node, and each adds its own change to the position it finds. The jump of
// 1000 made halfway therefore survives: 50 + 1000 + 50 = 1100. Computing the position from the
// remembered start alone would give 100.
TEST_F(IntervalActions, MoveByKeepsMovesMadeMeanwhile) {
    run(MoveBy::create(1, {100, 0}));
    run(MoveBy::create(1, {0, 50}));
    step(0.5f);
    EXPECT_NEAR(node_->getPositionX(), 50, 1e-4);
    EXPECT_NEAR(node_->getPositionY(), 25, 1e-4);
    node_->setPositionX(node_->getPositionX() + 1000);
    step(0.5f);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 1100);
    EXPECT_FLOAT_EQ(node_->getPositionY(), 50);
}

// From 350 to 10 the turn is +20, so the middle is 360, normalised to 0. From 0 to 270 it is -90,
// with the middle at -45 or 315. A half turn could go either way; from -90 to 90 the expected
// middle of 180 means it goes down through -180.
TEST_F(IntervalActions, RotateToTurnsTheShortWayAndLandsOnTheAngle) {
    struct Case {
        float from;
        float to;
        float mid; // normalised to 0..360
    };
    const Case cases[] = {
        {350, 10, 0}, {10, 350, 0}, {0, 270, 315}, {720, 90, 45}, {-90, 90, 180}, {45, 45, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        node_->setRotation(c.from);
        run(RotateTo::create(1, c.to));
        step(0.5f);
        EXPECT_NEAR(normalizedDegrees(node_->getRotation()), c.mid, 1e-3);
        step(0.5f);
        // The end is the given angle itself, not the start plus the turn: from 720 the node ends
        // at 90, not at 810.
        EXPECT_EQ(node_->getRotation(), c.to);
    }
}

TEST_F(IntervalActions, BlinkHidesThenShowsEachBlinkAndGivesBackTheVisibility) {
    struct Case {
        const char* name;
        bool visibleBefore;
        float stopAfter; // seconds; the blink lasts 1 s
        bool visibleAfter;
    };
    const Case cases[] = {
        {"ended, was visible", true, 1, true},
        {"ended, was hidden", false, 1, false},
        {"stopped while hidden, was visible", true, 0.6f, true},
        {"stopped while shown, was hidden", false, 0.4f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        node_->setVisible(c.visibleBefore);
        // The pointer is kept for the rows that remove the action before it ends.
        Blink* blink = run(Blink::create(1, 2));
        // Two blinks of 0.5 s: hidden for 0..0.25, shown 0.25..0.5, hidden 0.5..0.75...
        const struct {
            float at;
            bool visible;
        } timeline[] = {{0.1f, false}, {0.4f, true}, {0.6f, false}, {0.9f, true}};
        float now = 0;
        for (const auto& moment : timeline) {
            // A moment equal to stopAfter is still stepped to, so the row stopped at 0.6 s is
            // hidden when the action is removed.
            if (moment.at > c.stopAfter) {
                break;
            }
            // step takes the time passed, not a point in time: 0.1, then 0.3, 0.2 and 0.3.
            step(moment.at - now);
            now = moment.at;
            EXPECT_EQ(node_->isVisible(), moment.visible) << "at " << moment.at << " s";
        }
        // Removal must give back the visibility found at the start, whatever phase the blink was
        // in; the two stopped rows are each removed in the phase opposite to it.
        if (c.stopAfter < 1) {
            manager_.removeAction(blink);
        } else {
            step(1 - now);
        }
        EXPECT_EQ(running(), 0u);
        EXPECT_EQ(node_->isVisible(), c.visibleAfter);
    }
}

// Runs the same two objects twice to show that no state is left from the first run. The move
// starts its second round at 100, so it is at 150 halfway and 200 at the end. The opacity is set
// back to 200 each round, which makes its halfway value 100 both times.
TEST_F(IntervalActions, RunAgainFromTheStateTheyFind) {
    RefPtr<MoveBy> move = MoveBy::create(0.5f, {100, 0});
    RefPtr<FadeTo> fade = FadeTo::create(0.5f, 0);
    for (int round = 1; round <= 2; ++round) {
        node_->setOpacity(200);
        run(move.get());
        run(fade.get());
        step(0.25f);
        EXPECT_NEAR(node_->getPositionX(), 100 * (round - 1) + 50, 1e-3) << "round " << round;
        EXPECT_EQ(node_->getOpacity(), 100) << "round " << round;
        step(0.25f);
        EXPECT_FLOAT_EQ(node_->getPositionX(), 100.0f * round) << "round " << round;
        EXPECT_EQ(running(), 0u);
    }
}

// A negative duration behaves like zero: one frame ends both actions, and the move still lands on
// its target rather than being skipped.
TEST_F(IntervalActions, NegativeDurationsEndOnTheFirstStep) {
    run(DelayTime::create(-3));
    run(MoveTo::create(-1, {40, 0}));
    step(1 / 60.0f);
    EXPECT_EQ(running(), 0u);
    EXPECT_EQ(node_->getPositionX(), 40);
}
