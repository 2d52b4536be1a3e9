/*
 * Checks a pool of thirty coins from its making to pickup: which coins a layout takes, where they
 * land, and how a step scrolls, reports, collects and recycles them. CoinTest supplies the run
 * layer, the LEKKI district, the frame counter and the list of reports; the fixture here builds a
 * manager on that layer. A coin is free while it is hidden, so the tests free coins by hiding them
 * and find the placed ones by their visibility. Some tests call doUpdate by hand, others hang it
 * on the layer's scheduler so that each counted frame runs it.
 */
#include "CoinTest.h"

#include "app/Rand.h"
#include "run/VantuMan.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace engine;

namespace {

// The y of each lane's ground line, indexed by lane from the bottom up, 120 apart.
const float kGround[5] = {40, 160, 280, 400, 520};

// (x beyond the right edge, row); row 4 is the district's top lane.
const std::vector<std::vector<Vec2>> kLayouts = {
    {{20, 4}, {120, 4}, {220, 4}},          {{30, 3}, {135, 3}, {245, 3}},
    {{50, 3}, {130, 4}, {280, 3}, {50, 4}}, {{25, 4}, {140, 3}, {210, 3}, {260, 4}},
    {{20, 4}, {120, 4}, {220, 4}},          {{30, 3}, {135, 3}, {245, 3}},
    {{50, 3}, {130, 4}, {280, 3}, {50, 4}}, {{25, 4}, {140, 3}, {210, 3}, {260, 4}},
    {{20, 4}, {120, 4}, {220, 4}},          {{30, 3}, {135, 3}, {245, 3}},
};

} // namespace

class CoinManagerTest : public CoinTest {
protected:
    // The base fixture goes first because it makes layer_, which the manager takes in its
    // constructor.
    void SetUp() override {
        CoinTest::SetUp();
        manager_ = std::make_unique<CoinManager>(layer_);
    }

    // The reverse order of SetUp: the manager goes while the layer it was built on still stands.
    void TearDown() override {
        manager_.reset();
        CoinTest::TearDown();
    }

    // Pool order does not change when coins are placed or recycled, so an index names the same
    // coin throughout a test, until initCoins makes a new pool.
    Coin* coin(size_t index) const { return manager_->getCoins().at(index); }

    // Keeps pool order, which lets a test compare the n-th placed coin with the n-th point of a
    // layout.
    std::vector<Coin*> visibleCoins() const {
        std::vector<Coin*> visible;
        for (Coin* each : manager_->getCoins())
            if (each->isVisible())
                visible.push_back(each);
        return visible;
    }

    // Hiding is enough to make a coin free for placement; its position and its flags stay as they
    // were until it is placed again.
    void hideAll() const {
        for (Coin* each : manager_->getCoins())
            each->setVisible(false);
    }

    // A rider on the layer, re-ordered as the run layer does it.
    VantuMan* addRider(int lane) {
        VantuMan* rider = VantuMan::createVantuMan(lane);
        // The order grows as y falls, so whatever stands lower on the screen is drawn in front: y
        // 520 gives 560, y 40 gives 1040.
        layer_->addChild(rider, static_cast<int>(1080 - rider->getPositionY()));
        return rider;
    }

    // The manager's step every frame, as the run layer's scroller runs it.
    void scrollEveryFrame(float speed, VantuMan* rider = nullptr) {
        // The closure keeps a bare pointer to the rider and to this fixture, so both must last as
        // long as the layer is stepped.
        layer_->schedule([this, speed, rider](float) { manager_->doUpdate(speed, rider); },
                         "scroll");
    }

    std::unique_ptr<CoinManager> manager_;
};

// --- the pool ------------------------------------------------------------------------------

TEST_F(CoinManagerTest, MakesThirtyHiddenFreeCoinsThatAreNotYetOnTheLayer) {
    EXPECT_EQ(manager_->getCoinCount(), 30);
    EXPECT_EQ(manager_->getGamePlay(), layer_);
    const RefVector<Coin> coins = manager_->getCoins();
    ASSERT_EQ(coins.size(), 30u);
    // A set drops repeated pointers, so 30 entries mean that no coin stands in the pool twice.
    std::set<Coin*> distinct(coins.begin(), coins.end());
    EXPECT_EQ(distinct.size(), 30u);
    for (Coin* each : coins) {
        EXPECT_FALSE(each->isVisible());
        EXPECT_EQ(each->getParent(), nullptr);
        EXPECT_FALSE(each->getPicked());
        EXPECT_FALSE(each->getDisplayed());
    }
}

TEST_F(CoinManagerTest, ANewPoolTakesThePlacedCoinsOffTheLayer) {
    manager_->placeLayout(0);
    // A copy of the list, because initCoins replaces the pool and the old coins are still examined
    // afterwards.
    const RefVector<Coin> old = manager_->getCoins();
    ASSERT_EQ(old.at(0)->getParent(), layer_);

    manager_->initCoins(layer_);
    for (Coin* each : old)
        EXPECT_EQ(each->getParent(), nullptr);
    ASSERT_EQ(manager_->getCoins().size(), 30u);
    // The new pool is made of new coins; an old one is not carried over.
    EXPECT_FALSE(manager_->getCoins().contains(old.at(0)));
    EXPECT_TRUE(visibleCoins().empty());
}

// --- placement -----------------------------------------------------------------------------

class CoinLayouts : public CoinManagerTest,
                    public ::testing::WithParamInterface<std::tuple<LEVEL, int>> {};

// Runs the ten layouts in each district and compares every placed coin with its row of kLayouts.
// The lane count comes with the parameter, since the expected lanes are worked from it.
TEST_P(CoinLayouts, EachLayoutLandsBeyondTheRightEdgeInTheDistrictsTwoTopLanes) {
    const auto [district, lanes] = GetParam();
    useDistrict(district);
    for (size_t k = 0; k < kLayouts.size(); ++k) {
        SCOPED_TRACE("layout " + std::to_string(k));
        // Frees the previous layout's coins, so each layout starts again at coin 0. The ten
        // layouts hold 34 points together, more than the 30 coins of the pool.
        hideAll();
        manager_->placeLayout(k);
        const std::vector<Coin*> placed = visibleCoins();
        ASSERT_EQ(placed.size(), kLayouts[k].size());
        for (size_t j = 0; j < placed.size(); ++j) {
            const Vec2& point = kLayouts[k][j];
            // Row 4 becomes the district's top lane and row 3 the one below it: with 2 lanes, 2 +
            // 4 - 5 = 1 and 2 + 3 - 5 = 0; with 5 lanes the row is the lane itself.
            const int lane = lanes + static_cast<int>(point.y) - 5;
            Coin* each = placed[j];
            EXPECT_EQ(each, coin(j)) << "the first free coins, in list order";
            EXPECT_EQ(each->getLane(), lane);
            EXPECT_GE(each->getLane(), lanes - 2);
            // The x counts from the right edge at 1920 and the y is the lane's ground line: point
            // (20, 4) with 2 lanes lands at (1940, 160).
            EXPECT_EQ(each->getPosition(), Vec2(1920 + point.x, kGround[lane]));
            EXPECT_EQ(each->getParent(), layer_);
            EXPECT_EQ(each->getLocalZOrder(), static_cast<int>(1080 - kGround[lane]));
            // The tag is the coin's index in the pool, which equals the point's index here because
            // the whole pool was free.
            EXPECT_EQ(each->getTag(), static_cast<int>(j));
            EXPECT_EQ(each->getOpacity(), 255);
            EXPECT_FALSE(each->getPicked());
            EXPECT_FALSE(each->getDisplayed());
            // Placement starts the spin, so the running action under the spin tag is the coin's
            // own spin action.
            EXPECT_EQ(each->getActionByTag(Coin::kSpinTag), each->getSpinAction());
        }
    }
}

// Each pair joins a district with its number of lanes; a wrong number would shift the expected
// lanes and ground lines.
INSTANTIATE_TEST_SUITE_P(Districts, CoinLayouts,
                         ::testing::Values(std::make_tuple(MARINA, 2), std::make_tuple(MUSHIN, 3),
                                           std::make_tuple(LERE, 4), std::make_tuple(LEKKI, 5)));

// Two rounds of layout 0 take coins 0 to 5. With 1 and 4 freed, the first hidden coins are 1, 4
// and 6, and they get the three points in that order.
TEST_F(CoinManagerTest, PlacementTakesTheFirstHiddenCoinsInListOrder) {
    manager_->placeLayout(0);
    manager_->placeLayout(0);
    coin(1)->setVisible(false);
    coin(4)->setVisible(false);

    manager_->placeLayout(1); // (30, 3), (135, 3), (245, 3)
    EXPECT_EQ(coin(1)->getPosition(), Vec2(1950, 400));
    EXPECT_EQ(coin(4)->getPosition(), Vec2(2055, 400));
    EXPECT_EQ(coin(6)->getPosition(), Vec2(2165, 400));
    // Tags follow the pool index and not the point's place in the layout: the second point went to
    // coin 4, so its tag is 4.
    EXPECT_EQ(coin(1)->getTag(), 1);
    EXPECT_EQ(coin(4)->getTag(), 4);
    EXPECT_EQ(coin(6)->getTag(), 6);
    // Six placed, two freed, three placed again: 6 - 2 + 3 = 7.
    EXPECT_EQ(visibleCoins().size(), 7u);
}

// Nine rounds of three points use 27 coins, which leaves three for a layout of four points. Those
// that find a coin are still placed; the one left over is dropped without disturbing a coin in
// use.
TEST_F(CoinManagerTest, PointsFindingNoFreeCoinAreSkipped) {
    for (int i = 0; i < 9; ++i)
        manager_->placeLayout(0);
    ASSERT_EQ(visibleCoins().size(), 27u);

    manager_->placeLayout(2); // (50, 3), (130, 4), (280, 3), (50, 4): the last finds no coin
    EXPECT_EQ(visibleCoins().size(), 30u);
    EXPECT_EQ(coin(27)->getPosition(), Vec2(1970, 400));
    EXPECT_EQ(coin(28)->getPosition(), Vec2(2050, 520));
    EXPECT_EQ(coin(29)->getPosition(), Vec2(2200, 400));

    // With the pool used up, a further layout must move nothing, so the positions before and after
    // it have to agree for all thirty coins.
    std::vector<Vec2> before;
    for (Coin* each : manager_->getCoins())
        before.push_back(each->getPosition());
    manager_->placeLayout(3);
    for (size_t j = 0; j < before.size(); ++j)
        EXPECT_EQ(coin(j)->getPosition(), before[j]) << "coin " << j;
}

// Draws 90 numbers first, then reseeds and lets placeCoins draw the same sequence, so the layout
// it should choose is known each time.
TEST_F(CoinManagerTest, TheLayoutIsDrawnFromZeroToEightSoTheTenthNeverComesUp) {
    Rand::seed(2026);
    std::vector<uint32_t> draws;
    for (int i = 0; i < 90; ++i)
        draws.push_back(Rand::generate(0, 9));
    const std::set<uint32_t> seen(draws.begin(), draws.end());
    // The upper bound of Rand::generate is left out: asked for 0 to 9, it gives 0 to 8. Layout 9
    // is therefore reached here by placeLayout(9) and not by a draw.
    EXPECT_EQ(seen, (std::set<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));

    // The match holds while placeCoins makes exactly one draw of the same range per call; another
    // draw in between would shift the layouts that follow.
    Rand::seed(2026);
    for (size_t i = 0; i < draws.size(); ++i) {
        hideAll();
        manager_->placeCoins();
        const std::vector<Coin*> placed = visibleCoins();
        const std::vector<Vec2>& layout = kLayouts[draws[i]];
        ASSERT_EQ(placed.size(), layout.size()) << "placement " << i;
        for (size_t j = 0; j < placed.size(); ++j)
            EXPECT_EQ(placed[j]->getPosition(),
                      Vec2(1920 + layout[j].x, kGround[static_cast<int>(layout[j].y)]))
                << "placement " << i << ", point " << j;
    }
}

// Built on CoinTest, because CoinManagerTest would have made a full pool before the sheet could be
// taken away.
TEST_F(CoinTest, WithoutTheCoinSheetThePoolIsEmptyAndTheRunGoesOnWithoutCoins) {
    // Both steps are needed: the frames may be in the cache already, and with the normal search
    // paths the sheet could be loaded again.
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(Coin::kSheet);
    FileUtils::getInstance()->setSearchPaths({dataDir()});
    EXPECT_EQ(Coin::create(), nullptr);

    // Clears what the failed create above may have logged, so the count below belongs to the
    // manager alone.
    clearLog();
    CoinManager manager(layer_);
    EXPECT_TRUE(manager.getCoins().empty());
    // One line for the whole pool, not one for each coin it wanted to make.
    EXPECT_EQ(countLogged("could not make a coin from coin.plist"), 1);
    manager.placeCoins();
    manager.doUpdate(20, nullptr);
    step(1);
    EXPECT_TRUE(reports_.empty());
}

// The reset drops the district that SetUp chose. Placement then does nothing, and two calls leave
// one log line, so a run in this state does not fill the log.
TEST_F(CoinManagerTest, WithoutADistrictNothingIsPlacedAndTheReasonIsLogged) {
    LevelManager::resetForTests();
    manager_->placeCoins();
    manager_->placeCoins();
    EXPECT_TRUE(visibleCoins().empty());
    EXPECT_EQ(countLogged("no district selected"), 1);
}

// --- the per-frame step --------------------------------------------------------------------

TEST_F(CoinManagerTest, EachPlacedCoinIsReportedOnceTheFrameAfterItFirstTouchesTheScreen) {
    manager_->placeLayout(3); // x 1945, 2060, 2130, 2180
    // A value of -1 means the coin has not been seen marked yet. The first frame is kept, because
    // recycling clears the flag later in the same run.
    std::vector<int> displayedAt(4, -1);
    scrollEveryFrame(20);
    while (frame_ < 150) {
        step(1);
        for (size_t j = 0; j < displayedAt.size(); ++j)
            if (displayedAt[j] < 0 && coin(j)->getDisplayed())
                displayedAt[j] = frame_;
    }

    ASSERT_EQ(reports_.size(), 4u);
    // Four entries at the end mean that no two reports shared a frame.
    std::set<int> frames;
    for (size_t j = 0; j < reports_.size(); ++j) {
        EXPECT_EQ(reports_[j].coin, coin(j)) << "in list order";
        // The scroll marks the coin, and the event goes out with the coin's next action step, one
        // frame later.
        EXPECT_EQ(reports_[j].frame, displayedAt[j] + 1) << "coin " << j;
        frames.insert(reports_[j].frame);
        // Marked on touching the screen's right edge (or the frame after, when another coin
        // took that frame): the scroll ran once a frame from frame 2 on.
        const float x = 1920 + kLayouts[3][j].x - 20.0f * static_cast<float>(displayedAt[j] - 1);
        // The coin is drawn at 2.5 times its size with its anchor in the middle, so its left edge
        // is 1.25 widths left of x.
        const float left = x - 1.25f * coin(j)->getContentSize().width;
        EXPECT_LE(left, 1920) << "coin " << j;
        // The margin is two steps of 20: one because the edge is crossed somewhere within a step,
        // one for the frame lost to another coin.
        EXPECT_GT(left, 1920 - 40) << "coin " << j;
    }
    EXPECT_EQ(frames.size(), 4u) << "one report a frame";
}

TEST_F(CoinManagerTest, ACoinIsReportedAgainOnlyAfterItIsPlacedAgain) {
    // Puts the three coins at x 1000, 1100 and 1200, so each is inside the screen at the first
    // check.
    const auto placeOnScreen = [this] {
        manager_->placeLayout(0);
        for (size_t j = 0; j < 3; ++j)
            coin(j)->setPositionX(1000 + 100 * static_cast<float>(j));
    };
    placeOnScreen();
    // Speed 0 leaves the coins where they are and runs just the checks. Three rounds report the
    // three coins; the other three would show a repeat.
    for (int i = 0; i < 6; ++i) {
        manager_->doUpdate(0, nullptr);
        step(1);
    }
    ASSERT_EQ(reports_.size(), 3u) << "the three coins, one a frame, once each";

    // Coins 0 to 2 are the first free ones again, and placing them clears the mark that held back
    // a second report.
    hideAll();
    placeOnScreen();
    manager_->doUpdate(0, nullptr);
    step(1);
    ASSERT_EQ(reports_.size(), 4u);
    EXPECT_EQ(reports_.back().coin, coin(0));
}

// Two steps of 21 take coin 0 from 1940 to 1898 and coin 2 from 2140 to 2098. Coin 5 is not part
// of layout 0, so it is hidden and must keep its place.
TEST_F(CoinManagerTest, CoinsMoveLeftByTheScrollSpeedAndHiddenOnesStayPut) {
    manager_->placeLayout(0);
    coin(5)->setPosition(700, 40);
    manager_->doUpdate(21, nullptr);
    manager_->doUpdate(21, nullptr);
    EXPECT_EQ(coin(0)->getPosition(), Vec2(1898, 520));
    EXPECT_EQ(coin(2)->getPosition(), Vec2(2098, 520));
    EXPECT_EQ(coin(5)->getPosition(), Vec2(700, 40));
}

// One position at the left edge and whether the coin standing there goes back to the pool.
struct RecycleCase {
    float overshoot; // x + unscaled width after the step
    bool recycled;
};

// GoogleTest finds this by argument type and uses it to describe the case in its output.
void PrintTo(const RecycleCase& c, std::ostream* out) {
    *out << "x + width " << c.overshoot << (c.recycled ? ": recycled" : ": kept");
}

class CoinRecycling : public CoinManagerTest, public ::testing::WithParamInterface<RecycleCase> {};

TEST_P(CoinRecycling, ACoinGoesBackToThePoolWithBothFlagsClearedOnceXPlusWidthIsBelowZero) {
    manager_->placeLayout(0);
    Coin* gone = coin(0);
    const float width = gone->getContentSize().width;
    // Undoes the coming step of 10, so that x + width equals the overshoot after it: for -0.5 the
    // coin starts at x + width = 9.5.
    gone->setPosition(GetParam().overshoot - width + 10, 520);
    // Both flags are raised by hand, so that recycling has something to clear and a kept coin
    // something to keep.
    gone->setPicked(true);
    gone->setDisplayed(true);

    manager_->doUpdate(10, nullptr);
    EXPECT_EQ(gone->isVisible(), !GetParam().recycled);
    EXPECT_EQ(gone->getPicked(), !GetParam().recycled);
    EXPECT_EQ(gone->getDisplayed(), !GetParam().recycled);
    // Recycling also ends the spin, which placement starts anew.
    EXPECT_EQ(gone->getActionByTag(Coin::kSpinTag) != nullptr, !GetParam().recycled);
}

// The limit is strict: at exactly 0 the coin is kept, at -0.5 it is gone.
INSTANTIATE_TEST_SUITE_P(Edges, CoinRecycling,
                         ::testing::Values(RecycleCase{-0.5f, true}, RecycleCase{-40, true},
                                           RecycleCase{0, false}, RecycleCase{0.5f, false}));

// Takes one coin through its whole life: placed, collected, faded, scrolled off and placed again.
// The fade leaves a low opacity behind, which the next placement has to undo.
TEST_F(CoinManagerTest, ARecycledCoinIsTheFirstFreeOneAndComesBackOpaque) {
    VantuMan* rider = addRider(4);
    manager_->placeLayout(0);
    Coin* first = coin(0);
    first->setPosition(rider->getPosition());
    first->setDisplayed(true);
    manager_->doUpdate(0, rider);
    ASSERT_TRUE(first->getPicked());
    // Thirty frames are half a second, longer than the hop and the fade together.
    step(30);
    ASSERT_EQ(first->getOpacity(), 1);

    // A step of x + width + 1 brings x + width to -1, just past the recycling limit.
    manager_->doUpdate(first->getPositionX() + first->getContentSize().width + 1, nullptr);
    ASSERT_FALSE(first->isVisible());
    // With coins 1 and 2 free as well, coin 0 still gets the first point, (30, 3), by its place in
    // the list.
    coin(1)->setVisible(false);
    coin(2)->setVisible(false);

    manager_->placeLayout(1);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->getPosition(), Vec2(1950, 400));
    EXPECT_EQ(first->getOpacity(), 255);
    EXPECT_FALSE(first->getPicked());
    EXPECT_FALSE(first->getDisplayed());
}

// --- pickup --------------------------------------------------------------------------------

class CoinPickup : public CoinManagerTest {
protected:
    // The three top-lane coins of layout 0 on the rider, already reported.
    void coinsOnRider(VantuMan* rider, bool displayed = true) {
        // The coins keep the lane that placement gave them, lane 4 in LEKKI, whatever position
        // they are moved to. With displayed false they still have to be reported, which uses up
        // frames before a pickup.
        manager_->placeLayout(0);
        for (size_t j = 0; j < 3; ++j) {
            coin(j)->setPosition(rider->getPosition());
            coin(j)->setDisplayed(displayed);
        }
        ASSERT_TRUE(rider->getBoundingBox().intersectsRect(coin(0)->getBoundingBox()));
    }
};

TEST_F(CoinPickup, TheRiderCollectsOneCoinOfItsLaneAFrameInListOrder) {
    VantuMan* rider = addRider(4);
    coinsOnRider(rider);
    for (int call = 1; call <= 3; ++call) {
        manager_->doUpdate(0, rider);
        EXPECT_EQ(layer_->scored, call);
        // After step n the coins before index n are picked: after step 2, coins 0 and 1 but not 2.
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(coin(j)->getPicked(), j < call) << "after step " << call << ", coin " << j;
    }
    manager_->doUpdate(0, rider);
    EXPECT_EQ(layer_->scored, 3) << "a coin is collected once";
}

TEST_F(CoinPickup, ARiderInAnotherLaneCollectsNothingEvenWhenTheBoxesOverlap) {
    VantuMan* rider = addRider(3);
    coinsOnRider(rider); // the coins stay in lane 4
    for (int i = 0; i < 5; ++i)
        manager_->doUpdate(0, rider);
    EXPECT_EQ(layer_->scored, 0);
    EXPECT_FALSE(coin(0)->getPicked());
}

// A step handles one event at most in this case: coin 0 is reported in the first call, although
// coins 1 and 2 were ready to be collected, and the pickup follows in the second.
TEST_F(CoinPickup, ACoinEnteringTheScreenDelaysThePickupToTheNextFrame) {
    VantuMan* rider = addRider(4);
    coinsOnRider(rider, false);
    coin(1)->setDisplayed(true);
    coin(2)->setDisplayed(true);

    manager_->doUpdate(0, rider); // the report of coin 0 takes this frame
    EXPECT_TRUE(coin(0)->getDisplayed());
    EXPECT_EQ(layer_->scored, 0);
    manager_->doUpdate(0, rider);
    EXPECT_EQ(layer_->scored, 1);
    EXPECT_TRUE(coin(0)->getPicked());
}

TEST_F(CoinPickup, ScrollingIntoTheRiderCollectsTheCoinsOfItsLaneOnly) {
    VantuMan* rider = addRider(4); // LEKKI: rows 4 and 3 are lanes 4 and 3
    manager_->placeLayout(2);      // lanes 3, 4, 3, 4
    scrollEveryFrame(20, rider);
    // A set gathered frame by frame, because recycling clears the picked flag before the loop
    // ends.
    std::set<int> picked;
    // About 150 steps of 20 scroll nearly 3000 points, enough to take the farthest coin, placed at
    // 2200, off the left edge.
    for (int i = 0; i < 150; ++i) {
        step(1);
        for (int j = 0; j < 4; ++j)
            if (coin(j)->getPicked())
                picked.insert(j);
    }
    EXPECT_EQ(picked, (std::set<int>{1, 3}));
    EXPECT_EQ(layer_->scored, 2);
    EXPECT_EQ(reports_.size(), 4u);
    EXPECT_TRUE(visibleCoins().empty()) << "all recycled off the left edge";
}
