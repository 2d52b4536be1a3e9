#include "ActionsFixture.h"

#include "engine/actions/JumpBy.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/TintBy.h"
#include "engine/actions/TweenProperties.h"

#include <functional>

using namespace engine;

namespace {

using Tweens = ActionsFixture;

// Values at which the weighted blend, start + (end - start) * time and start + change * time
// all round differently, so a property that took another's formula is caught. At half time every
// product is exact: the figures do not depend on whether the compiler fuses a multiply and an add.
constexpr float kStart = 0.1f;
constexpr float kEnd = 2.9f;
constexpr float kTime = 0.5f;

} // namespace

// The determinism replay hashes what these write frame by frame: each property keeps the formula
// its actions have always used, bit for bit.
TEST(TweenProperties, EachPropertyKeepsItsOwnFormula) {
    const float weighted = kStart * (1 - kTime) + kEnd * kTime;
    const float spanned = kStart + (kEnd - kStart) * kTime;
    const float added = kStart + kEnd * kTime;
    ASSERT_NE(weighted, spanned) << "the values no longer tell the formulas apart";

    struct Case {
        const char* name;
        float got;
        float expected;
    };
    const Vec2 start(kStart, -kStart), end(kEnd, -kEnd);
    const Case cases[] = {
        {"position blend", PositionProperty::blend(start, end, kTime).x, weighted},
        {"position blend y", PositionProperty::blend(start, end, kTime).y, -weighted},
        {"position add", PositionProperty::add(start, end, kTime).x, added},
        {"scale blend x", ScaleProperty::blend(start, end, kTime).x, weighted},
        {"scale blend y", ScaleProperty::blend(start, end, kTime).y, -weighted},
        {"rotation blend", RotationProperty::blend(kStart, kEnd, kTime), weighted},
        {"rotation add", RotationProperty::add(kStart, kEnd, kTime), added},
        {"percentage blend", PercentageProperty::blend(kStart, kEnd, kTime), spanned},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected) << c.name;
    }
}

TEST(TweenProperties, ChannelsRoundAndStopAtTheirEnds) {
    struct Case {
        const char* name;
        uint8_t got;
        uint8_t expected;
    };
    const Color3B from{10, 200, 250};
    const Color3B to{20, 100, 0};
    const ColorShift shift{-40, 30, 3};
    const Case cases[] = {
        {"opacity, a quarter of the way", OpacityProperty::blend(10, 20, 0.25f), 13},
        {"opacity, eased past the end", OpacityProperty::blend(0, 255, 1.5f), 255},
        {"opacity, eased before the start", OpacityProperty::blend(255, 0, -0.5f), 255},
        {"opacity, eased before the start of a fade in", OpacityProperty::blend(0, 255, -0.5f), 0},
        {"tint red", ColorProperty::blend(from, to, 0.25f).r, 13},
        {"tint green", ColorProperty::blend(from, to, 0.25f).g, 175},
        {"tint blue", ColorProperty::blend(from, to, 0.25f).b, 188},
        {"shift red stops at 0", ColorProperty::add(from, shift, 1).r, 0},
        {"shift green stops at 255", ColorProperty::add(from, shift, 1).g, 230},
        {"shift blue stops at 255", ColorProperty::add(from, shift, 2).b, 255},
        {"shift rounds half away from 0", ColorProperty::add(from, shift, 0.5f).b, 252},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(int(c.got), int(c.expected)) << c.name;
    }
}

// Only the position's tweens stack: a move made meanwhile shifts a MoveBy's or a JumpBy's path,
// while a turn or a tint made meanwhile is written over by the next step of a RotateBy or TintBy.
TEST_F(Tweens, OnlyPositionTweensKeepChangesMadeMeanwhile) {
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*()> make;
        std::function<void(Node*)> meddle;
        std::function<float(const Node*)> read;
        float end;
    };
    const Case cases[] = {
        {"MoveBy",
         [] {
             return MoveBy::create(1, {100, 0});
         },
         [](Node* n) { n->setPositionX(n->getPositionX() + 1000); },
         [](const Node* n) { return n->getPositionX(); }, 1100},
        {"JumpBy",
         [] {
             return JumpBy::create(1, {100, 0}, 30, 2);
         },
         [](Node* n) { n->setPositionX(n->getPositionX() + 1000); },
         [](const Node* n) { return n->getPositionX(); }, 1100},
        {"JumpBy, the hop's height",
         [] {
             return JumpBy::create(1, {100, 0}, 30, 2);
         },
         [](Node* n) { n->setPositionY(n->getPositionY() + 500); },
         [](const Node* n) { return n->getPositionY(); }, 500},
        {"RotateBy", [] { return RotateBy::create(1, 90); }, [](Node* n) { n->setRotation(1000); },
         [](const Node* n) { return n->getRotation(); }, 90},
        {"TintBy", [] { return TintBy::create(1, 100, 0, 0); },
         [](Node* n) {
             n->setColor({0, 0, 0});
         },
         [](const Node* n) { return float(n->getColor().r); }, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> node = Node::create();
        node->setColor({155, 0, 0});
        run(c.make(), node.get());
        step(0.5f);
        c.meddle(node.get());
        step(0.5f);
        EXPECT_FLOAT_EQ(c.read(node.get()), c.end);
        EXPECT_EQ(running(node.get()), 0u);
    }
}
