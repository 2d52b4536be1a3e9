/*
 * Checks who hears an event, in what order, and what happens when the listeners or the tree change
 * around a delivery. The fixture puts a scene on the director, and most callbacks append to a
 * shared log that is compared with the expected sequence. The tests cover priorities, touch
 * claiming and swallowing, keys, layers and nested dispatches. A second fixture registers many
 * sibling nodes to check sorting by draw order, and allocation counts show that repeated work
 * reuses its memory.
 */
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/AllocationCounter.h"
#include "support/HeadlessTest.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace {

class EventDispatcherTest : public HeadlessTest {
protected:
    // The base set-up has to come first, and the scene must be running before a test dispatches,
    // because scene-graph listeners hear nothing while their node is off the running scene.
    void SetUp() override {
        HeadlessTest::SetUp();
        scene = Scene::create();
        director()->runWithScene(scene);
        stepFrames(1);
    }
    EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

    // Builds a listener that logs "name began" and "name ended". Its answer to the began call is
    // the claims argument, which decides whether it hears the end. The callbacks copy name and
    // claims because they run long after this call has returned, but they write to the fixture's
    // log through this.
    EventListenerTouchOneByOne* oneByOne(const std::string& name, Node* node, bool claims,
                                         bool swallows) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        listener->onTouchBegan = [=, this](Touch*, Event*) {
            heard.push_back(name + " began");
            return claims;
        };
        listener->onTouchEnded = [=, this](Touch*, Event*) { heard.push_back(name + " ended"); };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    Scene* scene = nullptr;
    std::vector<std::string> heard;
};

} // namespace

TEST_F(EventDispatcherTest, ServesFixedNegativeThenTopmostNodeThenFixedPositive) {
    Node* bottom = Node::create();
    Node* top = Node::create();
    // The node with the higher z is added first, so the order of adding alone would give the
    // opposite result.
    scene->addChild(top, 5);
    scene->addChild(bottom, 1);
    auto add = [&](const std::string& name) {
        return EventListenerCustom::create("E", [=, this](EventCustom*) { heard.push_back(name); });
    };
    // Listeners are registered in an order that matches neither their priorities nor the node
    // order, so the expected sequence can only come from sorting. The two scene-graph listeners
    // fall between the negative and the positive fixed priorities.
    dispatcher()->addEventListenerWithFixedPriority(add("fixed+2"), 2);
    dispatcher()->addEventListenerWithSceneGraphPriority(add("bottom"), bottom);
    dispatcher()->addEventListenerWithFixedPriority(add("fixed-1"), -1);
    dispatcher()->addEventListenerWithSceneGraphPriority(add("top"), top);
    dispatcher()->addEventListenerWithFixedPriority(add("fixed+1"), 1);
    dispatcher()->dispatchCustomEvent("E");
    EXPECT_EQ(heard, (std::vector<std::string>{"fixed-1", "top", "bottom", "fixed+1", "fixed+2"}));

    // Reordering the nodes changes who hears first.
    heard.clear();
    // Moving bottom from z 1 to z 10 lifts it over top at z 5. No listener is touched, so the
    // dispatcher has to notice the change in the tree by itself.
    scene->reorderChild(bottom, 10);
    dispatcher()->dispatchCustomEvent("E");
    EXPECT_EQ(heard, (std::vector<std::string>{"fixed-1", "bottom", "top", "fixed+1", "fixed+2"}));
}

TEST_F(EventDispatcherTest, CustomEventsCarryTheirDataAndOnlyReachTheirName) {
    void* received = nullptr;
    int other = 0;
    dispatcher()->addCustomEventListener("VANTU_COLLISION_EVENT",
                                         [&](EventCustom* e) { received = e->getUserData(); });
    dispatcher()->addCustomEventListener("COIN_PICKUP_EVENT", [&](EventCustom*) { ++other; });
    int payload = 7;
    dispatcher()->dispatchCustomEvent("VANTU_COLLISION_EVENT", &payload);
    // The same address must arrive, not a copy of the value. A local variable is enough as payload
    // because delivery ends before dispatchCustomEvent returns, which is also why the result can
    // be read at once.
    EXPECT_EQ(received, &payload);
    EXPECT_EQ(other, 0);
}

TEST_F(EventDispatcherTest, ASwallowingOneByOneListenerKeepsTheTouchFromAllAtOnceListeners) {
    Node* button = Node::create();
    scene->addChild(button, 10);
    oneByOne("button", button, /*claims*/ true, /*swallows*/ true);
    int layerTouches = 0;
    auto* all = EventListenerTouchAllAtOnce::create();
    // Both phases add to one counter, so a touch that leaks through at its beginning or at its end
    // makes it non-zero.
    all->onTouchesBegan = [&](const std::vector<Touch*>&, Event*) { ++layerTouches; };
    all->onTouchesEnded = [&](const std::vector<Touch*>&, Event*) { ++layerTouches; };
    dispatcher()->addEventListenerWithSceneGraphPriority(all, scene);

    tap({100, 100});
    EXPECT_EQ(heard, (std::vector<std::string>{"button began", "button ended"}));
    EXPECT_EQ(layerTouches, 0) << "a HUD button press must not also reach the run layer";
}

TEST_F(EventDispatcherTest, OnlyTheClaimingListenerHearsTheTouchEnd) {
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a, 2);
    scene->addChild(b, 1);
    // This listener swallows but does not claim. Since b below still hears the touch, swallowing
    // takes effect only together with a claim.
    oneByOne("a", a, /*claims*/ false, true);
    // The opposite pairing: b claims the touch and so hears its end, but swallows nothing, so the
    // all-at-once listener gets the end as well.
    oneByOne("b", b, /*claims*/ true, false);
    int allAtOnce = 0;
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesEnded = [&](const std::vector<Touch*>&, Event*) { ++allAtOnce; };
    dispatcher()->addEventListenerWithSceneGraphPriority(all, scene);
    tap({5, 5});
    EXPECT_EQ(heard, (std::vector<std::string>{"a began", "b began", "b ended"}));
    EXPECT_EQ(allAtOnce, 1) << "a claimed but unswallowed touch still reaches all-at-once";
}

TEST_F(EventDispatcherTest, ListenersMayAddAndRemoveListenersWhileAnEventIsDelivered) {
    // Both pointers are declared before either listener exists because the first callback captures
    // them by reference. They are filled in by the time the event is dispatched.
    EventListenerCustom* second = nullptr;
    EventListenerCustom* first = nullptr;
    int firstCalls = 0, secondCalls = 0, addedCalls = 0;
    first = EventListenerCustom::create("E", [&](EventCustom*) {
        ++firstCalls;
        // The callback goes on using its captures after removing itself, so the dispatcher must
        // keep the listener alive until the call returns.
        dispatcher()->removeEventListener(first);  // itself
        dispatcher()->removeEventListener(second); // one later in the order
        dispatcher()->addCustomEventListener("E", [&](EventCustom*) { ++addedCalls; });
    });
    second = EventListenerCustom::create("E", [&](EventCustom*) { ++secondCalls; });
    dispatcher()->addEventListenerWithFixedPriority(first, 1);
    dispatcher()->addEventListenerWithFixedPriority(second, 2);
    dispatcher()->dispatchCustomEvent("E");
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0) << "a listener removed during delivery must not be called";
    EXPECT_EQ(addedCalls, 0) << "a listener added during delivery hears the next event";
    // Only the added listener is left by now. It is a single one, since the first callback ran
    // once, so this dispatch raises addedCalls from 0 to 1 and leaves firstCalls alone.
    dispatcher()->dispatchCustomEvent("E");
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(addedCalls, 1);
}

TEST_F(EventDispatcherTest, SceneGraphListenersHearNothingWhileTheirNodeIsOffTheRunningScene) {
    Node* node = Node::create();
    int calls = 0;
    auto* listener = EventListenerCustom::create("E", [&](EventCustom*) { ++calls; });
    // The node has no parent yet. Registering is allowed all the same, and the listener starts to
    // hear once the node joins the running scene, with no second registration.
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    dispatcher()->dispatchCustomEvent("E");
    EXPECT_EQ(calls, 0);
    scene->addChild(node);
    dispatcher()->dispatchCustomEvent("E");
    EXPECT_EQ(calls, 1);
    // A pushed scene covers it.
    director()->pushScene(Scene::create());
    stepFrames(1);
    dispatcher()->dispatchCustomEvent("E");
    EXPECT_EQ(calls, 1);
    // The covered scene's listener stayed registered under the pushed scene, so popping is enough
    // to let it hear again and calls goes from 1 to 2.
    director()->popScene();
    stepFrames(1);
    dispatcher()->dispatchCustomEvent("E");
    EXPECT_EQ(calls, 2);
    // Destroying the node unregisters its listeners.
    node->removeFromParent();
    stepFrames(1);
    // This was the only listener registered, so a count of zero means that it went with its node.
    EXPECT_EQ(dispatcher()->listenerCount(), 0u);
}

TEST_F(EventDispatcherTest, KeysReachKeyboardListenersAsPressedAndReleased) {
    std::vector<std::pair<KeyCode, bool>> keys;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&](KeyCode k, Event*) { keys.emplace_back(k, true); };
    listener->onKeyReleased = [&](KeyCode k, Event*) { keys.emplace_back(k, false); };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    // One call sends both the press and the release, which gives the two entries checked below.
    pressKey(KeyCode::BACK);
    ASSERT_EQ(keys.size(), 2u);
    // The numeric values of BACK and BACKSPACE are pinned here, so inserting or reordering
    // enumerators before them fails this test.
    EXPECT_EQ(static_cast<int>(keys[0].first), 6);
    EXPECT_TRUE(keys[0].second);
    EXPECT_FALSE(keys[1].second);
    EXPECT_EQ(static_cast<int>(KeyCode::BACKSPACE), 7);
}

TEST_F(EventDispatcherTest, LayerTouchModesDeliverThroughTheirHandlers) {
    // Only the began handlers are overridden, one for each touch mode, so a log entry tells which
    // mode delivered the touch. The log pointer is null at first and must be set before the first
    // tap.
    struct Probe : Layer {
        std::vector<std::string>* log = nullptr;
        bool onTouchBegan(Touch* t, Event*) override {
            log->push_back("one began " + std::to_string(int(t->getLocation().y)));
            return true;
        }
        void onTouchesBegan(const std::vector<Touch*>& t, Event*) override {
            log->push_back("all began " + std::to_string(t.size()));
        }
    };
    auto* layer = new Probe();
    layer->init();
    layer->autorelease();
    layer->log = &heard;
    scene->addChild(layer);
    layer->setTouchEnabled(true);
    // No mode has been set yet, so this tap shows that a layer starts in all-at-once mode.
    tap({10, 700});
    // The mode changes while touch is already enabled and has to apply to the very next tap,
    // without turning touch off and on.
    layer->setTouchMode(Layer::TouchMode::ONE_BY_ONE);
    tap({10, 700});
    layer->setTouchEnabled(false);
    tap({10, 700});
    EXPECT_EQ(heard, (std::vector<std::string>{"all began 1", "one began 700"}));
}

// A layer whose touch goes off and on again (a run's touch gate, around every jump) registers
// its kept listener again: no allocation, the swallow setting and the mode as they are now,
// and a touch turned on in the middle of a delivery does not hear the touch being delivered.
TEST_F(EventDispatcherTest, ALayersTouchTurnedOnAgainReusesItsListenerAndHearsOnlyNewTouches) {
    struct Probe : Layer {
        std::vector<std::string>* log = nullptr;
        bool reopenOnBegan = false;
        bool onTouchBegan(Touch*, Event*) override {
            log->push_back("one began");
            // The flag is cleared before touch is toggled, so the handler reopens the layer once
            // and not on each later touch.
            if (reopenOnBegan) {
                reopenOnBegan = false;
                setTouchEnabled(false);
                setTouchEnabled(true);
            }
            return true;
        }
        void onTouchesBegan(const std::vector<Touch*>&, Event*) override {
            log->push_back("all began");
        }
    };
    auto* layer = new Probe();
    layer->init();
    layer->autorelease();
    layer->log = &heard;
    scene->addChild(layer);
    layer->setTouchMode(Layer::TouchMode::ONE_BY_ONE);
    layer->setTouchEnabled(true);
    tap({10, 700});
    layer->setTouchEnabled(false);
    layer->setTouchEnabled(true); // warm: the kept one exists from here
    // The reading is taken after a full off-and-on round, so the one-time cost of creating the
    // kept listener is not counted. The next round must not call new at all.
    const long before = allocation_counter::newCalls();
    layer->setTouchEnabled(false);
    layer->setTouchEnabled(true);
    EXPECT_EQ(allocation_counter::newCalls() - before, 0);
    tap({10, 700});
    // Turned off and on while the touch is being delivered: heard once.
    layer->reopenOnBegan = true;
    tap({10, 700});
    // A new mode: the kept one-by-one listener is not used for it.
    layer->setTouchMode(Layer::TouchMode::ALL_AT_ONCE);
    layer->setTouchEnabled(false);
    layer->setTouchEnabled(true);
    tap({10, 700});
    // Four taps give four entries. A fourth "one began" would mean that the listener registered
    // again during the third tap had also heard that tap.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"one began", "one began", "one began", "all began"}));
    // After all the toggling and the change of mode a single registration remains, so turning
    // touch off does take the old listener out.
    EXPECT_EQ(dispatcher()->listenerCount(), 1u);
}

TEST_F(EventDispatcherTest, AnEventDispatchedByAListenerIsDeliveredWholeBeforeTheOuterGoesOn) {
    // Several levels deep, so the dispatcher adds lists while the outer deliveries hold theirs.
    const std::vector<std::string> names{"A", "B", "C", "D", "E", "F"};
    // Six events with three listeners each. The middle listener of a level dispatches the next
    // level's event from inside its own callback, until F has no next level.
    for (size_t level = 0; level < names.size(); ++level) {
        for (int i = 0; i < 3; ++i) {
            std::string who = names[level] + std::to_string(i);
            // The captures are copies, including the list of names, so the callbacks do not depend
            // on the loop's locals. The log entry is written before the nested dispatch, which
            // puts A1 ahead of B0.
            dispatcher()->addCustomEventListener(names[level], [=, this](EventCustom*) {
                heard.push_back(who);
                if (i == 1 && level + 1 < names.size()) {
                    dispatcher()->dispatchCustomEvent(names[level + 1]);
                }
            });
        }
    }
    dispatcher()->dispatchCustomEvent("A");
    // Going down, each level logs its first two listeners. F runs whole, then the third listeners
    // follow from the innermost level outwards, E2 to A2, for 18 entries in all.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"A0", "A1", "B0", "B1", "C0", "C1", "D0", "D1", "E0", "E1",
                                        "F0", "F1", "F2", "E2", "D2", "C2", "B2", "A2"}));
}

namespace {

// Scene-graph listeners on many siblings (more than a short list's sort handles), each
// recording its node's index.
class SceneGraphOrderTest : public EventDispatcherTest {
protected:
    void SetUp() override {
        EventDispatcherTest::SetUp();
        // The 40 nodes share the z values 0 to 10. Nodes 0, 11, 22 and 33, for example, all get z
        // 0, so every z has at least three nodes in it.
        for (int i = 0; i < kNodes; ++i) {
            Node* node = Node::create();
            // z values repeat, so ties fall back on the order of adding.
            scene->addChild(node, (i * 7) % 11);
            nodes.push_back(node);
            auto* listener = EventListenerCustom::create(
                kEvent, [this, i](EventCustom*) { order.push_back(i); });
            dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        }
    }

    // Topmost first: the reverse of the draw order (z, then the order of adding). Right for
    // the nodes never reordered.
    std::vector<int> expectedOrder() const {
        std::vector<int> drawn(kNodes);
        for (int i = 0; i < kNodes; ++i) {
            drawn[i] = i;
        }
        // The stable sort keeps nodes of equal z in the order of adding, and reversing the whole
        // list then puts the later one first. Nodes 0, 11, 22 and 33 at z 0 are therefore heard as
        // 33, 22, 11, 0.
        std::stable_sort(drawn.begin(), drawn.end(), [this](int a, int b) {
            return nodes[a]->getLocalZOrder() < nodes[b]->getLocalZOrder();
        });
        std::reverse(drawn.begin(), drawn.end());
        return drawn;
    }

    static constexpr int kNodes = 40;
    // Longer than a short string's inline buffer, as the game's event names are.
    const std::string kEvent = "SCENE_GRAPH_ORDER_EVENT";
    std::vector<Node*> nodes;
    std::vector<int> order;
};

} // namespace

TEST_F(SceneGraphOrderTest, TheTopmostNodeHearsFirstAndReorderingResortsTheListeners) {
    dispatcher()->dispatchCustomEvent(kEvent);
    EXPECT_EQ(order, expectedOrder());

    // Moved to the top of z 10 (after the other z-10 nodes), then to the bottom of all.
    order.clear();
    // Node 3 already has z 10, as 3 × 7 % 11 = 10, along with nodes 14, 25 and 36. Reordering to
    // the same z still moves it behind them in draw order, so it is heard first. Node 20 drops
    // from z 8 to -1, below all the others.
    scene->reorderChild(nodes[3], 10);
    scene->reorderChild(nodes[20], -1);
    dispatcher()->dispatchCustomEvent(kEvent);
    ASSERT_EQ(order.size(), static_cast<size_t>(kNodes));
    EXPECT_EQ(order.front(), 3);
    EXPECT_EQ(order.back(), 20);
    // The two moved nodes are cut from both lists before comparing. expectedOrder breaks ties by
    // index and would place node 3 after node 36, where it no longer is.
    std::vector<int> rest(order.begin() + 1, order.end() - 1);
    std::vector<int> expected = expectedOrder();
    std::erase(expected, 3);
    std::erase(expected, 20);
    EXPECT_EQ(rest, expected);
}

TEST_F(SceneGraphOrderTest, ADeliveryAfterTheTreeChangedAllocatesNothingOnceWarm) {
    int fixedCalls = 0;
    // A fixed-priority listener on the same event makes each delivery combine both kinds of
    // listener.
    dispatcher()->addEventListenerWithFixedPriority(
        EventListenerCustom::create(kEvent, [&](EventCustom*) { ++fixedCalls; }), -1);
    // One delivery and one frame before measuring let the reusable buffers grow to their working
    // size.
    dispatcher()->dispatchCustomEvent(kEvent);
    stepFrames(1);
    // One warm-up delivery and 100 measured ones, each heard by 40 listeners, log 4040 entries.
    // Without the reserve, the growth of this vector would itself be counted as allocations.
    order.reserve(101 * kNodes);

    long before = allocation_counter::newCalls();
    for (int i = 0; i < 100; ++i) {
        // Each reorder changes the tree: the draw order is rebuilt and the listeners re-sorted.
        scene->reorderChild(nodes[i % kNodes], i % 13);
        dispatcher()->dispatchCustomEvent(kEvent);
    }
    EXPECT_EQ(allocation_counter::newCalls() - before, 0);
    EXPECT_EQ(fixedCalls, 101);
    EXPECT_EQ(order.size(), static_cast<size_t>(101 * kNodes));
}
