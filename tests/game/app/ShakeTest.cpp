/*
 * Steps the shake action by hand through an action manager of its own, without a director, and
 * compares the node's position after each step. The offsets come from the system generator behind
 * srand48, so seeding it twice alike lets a test predict them. While the action runs, the offset
 * replaces the node's position; the start position returns when the action ends or is removed.
 */
#include "app/Shake.h"
#include "app/Rand.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60;

// A node off its rest position, so a restored position cannot pass by chance.
class ShakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        node_ = engine::Node::create();
        // Keeps the node past any drain of the pool until TearDown releases it.
        node_->retain();
        node_->setPosition(12, -7);
    }
    void TearDown() override {
        // Actions go first, while their target still exists, because stopping a shake writes the
        // start position back to the node.
        manager_.removeAllActions();
        node_->release();
        engine::AutoreleasePool::current().drain();
        srand48(1);
    }

    std::pair<float, float> position() const {
        return {node_->getPositionX(), node_->getPositionY()};
    }

    engine::ActionManager manager_;
    engine::Node* node_ = nullptr;
};

TEST_F(ShakeTest, EachStepMovesTheTargetToAFreshOffsetWithinTheStrengths) {
    // x then y, drawn anew every frame from the system generator.
    srand48(7);
    std::vector<std::pair<float, float>> expected;
    for (int i = 0; i < 20; ++i) {
        // Drawn in a statement of its own, so x surely takes the first number and y the second.
        const float dx = fgRangeRand(-8, 8);
        expected.emplace_back(dx, fgRangeRand(-3, 3));
    }
    srand48(7);
    manager_.addAction(Shake::actionWithDuration(1.0f, 8, 3), node_, false);
    for (int i = 0; i < 20; ++i) {
        manager_.update(kFrame);
        // The position equals the offset itself, not 12 and -7 plus the offset.
        ASSERT_EQ(position(), expected[i]) << "step " << i;
        const auto [x, y] = expected[i];
        ASSERT_TRUE(x >= -8 && x < 8 && y >= -3 && y < 3) << x << ", " << y;
    }
}

TEST_F(ShakeTest, OneStrengthShakesBothAxes) {
    Shake* shake = Shake::actionWithDuration(0.5f, 4);
    EXPECT_EQ(shake->getDuration(), 0.5f);
    manager_.addAction(shake, node_, false);
    bool movedX = false, movedY = false;
    // Twenty frames are a third of a second, inside the half second the shake lasts.
    for (int i = 0; i < 20; ++i) {
        manager_.update(kFrame);
        const float x = node_->getPositionX(), y = node_->getPositionY();
        ASSERT_TRUE(x >= -4 && x < 4 && y >= -4 && y < 4) << x << ", " << y;
        movedX = movedX || x != 0;
        movedY = movedY || y != 0;
    }
    EXPECT_TRUE(movedX && movedY);
}

TEST_F(ShakeTest, ZeroStrengthKeepsThatAxisAtRest) {
    manager_.addAction(Shake::actionWithDuration(1.0f, 5, 0), node_, false);
    for (int i = 0; i < 10; ++i) {
        manager_.update(kFrame);
        // Zero strength puts y at 0 rather than at its starting -7.
        ASSERT_EQ(node_->getPositionY(), 0.f);
    }
}

TEST_F(ShakeTest, StoppedEarlyRestoresTheStartPosition) {
    manager_.addAction(Shake::actionWithDuration(1.0f, 30), node_, false);
    for (int i = 0; i < 3; ++i) {
        manager_.update(kFrame);
    }
    ASSERT_NE(position(), std::pair(12.f, -7.f));
    manager_.removeAllActionsFromTarget(node_);
    EXPECT_EQ(position(), std::pair(12.f, -7.f));
}

TEST_F(ShakeTest, RunToItsEndRestoresTheStartPosition) {
    manager_.addAction(Shake::actionWithDuration(0.1f, 30), node_, false);
    // The action lasts about 6 frames, so 12 steps run well past its end.
    for (int i = 0; i < 12; ++i) {
        manager_.update(kFrame);
    }
    EXPECT_EQ(manager_.getNumberOfRunningActionsInTarget(node_), 0U);
    EXPECT_EQ(position(), std::pair(12.f, -7.f));
}

} // namespace
