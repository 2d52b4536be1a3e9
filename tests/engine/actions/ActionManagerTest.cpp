/*
 * Runs actions through the fixture's ActionManager and checks the bookkeeping around them: which
 * are found, in what order they step, when they start and stop, and who keeps them and their
 * targets alive. Most tests add actions with run(), advance frames with step() and compare the
 * lines that recording actions or CallFuncs left behind with an exact list. Several callbacks
 * change the manager while it is stepping, by removing, adding, pausing or restarting actions.
 * Because step() also drains the autorelease pool, a raw pointer from create() is good after a
 * step only if the manager, a parent or a RefPtr holds the object.
 */
#include "ActionsFixture.h"
#include "RecordingAction.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Director.h"
#include "support/AllocationCounter.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using ::testing::ElementsAre;

namespace {

using ActionManagerTest = ActionsFixture;

// A node that says when it is destroyed.
class DestructionProbe : public Node {
public:
    // The node comes back autoreleased, so the caller owns nothing: once the pool is drained, only
    // a parent, a RefPtr or the manager keeps it alive. The flag is written from the destructor
    // and must therefore outlive the node.
    static DestructionProbe* create(bool* destroyed) {
        return autoreleased(new DestructionProbe(destroyed));
    }
    ~DestructionProbe() override { *destroyed_ = true; }

private:
    explicit DestructionProbe(bool* destroyed) : destroyed_(destroyed) {}
    bool* destroyed_;
};

// An action that steps its manager from its own step.
class SteppingItsManager : public ActionInterval {
public:
    static SteppingItsManager* create(ActionManager* manager) {
        auto* action = new SteppingItsManager(manager);
        action->initWithDuration(1);
        return autoreleased(action);
    }
    // Re-enters the manager while it is still inside its own update. The zero time step shows that
    // the nested call itself is what matters, not any time it would add.
    void update(float) override { manager_->update(0); }

private:
    explicit SteppingItsManager(ActionManager* manager) : manager_(manager) {}
    ActionManager* manager_;
};

using ActionManagerDeathTest = ActionsFixture;

// Returns the plain Action pointer, so run() deduces Action as its type and hands back a pointer
// that compares directly with what getActionByTag returns.
Action* tagged(Action* action, int tag) {
    action->setTag(tag);
    return action;
}

} // namespace

TEST_F(ActionManagerTest, FindsAndRemovesActionsByTagOnTheirTargetOnly) {
    // The log is the fixture's and not a local one because "eight" and "elsewhere" are still
    // running when the test ends. TearDown stops them, and their stop lines are written after this
    // function's locals are gone.
    auto& log = log_;
    RefPtr<Node> other = Node::create();
    Action* first = run(tagged(RecordingAction::create(1, &log, "first"), 7));
    Action* second = run(tagged(RecordingAction::create(1, &log, "second"), 7));
    Action* eight = run(tagged(RecordingAction::create(1, &log, "eight"), 8));
    Action* elsewhere = run(tagged(RecordingAction::create(1, &log, "elsewhere"), 7), other.get());
    // Drops the four start lines written while adding, so the checks below see only what the
    // removals cause.
    log.clear();

    EXPECT_EQ(manager_.getActionByTag(7, node_.get()), first);
    EXPECT_EQ(manager_.getActionByTag(8, node_.get()), eight);
    EXPECT_EQ(manager_.getActionByTag(9, node_.get()), nullptr);
    EXPECT_EQ(manager_.getActionByTag(7, other.get()), elsewhere);

    // Two actions on the node share tag 7. One call takes out just the one added first, and the
    // lookup then finds the second.
    manager_.removeActionByTag(7, node_.get());
    EXPECT_THAT(log, ElementsAre("first stop"));
    EXPECT_EQ(manager_.getActionByTag(7, node_.get()), second);

    // Removes what is left under the tag on this node; the action with tag 8 and the one with tag
    // 7 on the other node both stay, which gives the total of 2.
    manager_.removeAllActionsByTag(7, node_.get());
    EXPECT_THAT(log, ElementsAre("first stop", "second stop"));
    EXPECT_EQ(manager_.getActionByTag(7, node_.get()), nullptr);
    EXPECT_EQ(running(), 1u);
    EXPECT_EQ(running(other.get()), 1u);
    EXPECT_EQ(manager_.getNumberOfRunningActions(), 2u);

    log.clear();
    step(0.5f);
    EXPECT_THAT(log, ElementsAre("eight update 0.50", "elsewhere update 0.50"));
}

// With a duration of 0.5, the two frames of 0.25 give progress 0.50 and 1.00, and the stop follows
// in the same frame as the final update. The three further frames must add no line.
TEST_F(ActionManagerTest, CallsASubclassesStartUpdateAndStopInOrderAndStopsItOnce) {
    auto& log = log_;
    run(RecordingAction::create(0.5f, &log, "shake"));
    step(0.25f);
    step(0.25f);
    step(0.25f, 3);
    EXPECT_THAT(log,
                ElementsAre("shake start", "shake update 0.50", "shake update 1.00", "shake stop"));
}

TEST_F(ActionManagerTest, StopsAnActionRemovedEarlyExactlyOnceWhicheverWayItIsRemoved) {
    // Each row wraps one removal call in a common signature and ignores the arguments it has no
    // use for. The tag 3 in the lambdas must match the tag given to the action in the loop.
    const struct {
        const char* name;
        std::function<void(ActionManager&, Action*, Node*)> remove;
    } ways[] = {
        {"removeAction", [](ActionManager& m, Action* a, Node*) { m.removeAction(a); }},
        {"removeActionByTag",
         [](ActionManager& m, Action*, Node* n) { m.removeActionByTag(3, n); }},
        {"removeAllActionsByTag",
         [](ActionManager& m, Action*, Node* n) { m.removeAllActionsByTag(3, n); }},
        {"removeAllActionsFromTarget",
         [](ActionManager& m, Action*, Node* n) { m.removeAllActionsFromTarget(n); }},
        {"removeAllActions", [](ActionManager& m, Action*, Node*) { m.removeAllActions(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        log_.clear();
        auto& log = log_;
        // The RefPtr keeps the action alive after its first removal. The second round of removals
        // passes the same raw pointer again, which would otherwise dangle.
        RefPtr<Action> action = tagged(RecordingAction::create(1, &log, "a"), 3);
        run(action.get());
        step(0.5f);
        way.remove(manager_, action.get(), node_.get());
        // Removing it again, by any way, and stepping on must not reach it.
        for (const auto& again : ways) {
            again.remove(manager_, action.get(), node_.get());
        }
        step(0.5f, 2);
        EXPECT_THAT(log, ElementsAre("a start", "a update 0.50", "a stop"));
        EXPECT_EQ(running(), 0u);
    }
}

// The node b gets an action first, so all of b's turn comes before a's: b2 runs before a1 although
// it was added after it. Order of adding counts only within one target.
TEST_F(ActionManagerTest, StepsTargetsInTheOrderTheyFirstGotActionsAndEachInAddingOrder) {
    std::string log;
    RefPtr<Node> a = Node::create();
    RefPtr<Node> b = Node::create();
    auto note = [&log](const char* name) {
        return CallFunc::create([&log, name] { log += name; });
    };
    run(note("b1 "), b.get());
    run(note("a1 "), a.get());
    run(note("b2 "), b.get());
    run(note("a2 "), a.get());
    step(1 / 60.0f);
    EXPECT_EQ(log, "b1 b2 a1 a2 ");
}

TEST_F(ActionManagerTest, RemovingTheRunningSequenceFromItsOwnCallFuncEndsIt) {
    auto& log = log_;
    // Declared before the sequence is built because the callback captures it by reference. The
    // callback first runs in step(), after run() has returned and the assignment is done.
    Sequence* sequence = nullptr;
    sequence = run(Sequence::create({RecordingAction::create(0.25f, &log, "before"),
                                     CallFunc::create([&] { manager_.removeAction(sequence); }),
                                     RecordingAction::create(0.25f, &log, "after")}));
    // The first member ends at 0.25 and the callback is reached in the same frame. The remaining
    // 0.25 must not flow into "after", which neither starts nor stops.
    step(0.5f); // the manager holds the only reference to the sequence now
    EXPECT_THAT(log, ElementsAre("before start", "before update 1.00", "before stop"));
    EXPECT_EQ(running(), 0u);
    step(0.5f);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(ActionManagerTest, RemovingAllTheTargetsActionsFromACallFuncStopsEachOnce) {
    auto& log = log_;
    run(RecordingAction::create(1, &log, "earlier"));
    // The delay puts the removal in the middle of a frame: 0.25 of the 0.5 is used up when the
    // callback fires. "never" is a sequence member that has not been reached, so it leaves no line
    // at all, not even a stop.
    run(Sequence::create({DelayTime::create(0.25f), CallFunc::create([&] {
                              manager_.removeAllActionsFromTarget(node_.get());
                          }),
                          RecordingAction::create(1, &log, "never")}));
    run(RecordingAction::create(1, &log, "later"));
    step(0.5f);
    // The later action is stopped before its turn in this frame came.
    EXPECT_THAT(log, ElementsAre("earlier start", "later start", "earlier update 0.50",
                                 "earlier stop", "later stop"));
    EXPECT_EQ(running(), 0u);
    step(0.5f);
    EXPECT_EQ(log.size(), 5u);
}

TEST_F(ActionManagerTest, ActionsAddedDuringAStepFirstMoveInTheNextFrame) {
    auto& log = log_;
    RefPtr<Node> other = Node::create();
    // An action added from inside a step is started at once, as the three start lines show, but
    // gets no time in that frame. This holds for the target being stepped, for one whose turn is
    // still to come and for a brand new one.
    run(CallFunc::create([&] {
        run(RecordingAction::create(1, &log, "same"));
        run(RecordingAction::create(1, &log, "other"), other.get());
        // Nothing but the manager holds this node once step() has drained the pool, so its update
        // in the next frame also shows that the manager keeps its targets alive.
        run(RecordingAction::create(1, &log, "new target"), Node::create());
    }));
    run(DelayTime::create(5), other.get()); // other's turn comes later in the same frame
    step(0.25f);
    EXPECT_THAT(log, ElementsAre("same start", "other start", "new target start"));
    log.clear();
    step(0.25f);
    EXPECT_THAT(log,
                ElementsAre("same update 0.25", "other update 0.25", "new target update 0.25"));
}

TEST_F(ActionManagerTest, ATargetReleasedByItsOwnActionLivesUntilTheStepEnds) {
    bool destroyed = false;
    // A raw pointer on purpose: a RefPtr would keep the node alive and hide what the manager does
    // when it drops its last reference in mid step.
    Node* probe = DestructionProbe::create(&destroyed);
    bool aliveInside = false;
    run(CallFunc::create([&] {
            manager_.removeAllActionsFromTarget(probe);
            probe->setPosition(5, 5); // freed memory here would fail under AddressSanitizer
            aliveInside = !destroyed;
        }),
        probe);
    // A second action on the same target, so the callback removes both itself and an action whose
    // turn has not come.
    run(MoveBy::create(1, {100, 0}), probe);
    AutoreleasePool::current().drain(); // the manager holds the last reference
    step(0.5f);
    EXPECT_TRUE(aliveInside);
    EXPECT_TRUE(destroyed);
}

TEST_F(ActionManagerTest, RemoveSelfAsTheLastReferenceDestroysTheNodeAndEndsItsSequence) {
    // RemoveSelf cleans the node up through the director's manager, so the sequence runs there.
    ActionManager& manager = *Director::getInstance()->getActionManager();
    bool destroyed = false;
    bool after = false;
    RefPtr<Node> parent = Node::create();
    DestructionProbe* child = DestructionProbe::create(&destroyed);
    parent->addChild(child);
    manager.addAction(Sequence::create({DelayTime::create(0.1f), RemoveSelf::create(),
                                        CallFunc::create([&after] { after = true; })}),
                      child, false);
    // Still running when the child is removed. It must go along with the sequence, or the final
    // count would be 1 instead of 0.
    manager.addAction(MoveBy::create(1, {10, 0}), child, false);
    AutoreleasePool::current().drain(); // the parent and the manager hold the child now

    // The director's manager is stepped directly, since step() drives the fixture's own one, and
    // the pool is therefore drained by hand. The first 0.05 leaves the delay of 0.1 half done; the
    // second completes it and reaches RemoveSelf in the same frame.
    manager.update(0.05f);
    EXPECT_FALSE(destroyed);
    manager.update(0.05f);
    AutoreleasePool::current().drain();
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(after);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(manager.getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, RerunningAStoppedInstanceStartsItAfresh) {
    auto& log = log_;
    // Held by a RefPtr so that the instance survives its removal and can be run a second time.
    RefPtr<Action> action = RecordingAction::create(1, &log, "a");
    run(action.get());
    step(0.5f);
    manager_.removeAction(action.get());
    run(action.get());
    step(0.25f);
    EXPECT_THAT(log, ElementsAre("a start", "a update 0.50", "a stop", "a start", "a update 0.25"));
}

// Each round is two frames of 0.25, which fill the move of 0.5, and the callback fires in the
// second of them. The move starts from where the node stands, so x is 10 after the first round and
// 20 after the second.
TEST_F(ActionManagerTest, RerunningAFinishedSequenceRestartsItsMembers) {
    int calls = 0;
    RefPtr<Action> sequence =
        Sequence::create({MoveBy::create(0.5f, {10, 0}), CallFunc::create([&calls] { ++calls; })});
    for (int round = 1; round <= 2; ++round) {
        run(sequence.get());
        step(0.25f, 2);
        EXPECT_EQ(running(), 0u);
        EXPECT_EQ(calls, round);
        EXPECT_FLOAT_EQ(node_->getPositionX(), 10.0f * round);
    }
}

TEST_F(ActionManagerTest, RunningAnInstanceStillRunningStopsItAndStartsItAgain) {
    auto& log = log_;
    RecordingAction* recording = run(RecordingAction::create(1, &log, "a"));
    MoveBy* move = run(MoveBy::create(1, {100, 0}));
    step(0.5f);
    // Adding an instance that is already running replaces its run and does not add a second one:
    // the log gains a stop and a new start, and the count stays 2. The move goes from 50 to 100 in
    // the next frame and reaches 150 in the last.
    run(recording);
    run(move); // from x 50, a whole new 100
    EXPECT_EQ(running(), 2u);
    step(0.5f);
    EXPECT_NEAR(node_->getPositionX(), 100, 1e-3);
    step(0.5f);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 150);
    EXPECT_THAT(log, ElementsAre("a start", "a update 0.50", "a stop", "a start", "a update 0.50",
                                 "a update 1.00", "a stop"));
}

// An instance has one target at a time. The first node keeps the 50 it had gained, and the other
// one gets a full move from its own position, half done after 0.5 s.
TEST_F(ActionManagerTest, RunningAnInstanceStillRunningOnAnotherTargetMovesTheRunThere) {
    RefPtr<Node> other = Node::create();
    MoveBy* move = run(MoveBy::create(1, {100, 0}));
    step(0.5f);
    run(move, other.get());
    EXPECT_EQ(running(), 0u);
    EXPECT_EQ(running(other.get()), 1u);
    step(0.5f);
    EXPECT_NEAR(node_->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(other->getPositionX(), 50, 1e-3);
}

TEST_F(ActionManagerTest, ASequenceRestartedFromItsOwnCallFuncRunsCleanlyAgain) {
    auto& log = log_;
    int calls = 0;
    Sequence* sequence = nullptr;
    sequence =
        run(Sequence::create({RecordingAction::create(0.25f, &log, "wait"), CallFunc::create([&] {
                                  // Only the first call restarts the sequence; without the
                                  // condition each run would start another and the move would not
                                  // be reached.
                                  if (++calls == 1) {
                                      run(sequence);
                                  }
                              }),
                              MoveBy::create(0.5f, {10, 0})}));
    // The first member uses 0.25 of this frame and the callback restarts the sequence. The other
    // 0.25 goes neither to the old run's move nor to the new run, so x is still 0 and the second
    // call comes 0.25 s later.
    step(0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node_->getPositionX(), 0) << "the old run must not go on past its restart";
    step(0.25f);
    EXPECT_EQ(calls, 2);
    step(0.5f);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 10);
    EXPECT_EQ(running(), 0u);
    EXPECT_EQ(calls, 2);
    EXPECT_THAT(log, ElementsAre("wait start", "wait update 1.00", "wait stop", "wait start",
                                 "wait update 1.00", "wait stop"));
}

TEST_F(ActionManagerTest, PausedTargetsDoNotAdvance) {
    RefPtr<Node> other = Node::create();
    // Calls addAction directly because run() adds its actions unpaused.
    manager_.addAction(MoveBy::create(1, {100, 0}), node_.get(), true);
    run(MoveBy::create(1, {100, 0}), other.get());
    step(0.5f);
    EXPECT_TRUE(manager_.isTargetPaused(node_.get()));
    EXPECT_EQ(node_->getPositionX(), 0);
    EXPECT_NEAR(other->getPositionX(), 50, 1e-3);

    manager_.resumeTarget(node_.get());
    step(0.5f);
    EXPECT_NEAR(node_->getPositionX(), 50, 1e-3);
    manager_.pauseTarget(node_.get());
    // These 1.5 s are lost to the paused target and not made up later: after the resume, one frame
    // of 0.5 takes the move from 50 to 100. The action still counts as running meanwhile.
    step(0.5f, 3);
    EXPECT_NEAR(node_->getPositionX(), 50, 1e-3);
    EXPECT_EQ(running(), 1u);
    manager_.resumeTarget(node_.get());
    step(0.5f);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 100);
}

// The pause takes effect within the frame: the move, added after the callback, gets no time. The
// count is 1 because the callback has finished and the held move remains.
TEST_F(ActionManagerTest, ATargetPausedByItsOwnActionHoldsItsLaterActionsThatFrame) {
    run(CallFunc::create([&] { manager_.pauseTarget(node_.get()); }));
    run(MoveBy::create(1, {100, 0}));
    step(0.5f);
    EXPECT_EQ(node_->getPositionX(), 0);
    EXPECT_EQ(running(), 1u);
}

TEST_F(ActionManagerTest, ATargetThatLostItsLastActionStepsAfterTheOthersWhenItGetsANewOne) {
    std::string log;
    // Reserved up front so that the appends in the counted frames cause no allocation of their
    // own. The actions are created before the loop and run again each frame for the same reason.
    log.reserve(1024);
    RefPtr<Node> a = Node::create();
    RefPtr<Node> b = Node::create();
    RefPtr<Action> noteA = CallFunc::create([&log] { log += "a "; });
    RefPtr<Action> noteB = CallFunc::create([&log] { log += "b "; });
    // Lasts far longer than the 50 frames, so b always has an action and does not lose its place
    // in the order.
    RefPtr<Action> holdB = DelayTime::create(100);
    run(noteA.get(), a.get());
    run(holdB.get(), b.get());
    run(noteB.get(), b.get());
    step(1 / 60.0f);
    EXPECT_EQ(log, "a b ");

    // a has nothing left to run, b still has its hold: a now comes after b. The pattern of a
    // coin coming into view, every frame; once warm it allocates nothing.
    long before = 0;
    // Frame 0 is the warm-up, and the count is taken from the start of frame 1, so it covers 49
    // frames. In each, a's action is added first and yet b steps first, since a had lost its last
    // action the frame before.
    for (int frame = 0; frame < 50; ++frame) {
        if (frame == 1) {
            before = allocation_counter::newCalls();
        }
        log.clear();
        run(noteA.get(), a.get());
        run(noteB.get(), b.get());
        step(1 / 60.0f);
        ASSERT_EQ(log, "b a ") << "frame " << frame;
    }
    EXPECT_EQ(allocation_counter::newCalls() - before, 0);
}

TEST_F(ActionManagerDeathTest, SteppingTheManagerFromInsideAnActionsStepStopsWithTheFix) {
    // In this style the child process runs the test binary anew up to the EXPECT_DEATH statement
    // and does not just fork from the present state. In the parent the step is not run, so the
    // action stays in the manager until TearDown removes it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    run(SteppingItsManager::create(&manager_));
    EXPECT_DEATH(step(0.1f), "ActionManager::update called from an action's step; only the frame "
                             "steps actions");
}
