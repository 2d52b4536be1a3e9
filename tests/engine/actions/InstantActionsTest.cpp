/*
 * Runs actions that take no time on a node and checks that the first step applies the whole effect
 * and ends them. The table pairs a starting visibility with the visibility and position expected
 * afterwards, while the second test runs one action object twice. Nothing is applied by run
 * itself; the change comes with the step that follows.
 */
#include "ActionsFixture.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/Hide.h"
#include "engine/actions/Place.h"
#include "engine/actions/Show.h"
#include "engine/actions/ToggleVisibility.h"

#include <functional>

using namespace engine;

namespace {

using InstantActions = ActionsFixture;

} // namespace

TEST_F(InstantActions, ActInTheirFirstStepAndEnd) {
    const struct {
        const char* name;
        bool visibleBefore;
        std::function<FiniteTimeAction*()> make;
        bool visibleAfter;
        Vec2 positionAfter;
    } cases[] = {
        {"show", false, [] { return Show::create(); }, true, {}},
        {"hide", true, [] { return Hide::create(); }, false, {}},
        {"toggle a shown node", true, [] { return ToggleVisibility::create(); }, false, {}},
        {"toggle a hidden node", false, [] { return ToggleVisibility::create(); }, true, {}},
        {"place",
         true,
         [] {
             return Place::create({30, -40});
         },
         true,
         {30, -40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> node = Node::create();
        node->setVisible(c.visibleBefore);
        run(c.make(), node.get());
        EXPECT_EQ(node->isVisible(), c.visibleBefore) << "nothing happens before the step";
        step(1 / 60.0f);
        EXPECT_EQ(node->isVisible(), c.visibleAfter);
        // Rows with {} expect the node still at the origin, so only the place row may move it.
        EXPECT_EQ(node->getPosition(), c.positionAfter);
        EXPECT_EQ(running(node.get()), 0u);
    }
}

TEST_F(InstantActions, CallFuncCallsOncePerRun) {
    int calls = 0;
    // The reference keeps the action alive after its first run ends, so it can be run again.
    RefPtr<CallFunc> call = CallFunc::create([&calls] { ++calls; });
    run(call.get());
    step(1 / 60.0f, 3);
    EXPECT_EQ(calls, 1);
    run(call.get());
    step(1 / 60.0f, 3);
    EXPECT_EQ(calls, 2);
}
