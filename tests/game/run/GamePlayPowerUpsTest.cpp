#include "GamePlayTest.h"

#include "obstacles/CoinManager.h"
#include "run/PowerUpManager.h"
#include "run/Projectile.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/scene/ProgressBar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <set>

using namespace engine;

namespace {

using TouchEventType = GamePlay::TouchEventType;

class GamePlayPowerUpsTest : public GamePlayTest {
protected:
    static void give(const char* item, int amount) { store()->giveItem(item, amount); }
    static int stock(const char* item) { return store()->getItem(item); }

    static std::string countOf(ui::Button* button) {
        auto* count = dynamic_cast<ui::Text*>(button->getChildByName("count"));
        return count ? count->getString() : "?";
    }
};

} // namespace

// --- HUD and score -------------------------------------------------------------------------

TEST_F(GamePlayPowerUpsTest, ShowsOnlyTheButtonsInStockInTheirFixedSlots) {
    give("gun", 1);
    give("grenade", 4);
    startQuietRun(LERE);
    const auto& buttons = run_->getHudButtons();
    ASSERT_EQ(buttons.size(), 3u);
    struct Slot {
        const char* name;
        int tag;
        float y;
        bool visible;
        const char* count;
    };
    const Slot slots[] = {{"Gun", POWERUP_GUN, 839.54f, true, "1"},
                          {"Helmet", POWERUP_HELMET, 712.53f, false, "0"},
                          {"Grenade", POWERUP_GRENADE, 580.53f, true, "4"}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(slots[i].name);
        EXPECT_EQ(buttons[i]->getName(), slots[i].name);
        EXPECT_EQ(buttons[i]->getTag(), slots[i].tag);
        EXPECT_FLOAT_EQ(buttons[i]->getPositionX(), 1814.64f);
        EXPECT_FLOAT_EQ(buttons[i]->getPositionY(), slots[i].y);
        EXPECT_FLOAT_EQ(buttons[i]->getScale(), 3.5f);
        EXPECT_EQ(buttons[i]->isVisible(), slots[i].visible);
        EXPECT_EQ(countOf(buttons[i]), slots[i].count);
    }
    auto* speed = dynamic_cast<ui::Button*>(run_->getHudNode()->getChildByName("SpeedJump"));
    ASSERT_NE(speed, nullptr);
    EXPECT_FALSE(speed->isVisible());

    // Used up: gone in the next frame, its slot left empty.
    run_->selectGun(nullptr, TouchEventType::ENDED);
    stepFrames(1);
    EXPECT_FALSE(buttons[0]->isVisible());
    EXPECT_EQ(countOf(buttons[0]), "0");
    EXPECT_FLOAT_EQ(buttons[2]->getPositionY(), 580.53f);
}

TEST_F(GamePlayPowerUpsTest, ACoinAddsTenPointsAndTenCoins) {
    startQuietRun(MARINA);
    const int before = coins();
    for (int i = 0; i < 3; ++i)
        run_->setScore();
    EXPECT_EQ(ScorePoint, 30);
    EXPECT_EQ(run_->getScoreText(), "30");
    auto* label = dynamic_cast<ui::Text*>(run_->getHudNode()->getChildByName("score"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "30");
    EXPECT_EQ(coins(), before + 30);
    EXPECT_GE(BustopManager::getInstance()->getBustop(0)->getScore(), 30);
}

TEST_F(GamePlayPowerUpsTest, RidingIntoACoinCollectsIt) {
    startQuietRun(MARINA);
    const int before = coins();
    // Marina's coins lie in both its lanes: the top one's layout is placed and ridden through.
    swipe(Direction::UP);
    settle();
    ASSERT_EQ(rider()->getCurrentLane(), 1);
    coinManager->placeLayout(0);
    stepSeconds(3);
    EXPECT_EQ(ScorePoint, 30) << "layout 0: three coins in the top lane";
    EXPECT_EQ(coins(), before + ScorePoint);
}

// --- road pickups ------------------------------------------------------------------------------

TEST_F(GamePlayPowerUpsTest, MarinaPlacesAHelmetJustBeyondTheRightEdgeInALane) {
    startQuietRun(MARINA);
    run_->placePowerups(0);
    ASSERT_EQ(run_->getPlacedPowerUps().size(), 1u);
    PowerUpManager* p = run_->getPlacedPowerUps().at(0);
    EXPECT_EQ(p->getTag(), POWERUP_HELMET);
    EXPECT_EQ(p->getFilename(), "helmet.png");
    EXPECT_FLOAT_EQ(p->getPositionX(), 1940);
    EXPECT_FLOAT_EQ(p->getScale(), 0.3f);
    const float y = p->getPositionY();
    EXPECT_TRUE(y == 40 + 25 || y == 160 + 25) << y;
    EXPECT_EQ(p->getParent(), run_);
    EXPECT_EQ(p->getLocalZOrder(), static_cast<int>(1080 - y));
}

TEST_F(GamePlayPowerUpsTest, LekkiPlacesEveryHudPowerUpAndNothingElse) {
    startQuietRun(LEKKI);
    std::set<int> kinds;
    for (int i = 0; i < 30; ++i)
        run_->placePowerups(0);
    for (PowerUpManager* p : run_->getPlacedPowerUps())
        kinds.insert(p->getTag());
    EXPECT_EQ(kinds, (std::set<int>{POWERUP_HELMET, POWERUP_GUN, POWERUP_GRENADE}));
}

TEST_F(GamePlayPowerUpsTest, RidingIntoAPickupPutsItOnAndClearsObstaclesUnderIt) {
    startQuietRun(MUSHIN);
    const int lane = rider()->getCurrentLane();
    // Placed as the timer places it, then moved into the rider's lane just ahead.
    run_->placePowerups(0);
    PowerUpManager* placed = run_->getPlacedPowerUps().at(0);
    placed->setPosition(600, VantuMan::kGroundY[lane] + 25);
    BaseObstacle* under = placeObstacle(OBSTACLE_BARREL, lane, 600);
    stepFrames(1);
    EXPECT_FALSE(under->isVisible()) << "nothing stands on a pickup";
    bool busy = false;
    for (int i = 0; i < 40; ++i) {
        stepFrames(1);
        busy = busy || run_->isPowerUpPickupBusy();
    }
    EXPECT_TRUE(busy);
    EXPECT_FALSE(run_->isPowerUpPickupBusy());
    EXPECT_FALSE(placed->isVisible());
    EXPECT_EQ(rider()->getPowerUpState(), POWERUP_HELMET);
    EXPECT_EQ(stock("helmet"), 0) << "a road pickup adds nothing to the stock";
}

// --- grenades ------------------------------------------------------------------------------

TEST_F(GamePlayPowerUpsTest, AGrenadeDestroysAnObstacleInTheRidersLane) {
    give("grenade", 3);
    startQuietRun(LEKKI);
    const int lane = rider()->getCurrentLane();
    BaseObstacle* target = placeObstacle(OBSTACLE_BARREL, lane, 1900);
    BaseObstacle* other = placeObstacle(OBSTACLE_BARREL, lane + 1, 1900);
    BaseObstacle* hole = placeObstacle(OBSTACLE_POTHOLE, lane, 1700);
    run_->selectGrenade(nullptr, TouchEventType::BEGAN);
    EXPECT_EQ(rider()->getPowerUpState(), POWERUP_NONE) << "only the release acts";
    run_->selectGrenade(nullptr, TouchEventType::ENDED);
    EXPECT_EQ(rider()->getPowerUpState(), POWERUP_GRENADE);
    bool thrown = false;
    for (int i = 0; i < 60 && target->isVisible(); ++i) {
        stepFrames(1);
        thrown = thrown || !rider()->getProjectiles().empty();
    }
    EXPECT_TRUE(thrown);
    EXPECT_TRUE(logged("SHOULD THROW!"));
    EXPECT_FALSE(target->isVisible());
    EXPECT_TRUE(other->isVisible()) << "another lane";
    EXPECT_TRUE(hole->isVisible()) << "potholes are never destroyed";
    ASSERT_GE(run_->getExplosions().size(), 1u);
    EXPECT_EQ(stock("grenade"), 2) << "one grenade a throw";
    EXPECT_FALSE(run_->isRunEnding());
    hole->setVisible(false);
    stepSeconds(1);
    EXPECT_TRUE(rider()->getProjectiles().empty());
}

TEST_F(GamePlayPowerUpsTest, AGrenadeChosenAtTheTopOfAJumpIsThrownWhenTheHangEnds) {
    give("grenade", 1);
    startQuietRun(LEKKI);
    run_->xtTapGesture(Vec2());
    for (int i = 0; i < 60 && rider()->getState() != VantuMan::STATE_JUMP_TOP; ++i)
        stepFrames(1);
    ASSERT_EQ(rider()->getState(), VantuMan::STATE_JUMP_TOP);
    run_->selectGrenade(nullptr, TouchEventType::ENDED);
    stepFrames(2);
    EXPECT_TRUE(rider()->getProjectiles().empty()) << "held during the hang";
    bool thrown = false;
    for (int i = 0; i < 90 && !thrown; ++i) {
        stepFrames(1);
        thrown = !rider()->getProjectiles().empty();
    }
    EXPECT_TRUE(thrown);
    EXPECT_NE(rider()->getState(), VantuMan::STATE_JUMP_TOP);
}

// --- the gun -------------------------------------------------------------------------------

TEST_F(GamePlayPowerUpsTest, TheGunShootsFourObstaclesAheadInItsLane) {
    give("gun", 1);
    startQuietRun(LEKKI);
    const int lane = rider()->getCurrentLane();
    run_->selectGun(nullptr, TouchEventType::ENDED);
    EXPECT_EQ(stock("gun"), 0);
    EXPECT_EQ(rider()->getPowerUpState(), POWERUP_GUN);
    ASSERT_NE(run_->getAmmoBar(), nullptr);
    EXPECT_TRUE(run_->getAmmoBar()->isVisible());
    EXPECT_FLOAT_EQ(run_->getAmmoBar()->getPercentage(), 100);
    EXPECT_FLOAT_EQ(rider()->getAmmoLifeTime(), GamePlay::kGunAmmunition);

    // Out of range (too far) until it scrolls in; then one shot.
    BaseObstacle* first = placeObstacle(OBSTACLE_BARREL, lane, 1200);
    stepFrames(5);
    EXPECT_TRUE(first->isVisible());
    for (int i = 0; i < 30 && first->isVisible(); ++i)
        stepFrames(1);
    EXPECT_FALSE(first->isVisible());
    EXPECT_FLOAT_EQ(run_->getAmmoBar()->getPercentage(), 75);
    EXPECT_FALSE(run_->getShotEffect()->getParent() == nullptr);
    EXPECT_FALSE(run_->isRunEnding());

    // Three more, and the magazine and the gun are spent.
    for (int shot = 2; shot <= 4; ++shot) {
        BaseObstacle* next = placeObstacle(OBSTACLE_TIRE, lane, 800);
        stepFrames(2);
        EXPECT_FALSE(next->isVisible()) << "shot " << shot;
    }
    EXPECT_FLOAT_EQ(rider()->getAmmoLifeTime(), 0);
    // Each shot's quarter of the power bar goes once its shake is over.
    stepSeconds(1);
    EXPECT_NE(rider()->getPowerUpState(), POWERUP_GUN);
    EXPECT_FALSE(run_->getAmmoBar()->isVisible());

    BaseObstacle* spared = placeObstacle(OBSTACLE_BARREL, lane, 800);
    stepFrames(2);
    EXPECT_TRUE(spared->isVisible()) << "no ammunition left";
}

TEST_F(GamePlayPowerUpsTest, TheGunNeverShootsPotholesOrOtherLanes) {
    give("gun", 1);
    startQuietRun(LEKKI);
    const int lane = rider()->getCurrentLane();
    run_->selectGun(nullptr, TouchEventType::ENDED);
    BaseObstacle* hole = placeObstacle(OBSTACLE_POTHOLE, lane, 700);
    BaseObstacle* aside = placeObstacle(OBSTACLE_BARREL, lane - 1, 700);
    stepFrames(3);
    EXPECT_TRUE(hole->isVisible());
    EXPECT_TRUE(aside->isVisible());
    EXPECT_FLOAT_EQ(rider()->getAmmoLifeTime(), GamePlay::kGunAmmunition);
}
