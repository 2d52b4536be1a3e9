/*
 * Tests the power-ups from the stock or the road to their effect on obstacles. Tests of HUD items
 * stock the store, start a run and call a button's handler; its release takes one item and sets
 * the rider's power-up state, and the frames stepped afterwards carry out the throw, the shot or
 * the absorbed hit. Road pickups come from placePowerups() instead and reach the rider by being
 * ridden into, with no selection cost. Obstacles are placed at chosen lanes and positions so that
 * distance, lane and kind decide the outcome. The last test also draws frames and saves them as
 * images.
 */
#include "GamePlayTest.h"

#include "obstacles/CoinManager.h"
#include "run/PowerUpManager.h"
#include "run/Projectile.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/ProgressBar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <cstdlib>
#include <set>

using namespace engine;

namespace {

using TouchEventType = GamePlay::TouchEventType;

// Shared helpers for stocking items, reading button counts and bringing a grenade into play.
class GamePlayPowerUpsTest : public GamePlayTest {
protected:
    static void give(const char* item, int amount) { store()->giveItem(item, amount); }
    static int stock(const char* item) { return store()->getItem(item); }

    // Gives "?" when the button has no text child named "count", so a missing label fails the
    // comparison instead of being dereferenced.
    static std::string countOf(ui::Button* button) {
        auto* count = dynamic_cast<ui::Text*>(button->getChildByName("count"));
        return count ? count->getString() : "?";
    }

    // A grenade pickup on the road just ahead of the rider, in its lane; any other kind the
    // draw gives is taken off the road.
    PowerUpManager* placeRoadGrenade() {
        // The kind is drawn by the run and cannot be asked for, so up to sixty are placed until a
        // grenade turns up. The newest pickup is the last in the list.
        for (int i = 0; i < 60; ++i) {
            run_->placePowerups(0);
            PowerUpManager* p = run_->getPlacedPowerUps().back();
            if (p->getTag() == POWERUP_GRENADE) {
                // Height 25 above the lane's ground line is where the run puts its own pickups, so
                // the moved one lies as a placed one would.
                p->setPosition(600, VantuMan::kGroundY[rider()->getCurrentLane()] + 25);
                return p;
            }
            p->setVisible(false);
        }
        // No grenade was drawn; the caller has to check for null before using the result.
        return nullptr;
    }

    // Steps until a grenade leaves the rider's hand, at most two seconds.
    bool stepUntilThrown() {
        // At sixty frames a second this is the two-second limit. It returns in the first frame
        // with a projectile, so callers can look at the state right at the throw.
        for (int i = 0; i < 120; ++i) {
            stepFrames(1);
            if (!rider()->getProjectiles().empty())
                return true;
        }
        return false;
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
    // The helmet is out of stock, yet its button keeps its slot between the other two: hidden
    // buttons do not close the gap.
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
    // This button belongs to the HUD node but is not one of the three stocked buttons, so it is
    // looked up by name.
    auto* speed = dynamic_cast<ui::Button*>(run_->getHudNode()->getChildByName("SpeedJump"));
    ASSERT_NE(speed, nullptr);
    EXPECT_FALSE(speed->isVisible());

    // Used up: gone in the next frame, its slot left empty.
    run_->selectGun(nullptr, TouchEventType::ENDED);
    // The handler takes the last gun, but the button's visibility is checked after a frame has
    // passed.
    stepFrames(1);
    EXPECT_FALSE(buttons[0]->isVisible());
    EXPECT_EQ(countOf(buttons[0]), "0");
    EXPECT_FLOAT_EQ(buttons[2]->getPositionY(), 580.53f);
}

TEST_F(GamePlayPowerUpsTest, ACoinAddsTenPointsAndTenCoins) {
    startQuietRun(MARINA);
    // The player's coins may not start at zero, so the test checks the gain and not the balance.
    const int before = coins();
    for (int i = 0; i < 3; ++i)
        run_->setScore();
    EXPECT_EQ(ScorePoint, 30);
    EXPECT_EQ(run_->getScoreText(), "30");
    auto* label = dynamic_cast<ui::Text*>(run_->getHudNode()->getChildByName("score"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "30");
    EXPECT_EQ(coins(), before + 30);
    // The points also go to the stop the segment started from, which may already hold some.
    EXPECT_GE(BustopManager::getInstance()->getBustop(0)->getScore(), 30);
}

TEST_F(GamePlayPowerUpsTest, RidingIntoACoinCollectsIt) {
    startQuietRun(MARINA);
    const int before = coins();
    // Marina's coins lie in both its lanes: the top one's layout is placed and ridden through.
    swipe(Direction::UP);
    // The lane change has to finish before the lane is checked and coins are laid out for it.
    settle();
    ASSERT_EQ(rider()->getCurrentLane(), 1);
    coinManager->placeLayout(0);
    stepSeconds(3);
    EXPECT_EQ(ScorePoint, 30) << "layout 0: three coins in the top lane";
    // The coins gained must match the points scored, three coins at ten each.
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
    // The pickup sits 25 above the ground line of one of Marina's two lanes, so y is 65 or 185.
    EXPECT_TRUE(y == 40 + 25 || y == 160 + 25) << y;
    EXPECT_EQ(p->getParent(), run_);
    // The draw order falls as height rises: 1015 for the lower lane and 895 for the upper one.
    EXPECT_EQ(p->getLocalZOrder(), static_cast<int>(1080 - y));
}

namespace {
// Runs the helmet test once for each district given below.
class HelmetDistrictTest : public GamePlayPowerUpsTest,
                           public ::testing::WithParamInterface<LEVEL> {};
} // namespace

TEST_P(HelmetDistrictTest, PlacesOneHelmetPerSegmentTenSecondsBeforeTheStop) {
    startRun(GetParam());
    // Only the pickup timer left running, and an empty road to ride it on.
    run_->unschedule(GamePlay::kPlaceObstaclesKey);
    // Coins are stopped as well, so that nothing but the pickup is met during the long ride.
    run_->unschedule(GamePlay::kPlaceCoinsKey);
    clearRoad();
    // The pickup is due ten seconds before the stop. Looking half a second before and half a
    // second after brackets that moment.
    const double due = LevelManager::getInstance()->getBustopDistance() - 10;
    // Guards the step below, which needs a time comfortably above half a second.
    ASSERT_GT(due, 1);
    stepSeconds(due - 0.5);
    EXPECT_TRUE(run_->getPlacedPowerUps().empty()) << "nothing before ten seconds out";
    stepSeconds(1);
    ASSERT_EQ(run_->getPlacedPowerUps().size(), 1u);
    EXPECT_EQ(run_->getPlacedPowerUps().at(0)->getTag(), POWERUP_HELMET);
    // Ends one second past the stop's time, which shows that reaching the stop places no second
    // pickup.
    stepSeconds(10.5);
    EXPECT_EQ(run_->getPlacedPowerUps().size(), 1u) << "one a segment";
    // One timed pickup could be a helmet by chance; twenty more draws test that no other kind
    // comes up.
    for (int i = 0; i < 20; ++i)
        run_->placePowerups(0);
    for (PowerUpManager* p : run_->getPlacedPowerUps())
        EXPECT_EQ(p->getTag(), POWERUP_HELMET) << "helmets only here";
}

INSTANTIATE_TEST_SUITE_P(GamePlay, HelmetDistrictTest, ::testing::Values(MARINA, MUSHIN));

TEST_F(GamePlayPowerUpsTest, LekkiPlacesEveryHudPowerUpAndNothingElse) {
    startQuietRun(LEKKI);
    // A set drops repeats, so thirty draws reduce to the kinds that occurred. Comparing it with
    // exactly three fails both on a missing kind and on an extra one.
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
    // Same lane and same position as the pickup, so the two overlap; one frame must be enough to
    // remove the barrel.
    BaseObstacle* under = placeObstacle(OBSTACLE_BARREL, lane, 600);
    stepFrames(1);
    EXPECT_FALSE(under->isVisible()) << "nothing stands on a pickup";
    bool busy = false;
    for (int i = 0; i < 40; ++i) {
        stepFrames(1);
        // The busy state comes and goes within these frames, so it is remembered; the check after
        // the loop wants it to have ended.
        busy = busy || run_->isPowerUpPickupBusy();
    }
    EXPECT_TRUE(busy);
    EXPECT_FALSE(run_->isPowerUpPickupBusy());
    EXPECT_FALSE(placed->isVisible());
    EXPECT_EQ(rider()->getPowerUpState(), POWERUP_HELMET);
    // Nothing was given to the store, so any count above zero would have come from the pickup.
    EXPECT_EQ(stock("helmet"), 0) << "a road pickup adds nothing to the stock";
}

// --- grenades ------------------------------------------------------------------------------

TEST_F(GamePlayPowerUpsTest, AGrenadeDestroysAnObstacleInTheRidersLane) {
    give("grenade", 3);
    startQuietRun(LEKKI);
    const int lane = rider()->getCurrentLane();
    BaseObstacle* target = placeObstacle(OBSTACLE_BARREL, lane, 1900);
    BaseObstacle* other = placeObstacle(OBSTACLE_BARREL, lane + 1, 1900);
    // The pothole lies nearer than the barrel in the same lane, so its survival is not a matter of
    // distance.
    BaseObstacle* hole = placeObstacle(OBSTACLE_POTHOLE, lane, 1700);
    run_->selectGrenade(nullptr, TouchEventType::BEGAN);
    EXPECT_EQ(rider()->getPowerUpState(), POWERUP_NONE) << "only the release acts";
    run_->selectGrenade(nullptr, TouchEventType::ENDED);
    EXPECT_EQ(rider()->getPowerUpState(), POWERUP_GRENADE);
    bool thrown = false;
    for (int i = 0; i < 60 && target->isVisible(); ++i) {
        stepFrames(1);
        // The projectile may be gone by the time the barrel is, so having seen one is remembered.
        thrown = thrown || !rider()->getProjectiles().empty();
    }
    EXPECT_TRUE(thrown);
    EXPECT_TRUE(logged("SHOULD THROW!"));
    EXPECT_FALSE(target->isVisible());
    EXPECT_TRUE(other->isVisible()) << "another lane";
    EXPECT_TRUE(hole->isVisible()) << "potholes are never destroyed";
    ASSERT_GE(run_->getExplosions().size(), 1u);
    // Three in stock, less one at selection and one at the throw, leaves one.
    EXPECT_EQ(stock("grenade"), 1) << "one at selection, one at the throw";
    EXPECT_FALSE(run_->isRunEnding());
    // The pothole is still ahead in the rider's lane and is hidden so that the rider does not fall
    // into it during the next second.
    hole->setVisible(false);
    stepSeconds(1);
    EXPECT_TRUE(rider()->getProjectiles().empty());
}

namespace {

// The grenade stock before and after one throw.
struct GrenadeStock {
    int before;
    int after;
};

// Grenades chosen from the HUD, which are charged at selection and again at the throw.
class HudGrenadeStockTest : public GamePlayPowerUpsTest,
                            public ::testing::WithParamInterface<GrenadeStock> {};
// Grenades picked up on the road, which are charged at the throw alone; the separate type lets the
// same before and after pairs follow a different rule.
class RoadGrenadeStockTest : public GamePlayPowerUpsTest,
                             public ::testing::WithParamInterface<GrenadeStock> {};

} // namespace

TEST_P(HudGrenadeStockTest, CostsOneAtSelectionAndOneAtTheThrowNeverBelowZero) {
    give("grenade", GetParam().before);
    startQuietRun(LEKKI);
    run_->selectGrenade(nullptr, TouchEventType::ENDED);
    EXPECT_EQ(stock("grenade"), GetParam().before - 1) << "one at selection";
    EXPECT_TRUE(stepUntilThrown()) << "the throw goes ahead whatever its take reports";
    // Gives the throw ten more frames, so that a late or repeated take would show in the count.
    stepFrames(10);
    EXPECT_EQ(stock("grenade"), GetParam().after);
}

// Traced as selection, then throw: 5 to 4 to 3, 2 to 1 to 0, and 1 to 0 with nothing left for the
// throw to take.
INSTANTIATE_TEST_SUITE_P(GamePlay, HudGrenadeStockTest,
                         ::testing::Values(GrenadeStock{5, 3}, GrenadeStock{2, 0},
                                           GrenadeStock{1, 0}));

TEST_P(RoadGrenadeStockTest, CostsOneOnlyWhenTheStockHasOne) {
    give("grenade", GetParam().before);
    startQuietRun(LEKKI);
    PowerUpManager* grenade = placeRoadGrenade();
    ASSERT_NE(grenade, nullptr);
    EXPECT_TRUE(stepUntilThrown()) << "a road grenade is thrown whatever the stock";
    // The pickup leaves the road when the rider takes it.
    EXPECT_FALSE(grenade->isVisible());
    stepFrames(10);
    EXPECT_EQ(stock("grenade"), GetParam().after);
}

// With two the throw leaves one, with one it leaves none, and with none the stock stays at zero
// although the grenade still flies.
INSTANTIATE_TEST_SUITE_P(GamePlay, RoadGrenadeStockTest,
                         ::testing::Values(GrenadeStock{2, 1}, GrenadeStock{1, 0},
                                           GrenadeStock{0, 0}));

TEST_F(GamePlayPowerUpsTest, AGrenadeChosenAtTheTopOfAJumpIsThrownWhenTheHangEnds) {
    give("grenade", 1);
    startQuietRun(LEKKI);
    run_->xtTapGesture(Vec2());
    // The jump takes some frames to reach its top; the assertion after the loop catches one that
    // never got there.
    for (int i = 0; i < 60 && rider()->getState() != VantuMan::STATE_JUMP_TOP; ++i)
        stepFrames(1);
    ASSERT_EQ(rider()->getState(), VantuMan::STATE_JUMP_TOP);
    run_->selectGrenade(nullptr, TouchEventType::ENDED);
    // Two frames are short enough to stay within the hang, where the request has to wait.
    stepFrames(2);
    EXPECT_TRUE(rider()->getProjectiles().empty()) << "held during the hang";
    bool thrown = false;
    for (int i = 0; i < 90 && !thrown; ++i) {
        stepFrames(1);
        thrown = !rider()->getProjectiles().empty();
    }
    EXPECT_TRUE(thrown);
    // Checked in the frame the grenade appears, so it shows that the hang was over by then.
    EXPECT_NE(rider()->getState(), VantuMan::STATE_JUMP_TOP);
}

TEST_F(GamePlayPowerUpsTest, ASecondRequestDuringAThrowIsClearedWithIt) {
    give("grenade", 4);
    startQuietRun(LEKKI);
    run_->selectGrenade(nullptr, TouchEventType::ENDED);
    // The throw's own take marks its start.
    for (int i = 0; i < 30 && stock("grenade") != 2; ++i)
        stepFrames(1);
    // Four, less one at selection and one at the throw: the throw has started but not finished,
    // which is when the second request has to come.
    ASSERT_EQ(stock("grenade"), 2);
    run_->selectGrenade(nullptr, TouchEventType::ENDED);
    EXPECT_EQ(stock("grenade"), 1);
    stepSeconds(2);
    // The second selection was paid for, but a second throw would have brought the stock down to
    // 0.
    EXPECT_EQ(stock("grenade"), 1) << "no second throw took a grenade";
}

TEST_F(GamePlayPowerUpsTest, AHelmetAbsorbsFourHitsAndThenDrops) {
    give("helmet", 1);
    startQuietRun(MUSHIN);
    run_->selectHelmet(nullptr, TouchEventType::ENDED);
    ASSERT_EQ(rider()->getPowerUpState(), POWERUP_HELMET);
    const int lane = rider()->getCurrentLane();
    for (int hit = 1; hit <= 4; ++hit) {
        SCOPED_TRACE(hit);
        // The next tire comes after a full second, so that one hit is over before another begins.
        placeObstacle(OBSTACLE_TIRE, lane, 500);
        stepSeconds(1);
        EXPECT_FALSE(run_->isRunEnding());
        // The bar reads 75, 50 and 25 after the first three hits. The fourth empties it and the
        // helmet goes, so that hit is checked after the loop.
        if (hit < 4) {
            EXPECT_FLOAT_EQ(rider()->getBar()->getPercentage(), 100 - 25 * hit);
            EXPECT_EQ(rider()->getPowerUpState(), POWERUP_HELMET);
        }
    }
    EXPECT_NE(rider()->getPowerUpState(), POWERUP_HELMET) << "an empty bar drops the helmet";
    placeObstacle(OBSTACLE_TIRE, lane, 500);
    stepSeconds(1);
    // The same tire in the same place now ends the run, so the helmet was what absorbed the
    // earlier ones.
    EXPECT_TRUE(run_->isRunEnding()) << "the fifth hit finds no helmet";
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
    // Waits for the road to carry the barrel into range; the gun then fires by itself, with no
    // further input.
    for (int i = 0; i < 30 && first->isVisible(); ++i)
        stepFrames(1);
    EXPECT_FALSE(first->isVisible());
    // One shot is a quarter of the magazine, so the bar falls from 100 to 75.
    EXPECT_FLOAT_EQ(run_->getAmmoBar()->getPercentage(), 75);
    EXPECT_FALSE(run_->getShotEffect()->getParent() == nullptr);
    EXPECT_FALSE(run_->isRunEnding());

    // Three more, and the magazine and the gun are spent.
    for (int shot = 2; shot <= 4; ++shot) {
        // At 800 an obstacle is already in range, so two frames are enough for the shot.
        BaseObstacle* next = placeObstacle(OBSTACLE_TIRE, lane, 800);
        stepFrames(2);
        EXPECT_FALSE(next->isVisible()) << "shot " << shot;
    }
    EXPECT_FLOAT_EQ(rider()->getAmmoLifeTime(), 0);
    // Each shot's quarter of the power bar goes once its shake is over.
    stepSeconds(1);
    EXPECT_NE(rider()->getPowerUpState(), POWERUP_GUN);
    EXPECT_FALSE(run_->getAmmoBar()->isVisible());

    // Same lane and distance as the obstacles just shot, so the lack of ammunition is what spares
    // this one.
    BaseObstacle* spared = placeObstacle(OBSTACLE_BARREL, lane, 800);
    stepFrames(2);
    EXPECT_TRUE(spared->isVisible()) << "no ammunition left";
}

TEST_F(GamePlayPowerUpsTest, TheGunNeverShootsPotholesOrOtherLanes) {
    give("gun", 1);
    startQuietRun(LEKKI);
    const int lane = rider()->getCurrentLane();
    run_->selectGun(nullptr, TouchEventType::ENDED);
    // Both stand nearer than the 800 at which the gun is known to fire, so range cannot be what
    // saves them. The second uses the lane below, so the rider's starting lane must not be the
    // lowest.
    BaseObstacle* hole = placeObstacle(OBSTACLE_POTHOLE, lane, 700);
    BaseObstacle* aside = placeObstacle(OBSTACLE_BARREL, lane - 1, 700);
    stepFrames(3);
    EXPECT_TRUE(hole->isVisible());
    EXPECT_TRUE(aside->isVisible());
    // A full magazine shows that no shot was wasted on either of them.
    EXPECT_FLOAT_EQ(rider()->getAmmoLifeTime(), GamePlay::kGunAmmunition);
}

TEST_F(GamePlayPowerUpsTest, TheGunOnlyShootsWhatLiesAhead) {
    give("gun", 1);
    startQuietRun(LEKKI);
    const int lane = rider()->getCurrentLane();
    run_->selectGun(nullptr, TouchEventType::ENDED);
    // 300 points behind and 300 ahead once this frame's scroll has moved them.
    const float riderX = rider()->getPositionX(), speed = run_->getScrollSpeed();
    // One frame scrolls the road by the scroll speed, so adding it here puts the barrel exactly
    // 300 behind the rider after the first frame.
    BaseObstacle* passed = placeObstacle(OBSTACLE_BARREL, lane, riderX - 300 + speed);
    BaseObstacle* ahead = placeObstacle(OBSTACLE_TIRE, lane, riderX + 300 + speed);
    stepFrames(1);
    EXPECT_FALSE(ahead->isVisible());
    stepFrames(2);
    EXPECT_TRUE(passed->isVisible()) << "a barrel already passed is no target";
    // Exactly one shot was spent, the one at the tire ahead.
    EXPECT_FLOAT_EQ(rider()->getAmmoLifeTime(), GamePlay::kGunAmmunition - GamePlay::kShotCost);
}

// --- the look of a stocked run ------------------------------------------------------------------

TEST_F(GamePlayPowerUpsTest, AStockedRunDrawsTheHudCountsAHelmetHitAndAGrenadeBlast) {
    // Frames go to VV_SCREENSHOT_DIR when it is set, to look at; else to the test's own dir.
    const char* shotDir = std::getenv("VV_SCREENSHOT_DIR");
    // An empty variable counts as unset.
    const std::string dir = shotDir && *shotDir ? shotDir : dataDir();
    // Reading pixels back needs a renderer that really draws; this one does so at 960 by 540
    // without a window.
    useRenderer(SdlRenderer::createOffscreen(960, 540));
    std::string pending;
    std::vector<std::string> written;
    // Called as a frame is about to be presented. It does nothing until a name is pending, then
    // saves that one frame.
    director()->beforePresent = [&](Renderer& renderer) {
        if (pending.empty())
            return;
        Image frame;
        std::string error;
        const std::string path = dir + "/" + pending + ".png";
        // A failed read or save marks the test as failed but lets it go on to the remaining
        // pictures.
        if (renderer.readPixels(frame) && frame.savePNG(path, error))
            written.push_back(path);
        else
            ADD_FAILURE() << path << ": " << error;
        // Cleared after a failure too, so each request is tried once and later frames are not
        // saved under the same name.
        pending.clear();
    };
    auto shoot = [&](const char* name) {
        // The name has to be set before the frame is stepped, as the hook looks for it during that
        // frame.
        pending = name;
        stepFrames(1);
    };

    give("helmet", 2);
    give("grenade", 3);
    startQuietRun(LEKKI);
    stepFrames(5);
    const auto& buttons = run_->getHudButtons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(countOf(buttons[1]), "2");
    EXPECT_EQ(countOf(buttons[2]), "3");
    shoot("vv-hud-stocked");

    // The helmet takes a tire in the rider's lane.
    const int lane = rider()->getCurrentLane();
    run_->selectHelmet(nullptr, TouchEventType::ENDED);
    placeObstacle(OBSTACLE_TIRE, lane, 700);
    // Ends in the frame the bar first drops, or after sixty frames if the tire never hits.
    for (int i = 0; i < 60 && rider()->getBar()->getPercentage() == 100; ++i)
        stepFrames(1);
    // A single hit costs the helmet a quarter of its bar.
    EXPECT_FLOAT_EQ(rider()->getBar()->getPercentage(), 75);
    EXPECT_FALSE(run_->isRunEnding());
    // The hit blinks the rider for half a second; after it, the helmet's bar shows the loss.
    stepSeconds(0.6);
    shoot("vv-helmet-hit");

    // A grenade thrown at a barrel ahead.
    stepSeconds(1);
    run_->selectGrenade(nullptr, TouchEventType::ENDED);
    // Placed far ahead, leaving time for the throw before the rider gets there.
    BaseObstacle* target = placeObstacle(OBSTACLE_BARREL, lane, 1900);
    for (int i = 0; i < 90 && target->isVisible(); ++i)
        stepFrames(1);
    EXPECT_FALSE(target->isVisible());
    ASSERT_FALSE(run_->getExplosions().empty());
    // Lets the blast play for a few frames so that it can be seen in the picture.
    stepFrames(4);
    shoot("vv-grenade-blast");
    // A path is added for a saved file alone, so three means that every picture was written.
    EXPECT_EQ(written.size(), 3u);
    // The hook refers to this test's local variables, so it is removed before they go out of
    // scope.
    director()->beforePresent = nullptr;
}
