/*
 * Drives a Director through headless frames and checks scene changes, the order of work within a
 * frame and when objects are released. A change asked for with runWithScene, pushScene, popScene
 * or replaceScene is applied when a frame is stepped, so the tests ask, step, then compare.
 * HookLayer instances write to one shared list, and comparing the whole list proves the order of
 * the hooks as well as their presence. ChainLayer asks for the next change from inside a hook,
 * which exercises changes nested in a change.
 */
#include "engine/scene/Director.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/MoveBy.h"
#include "engine/base/Ref.h"
#include "engine/events/Event.h"
#include "engine/events/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/scene/TransitionSlideInT.h"
#include "support/HeadlessTest.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Kept at file scope because layers also write here from their destructors, when no test holds a
// pointer to them any more.
std::vector<std::string> hooks;

// A screen layer that records its life-cycle hooks under its name.
class HookLayer : public Layer {
public:
    // The name is set before the scene is handed to the director, so the first hook already
    // records it. The autorelease pool takes over the creator's reference, so the layer's life
    // then follows its scene and "destroyed" marks the scene's release.
    static Scene* createScene(const std::string& name) {
        Scene* scene = Scene::create();
        auto* layer = new HookLayer();
        layer->init();
        layer->name_ = name;
        scene->addChild(autoreleased(layer));
        return scene;
    }
    void onEnter() override {
        Layer::onEnter();
        hooks.push_back(name_ + " enter");
    }
    void onEnterTransitionDidFinish() override {
        Layer::onEnterTransitionDidFinish();
        hooks.push_back(name_ + " finished");
    }
    void onExit() override {
        hooks.push_back(name_ + " exit");
        Layer::onExit();
    }
    // Recorded apart from "exit" so that a test can tell a scene that was merely left, as under a
    // push, from one that was released.
    ~HookLayer() override { hooks.push_back(name_ + " destroyed"); }

private:
    std::string name_;
};

// Adds no behaviour: a second layer class is needed so that the log lines, which print the class,
// can be told apart from those of HookLayer.
class MenuLayer : public Layer {
public:
    static Scene* createScene() {
        Scene* scene = Scene::create();
        auto* layer = new MenuLayer();
        layer->init();
        scene->addChild(autoreleased(layer));
        return scene;
    }
};

// A screen that, in one of its hooks, replaces itself with the next of a chain while any remain
// (a router screen that moves straight on, or one caught in an endless loop).
class ChainLayer : public Layer {
public:
    enum class Hook { ENTER, ENTER_TRANSITION_DID_FINISH };
    // The whole chain shares the caller's counter through this pointer, so the counter must
    // outlive the frames in which the chain runs.
    static Scene* createScene(Hook hook, int* remaining) {
        Scene* scene = Scene::create();
        auto* layer = new ChainLayer();
        layer->init();
        layer->hook_ = hook;
        layer->remaining_ = remaining;
        scene->addChild(autoreleased(layer));
        return scene;
    }
    void onEnter() override {
        Layer::onEnter();
        if (hook_ == Hook::ENTER) {
            next();
        }
    }
    void onEnterTransitionDidFinish() override {
        Layer::onEnterTransitionDidFinish();
        if (hook_ == Hook::ENTER_TRANSITION_DID_FINISH) {
            next();
        }
    }

private:
    void next() {
        // With a start value of 3 the first scene and two successors each ask for another, and the
        // fourth scene finds 0 and stays. A start value of -1 counts away from zero, so the chain
        // does not end by itself.
        if (*remaining_ != 0) {
            --*remaining_;
            Director::getInstance()->replaceScene(createScene(hook_, remaining_));
        }
    }
    Hook hook_ = Hook::ENTER;
    int* remaining_ = nullptr;
};

class DirectorTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Cleared after the base set-up, so that entries recorded while it runs do not reach the
        // test.
        hooks.clear();
    }
};
using DirectorDeathTest = DirectorTest;

} // namespace

TEST_F(DirectorTest, TheSceneChangeHookFiresOnceForEachFrameThatChangesTheRunningScene) {
    int fired = 0;
    engine::Hook& hook = director()->sceneChangedHook();
    engine::Hook::Subscription subscription = hook.subscribe([&] { ++fired; });
    director()->runWithScene(HookLayer::createScene("map"));
    stepFrames(1);
    EXPECT_EQ(fired, 1);
    stepFrames(3);
    EXPECT_EQ(fired, 1) << "frames without a scene change";

    // A chain of changes asked for from the scenes' own hooks is one change of the frame.
    int remaining = 3;
    director()->replaceScene(ChainLayer::createScene(ChainLayer::Hook::ENTER, &remaining));
    stepFrames(1);
    EXPECT_EQ(remaining, 0);
    EXPECT_EQ(fired, 2);

    // Push and pop are stepped in separate frames, so they count as two changes: 2 becomes 4.
    director()->pushScene(HookLayer::createScene("store"));
    stepFrames(1);
    director()->popScene();
    stepFrames(1);
    EXPECT_EQ(fired, 4);
    // The callback refers to the local counter, so it must be gone before the test returns.
    hook.unsubscribe(subscription);
}

TEST_F(DirectorTest, PushAndPopKeepTheSceneBelowAndCallItsHooks) {
    director()->runWithScene(HookLayer::createScene("map"));
    stepFrames(1);
    EXPECT_EQ(hooks, (std::vector<std::string>{"map enter", "map finished"}));

    hooks.clear();
    director()->pushScene(HookLayer::createScene("store"));
    stepFrames(1);
    // No "map destroyed" here: the stack still owns the covered scene.
    EXPECT_EQ(hooks, (std::vector<std::string>{"map exit", "store enter", "store finished"}));
    EXPECT_EQ(director()->getSceneStackSize(), 2u);

    hooks.clear();
    director()->popScene();
    stepFrames(1);
    // The popped scene is released last, after the scene below has entered and finished.
    EXPECT_EQ(hooks, (std::vector<std::string>{"store exit", "map enter", "map finished",
                                               "store destroyed"}));
}

TEST_F(DirectorTest, ReplaceReleasesTheOldSceneAndPoppingTheLastEnds) {
    director()->runWithScene(HookLayer::createScene("run"));
    stepFrames(1);
    hooks.clear();
    director()->replaceScene(HookLayer::createScene("next"));
    stepFrames(1);
    EXPECT_EQ(hooks, (std::vector<std::string>{"run exit", "next enter", "next finished",
                                               "run destroyed"}));
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
    director()->popScene();
    stepFrames(1);
    EXPECT_TRUE(director()->isEnded());
}

TEST_F(DirectorTest, LogsTheClassOfTheFirstLayerWhenTheRunningSceneChanges) {
    director()->runWithScene(MenuLayer::createScene());
    stepFrames(1);
    EXPECT_EQ(countLogged("running scene: MenuLayer"), 1);
    director()->pushScene(HookLayer::createScene("x"));
    stepFrames(1);
    director()->popScene();
    stepFrames(1);
    EXPECT_EQ(countLogged("running scene: HookLayer"), 1);
    // The log is not cleared in between, so this counts the start and the return after the pop.
    EXPECT_EQ(countLogged("running scene: MenuLayer"), 2);
}

TEST_F(DirectorTest, TransitionsFinishIntoTheNewSceneAndCallItsFinishHookOnce) {
    struct Case {
        const char* name;
        // A plain function pointer lets both factories sit in one table; the lambdas spell out
        // Scene* as return type because it has to match this type exactly.
        Scene* (*make)(float, Scene*);
    };
    const Case cases[] = {
        {"fade", [](float t, Scene* s) -> Scene* { return TransitionFade::create(t, s); }},
        {"slide", [](float t, Scene* s) -> Scene* { return TransitionSlideInT::create(t, s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed for the second case, since runWithScene stops the program while a scene is
        // running. The hooks are cleared afterwards to drop what the reset itself records.
        director()->reset();
        hooks.clear();
        director()->runWithScene(HookLayer::createScene("a"));
        stepFrames(1);
        hooks.clear();
        Scene* b = HookLayer::createScene("b");
        director()->replaceScene(c.make(0.5f, b));
        stepFrames(1);
        // The old scene has not exited yet: both scenes are alive while the transition runs.
        EXPECT_EQ(hooks, (std::vector<std::string>{"b enter"}));
        // The counts rely on the frame step: 16 frames in all must stay below the 0.5 seconds and
        // 36 must pass them.
        stepFrames(15);
        EXPECT_NE(director()->getRunningScene(), b) << "still in the transition";
        stepFrames(20);
        EXPECT_EQ(director()->getRunningScene(), b);
        EXPECT_EQ(b->getPosition(), Vec2::kZero);
        EXPECT_EQ(hooks,
                  (std::vector<std::string>{"b enter", "a exit", "b finished", "a destroyed"}));
    }
}

TEST_F(DirectorTest, AScenePushedThroughATransitionLeavesTheSceneBelowItsActionsAndTimers) {
    Scene* below = HookLayer::createScene("map");
    director()->runWithScene(below);
    stepFrames(1);
    Node* mover = Node::create();
    below->addChild(mover);
    // Ten seconds is far longer than the test steps, so the action is still under way after the
    // pop and can show progress.
    mover->runAction(MoveBy::create(10, Vec2(100, 0)));
    int ticks = 0;
    mover->schedule([&ticks](float) { ++ticks; }, "tick");
    stepFrames(2);

    director()->pushScene(TransitionFade::create(0.3f, HookLayer::createScene("levels")));
    stepSeconds(0.5);
    director()->popScene();
    stepFrames(2);
    ASSERT_EQ(director()->getRunningScene(), below);
    // Taken after the return to the scene, so that progress made before the push cannot satisfy
    // the checks below.
    int ticksBefore = ticks;
    float xBefore = mover->getPositionX();
    stepFrames(3);
    EXPECT_GT(ticks, ticksBefore) << "the timer was cleaned up by the push's transition";
    EXPECT_GT(mover->getPositionX(), xBefore)
        << "the action was cleaned up by the push's transition";
}

TEST_F(DirectorTest, TheFrameRunsInputThenActionsThenTimersThenDrawThenThePool) {
    std::vector<std::string> order;
    struct Probe : Layer {
        std::vector<std::string>* order = nullptr;
        bool onTouchBegan(Touch*, Event*) override {
            order->push_back("input");
            return true;
        }
        void draw(RenderQueue&, const AffineTransform&, float) override {
            // Keeps frames drawn before any recorded event out of the list; the timer has the same
            // guard.
            if (!order->empty()) {
                order->push_back("draw");
            }
        }
    };
    // Owned by nothing but the autorelease pool, so its destructor marks the moment the pool is
    // drained.
    struct Tracked : Ref {
        std::vector<std::string>* order = nullptr;
        ~Tracked() override { order->push_back("pool"); }
    };
    struct StepAction : ActionInterval {
        std::vector<std::string>* order = nullptr;
        void update(float) override { order->push_back("action"); }
    };
    Scene* scene = Scene::create();
    auto* layer = new Probe();
    layer->init();
    layer->order = &order;
    layer->setTouchMode(Layer::TouchMode::ONE_BY_ONE);
    scene->addChild(autoreleased(layer));
    director()->runWithScene(scene);
    stepFrames(1);
    layer->setTouchEnabled(true);

    auto* action = new StepAction();
    action->initWithDuration(10);
    action->order = &order;
    layer->runAction(autoreleased(action));
    layer->schedule(
        [&](float) {
            if (!order.empty()) {
                order.push_back("timer");
                auto* tracked = new Tracked();
                tracked->order = &order;
                tracked->autorelease();
            }
        },
        "t");
    // Gets the action and timer going before the measured frame; what this frame records is thrown
    // away.
    stepFrames(1);
    order.clear();
    touchDown({50, 50});
    stepFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "action", "timer", "draw", "pool"}));
}

TEST_F(DirectorTest, AutoreleasedObjectsLiveUntilTheEndOfTheFrameUnlessRetained) {
    int64_t before = Ref::liveCount();
    Node* kept = Node::create();
    kept->retain();
    Node::create();
    // Counts are relative to the start because other objects may be alive. Both nodes live until
    // the frame ends; then the pool drops its references and the retained one remains.
    EXPECT_EQ(Ref::liveCount(), before + 2);
    stepFrames(1);
    EXPECT_EQ(Ref::liveCount(), before + 1);
    kept->release();
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST_F(DirectorTest, AChainOfSceneChangesAskedForByTheScenesHooksIsAppliedWholeInOneFrame) {
    struct Case {
        const char* name;
        ChainLayer::Hook hook;
        int changes; // after the first scene
    };
    const Case cases[] = {
        {"two from onEnter", ChainLayer::Hook::ENTER, 2},
        {"fifteen from onEnter", ChainLayer::Hook::ENTER, 15},
        {"fifteen from onEnterTransitionDidFinish", ChainLayer::Hook::ENTER_TRANSITION_DID_FINISH,
         15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director()->reset();
        clearLog();
        int remaining = c.changes;
        director()->runWithScene(ChainLayer::createScene(c.hook, &remaining));
        stepFrames(1);
        EXPECT_EQ(remaining, 0);
        // One more than the changes, as the first scene is logged too: 15 changes give 16 lines,
        // the same number at which the endless chain is cut.
        EXPECT_EQ(countLogged("running scene: ChainLayer"), c.changes + 1)
            << "every scene of the chain ran, within the first frame";
        EXPECT_FALSE(logged("refused"));
        EXPECT_EQ(director()->getSceneStackSize(), 1u);
    }
}

TEST_F(DirectorTest, AnEndlessChainOfSceneChangesIsCutWithAnErrorNamingTheRefusedScene) {
    int endless = -1;
    director()->runWithScene(ChainLayer::createScene(ChainLayer::Hook::ENTER, &endless));
    stepFrames(1); // returns: the frame is not caught in the loop
    EXPECT_EQ(countLogged("replaceScene to ChainLayer refused"), 1) << "one line, naming it";
    // The first scene and 15 replacements run; the sixteenth replacement is the refused one.
    EXPECT_EQ(countLogged("running scene: ChainLayer"), 16);
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
    Scene* last = director()->getRunningScene();

    // The refused change stays refused; the next frame is an ordinary one.
    clearLog();
    stepFrames(1);
    EXPECT_EQ(director()->getRunningScene(), last);
    EXPECT_FALSE(logged("running scene"));
    // An ordinary change is accepted again, which shows that the limit does not carry over into
    // later frames.
    director()->replaceScene(HookLayer::createScene("menu"));
    stepFrames(1);
    EXPECT_EQ(countLogged("running scene: HookLayer"), 1);
}

TEST_F(DirectorDeathTest, RunningASecondSceneWithRunWithSceneStopsWithTheFix) {
    // In this style the child process starts the test binary afresh and runs this test up to the
    // death statement, instead of continuing from a bare fork, which is unreliable once threads
    // exist. The parent's director does not see the second call.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    director()->runWithScene(HookLayer::createScene("splash"));
    stepFrames(1);
    EXPECT_DEATH(director()->runWithScene(HookLayer::createScene("menu")),
                 "runWithScene: a scene runs already; use replaceScene or pushScene");
}
