/*
 * Checks a single coin without a manager: its first look, its spin, its scroll step, its report
 * and what happens when it is collected. CoinSprite makes a coin and puts it on the run layer, so
 * stepping frames runs its actions. A method such as checkDisplayed or checkPickup changes the
 * coin's flag at once, while events and movement follow over the next frames; the tests look at
 * both moments.
 */
#include "CoinTest.h"

#include "engine/assets/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace engine;

namespace {

// False as well when the cache holds no frame of that name, so a missing sheet cannot pass for a
// match.
bool shows(const Coin* coin, const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return frame && coin->isFrameDisplayed(frame);
}

// The spin frame the coin shows, -1 for none of them.
int shownFrame(const Coin* coin) {
    for (int i = 0; i < Coin::kSpinFrames; ++i) {
        char name[32];
        // Gives coin/0000 for 0 up to coin/0005 for the last of the six frames.
        std::snprintf(name, sizeof name, "coin/000%01d", i);
        if (shows(coin, name))
            return i;
    }
    return -1;
}

} // namespace

class CoinSprite : public CoinTest {
protected:
    // The coin goes on the layer by hand and not through placement, so nothing has started its
    // spin. A failed ASSERT here keeps the test body from running on a null coin.
    void SetUp() override {
        CoinTest::SetUp();
        coin_ = Coin::create();
        ASSERT_NE(coin_, nullptr) << "coin.plist did not load";
        layer_->addChild(coin_);
    }

    Coin* coin_ = nullptr;
};

TEST_F(CoinSprite, StartsOnItsFirstFrameScaledWithItsAnchorLow) {
    EXPECT_TRUE(shows(coin_, "coin/0000"));
    EXPECT_GT(coin_->getContentSize().width, 0);
    EXPECT_FLOAT_EQ(coin_->getScaleX(), 2.5f);
    EXPECT_FLOAT_EQ(coin_->getScaleY(), 2.5f);
    EXPECT_EQ(coin_->getAnchorPoint(), Vec2(0.5f, 0.2f));
    EXPECT_FALSE(coin_->getPicked());
    EXPECT_FALSE(coin_->getDisplayed());
    EXPECT_EQ(coin_->getNumberOfRunningActions(), 0u) << "the spin waits for its placement";
}

// Samples the shown frame after each step and folds equal neighbours into runs, which gives both
// the order of the frames and how long each stayed.
TEST_F(CoinSprite, SpinsThroughItsSixFramesInOrderEveryEightyHundredthsOfASecondForever) {
    coin_->playAnimation();
    EXPECT_EQ(coin_->getActionByTag(Coin::kSpinTag), coin_->getSpinAction());

    // Runs of the same frame over three full turns: 0.08 s is 4.8 frames of 1/60 s.
    std::vector<std::pair<int, int>> runs; // frame shown, frames it stayed
    for (int i = 0; i < 100; ++i) {
        step(1);
        const int shown = shownFrame(coin_);
        ASSERT_GE(shown, 0) << "after " << i + 1 << " frames";
        if (runs.empty() || runs.back().first != shown)
            runs.push_back({shown, 0});
        ++runs.back().second;
    }
    // 100 frames at 4.8 a picture make about 20 runs; the limit ensures that more than two whole
    // turns were seen.
    ASSERT_GT(runs.size(), 14u);
    for (size_t i = 1; i < runs.size(); ++i)
        EXPECT_EQ(runs[i].first, (runs[i - 1].first + 1) % Coin::kSpinFrames) << "run " << i;
    // The first and last runs are cut by the sampling window.
    for (size_t i = 1; i + 1 < runs.size(); ++i)
        EXPECT_TRUE(runs[i].second == 4 || runs[i].second == 5) << "run " << i;
    int turn = 0;
    // Six whole runs make one turn, starting at run 1 because run 0 is cut: 0.48 s x 60 = 28.8
    // frames, so 28 or 29.
    for (size_t i = 1; i <= Coin::kSpinFrames; ++i)
        turn += runs[i].second;
    EXPECT_TRUE(turn == 28 || turn == 29) << "one turn of 0.48 s took " << turn << " frames";
}

TEST_F(CoinSprite, StoppingTheSpinPutsTheFirstFrameBackAndItCanSpinAgain) {
    coin_->stopAnimation(); // never started: nothing to stop
    coin_->playAnimation();
    // Twelve frames are 0.2 s, or 2.5 pictures of 0.08 s, so the coin is well away from its first
    // frame.
    step(12);
    ASSERT_NE(shownFrame(coin_), 0);

    coin_->stopAnimation();
    EXPECT_EQ(coin_->getActionByTag(Coin::kSpinTag), nullptr);
    EXPECT_TRUE(shows(coin_, "coin/0000"));
    // Another 0.2 s would show a spin that had gone on running after the stop.
    step(12);
    EXPECT_TRUE(shows(coin_, "coin/0000"));

    coin_->playAnimation();
    step(12);
    EXPECT_EQ(coin_->getActionByTag(Coin::kSpinTag), coin_->getSpinAction());
    EXPECT_NE(shownFrame(coin_), 0);
}

TEST_F(CoinSprite, MovesLeftByTheScrollStep) {
    coin_->setPosition(500, 280);
    coin_->doUpdate(21);
    coin_->doUpdate(21);
    EXPECT_EQ(coin_->getPosition(), Vec2(458, 280));
}

TEST_F(CoinSprite, ReportsItselfOnceOnItsNextActionStep) {
    coin_->checkDisplayed(layer_->getGameBox());
    EXPECT_TRUE(coin_->getDisplayed());
    EXPECT_TRUE(reports_.empty()) << "the event waits for the coin's next action step";

    step(1);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].coin, coin_);
    // Ten more steps show that the report is sent once and does not repeat.
    step(10);
    EXPECT_EQ(reports_.size(), 1u);
}

TEST_F(CoinSprite, ACollectedCoinScoresOnceThenHopsAndFadesButStaysVisible) {
    coin_->setPosition(800, 400);
    coin_->playAnimation();
    // The call collects the coin even with a null rider, so it does not itself test lane or
    // overlap.
    coin_->checkPickup(nullptr);
    EXPECT_EQ(layer_->scored, 1);
    EXPECT_TRUE(coin_->getPicked());

    step(6); // 0.1 s: in the air, still opaque
    EXPECT_GT(coin_->getPositionY(), 400);
    EXPECT_EQ(coin_->getOpacity(), 255);

    // 6 + 14 = 20 frames, a third of a second, past the 0.3 s of hop and fade. The coin rests 10
    // right and 10 up of where it was, at opacity 1.
    step(14); // past 0.2 s + 0.1 s
    EXPECT_EQ(coin_->getPosition(), Vec2(810, 410));
    EXPECT_EQ(coin_->getOpacity(), 1);
    EXPECT_TRUE(coin_->isVisible());
    EXPECT_EQ(coin_->getActionByTag(Coin::kSpinTag), coin_->getSpinAction()) << "still spinning";
    EXPECT_EQ(layer_->scored, 1);
}

TEST_F(CoinTest, ACoinOffTheRunLayerScoresNothingWhenCollected) {
    Coin* coin = Coin::create();
    ASSERT_NE(coin, nullptr);
    // The layer is the coin's grandparent here and also the current run layer; neither is enough,
    // as the score goes by the coin's own parent.
    Node* other = Node::create();
    layer_->addChild(other);
    other->addChild(coin);
    coin->checkPickup(nullptr);
    EXPECT_TRUE(coin->getPicked());
    EXPECT_EQ(layer_->scored, 0);
}
