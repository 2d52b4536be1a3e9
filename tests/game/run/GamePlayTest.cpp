/*
 * Plays the run layer headlessly, one frame at a time, and checks what the player would see and
 * could do. A typical test starts a district through the fixture, which draws the first frame and
 * leaves the layer in run_, then hides the obstacles, places its own, sends a gesture or key and
 * steps frames until the effect is due. Spawns stay scheduled after startRun, while startQuietRun
 * takes them off for tests that last longer or count what is on the road. Distances follow from
 * the scroll, which moves the road 20 units a frame at stop 0, and 60 frames make a second.
 */
#include "GamePlayTest.h"

#include "obstacles/Coin.h"
#include "obstacles/CoinManager.h"
#include "run/Projectile.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

using namespace engine;

namespace {

// A name missing from the cache gives false, so the expectation fails instead of dereferencing a
// null frame.
bool shows(const VantuMan* rider, const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return frame && rider->isFrameDisplayed(frame);
}

} // namespace

// --- building the run ----------------------------------------------------------------------------

struct DistrictCase {
    LEVEL district;
    const char* layout;
    // Counted from 0, as are the indexes into VantuMan::kGroundY.
    int riderLane;
    bool walls;
};

class GamePlayDistrict : public GamePlayTest, public ::testing::WithParamInterface<DistrictCase> {};

TEST_P(GamePlayDistrict, BuildsSceneryRoadAndTheRiderInTheMiddleLane) {
    const DistrictCase& c = GetParam();
    ASSERT_NE(startRun(c.district), nullptr);
    EXPECT_EQ(run_->getLevel(), static_cast<int>(c.district));
    EXPECT_EQ(run_->getLevelFileName(), c.layout);
    ASSERT_NE(run_->getSceneNode(), nullptr);
    EXPECT_EQ(run_->getSceneNode()->getParent(), run_);
    EXPECT_EQ(run_->getWallTileA() != nullptr, c.walls);
    EXPECT_FLOAT_EQ(run_->getGameBox().size.width, 1920);
    EXPECT_FLOAT_EQ(run_->getGameBox().size.height, 1080);

    // Two road tiles one screen apart, moved together by each frame's scroll.
    Sprite* a = run_->getRoadTileA();
    Sprite* b = run_->getRoadTileB();
    ASSERT_TRUE(a && b);
    // The fixture has already stepped one frame here, so only the gap between the tiles is fixed,
    // not where they stand.
    EXPECT_FLOAT_EQ(b->getPositionX() - a->getPositionX(), 1920);
    const float x = a->getPositionX();
    stepFrames(1);
    EXPECT_FLOAT_EQ(a->getPositionX(), x - run_->getScrollSpeed());
    EXPECT_FLOAT_EQ(b->getPositionX() - a->getPositionX(), 1920);

    ASSERT_NE(rider(), nullptr);
    EXPECT_EQ(rider()->getCurrentLane(), c.riderLane);
    // The lower the rider stands, the higher its order and the nearer it draws: y 300 gives 780, y
    // 200 gives 880.
    EXPECT_EQ(rider()->getLocalZOrder(), static_cast<int>(1080 - rider()->getPositionY()));
    EXPECT_FLOAT_EQ(run_->getScrollSpeed(), 20);
    EXPECT_TRUE(run_->isTouchEnabled());
    EXPECT_TRUE(musicPlaying());
    ASSERT_NE(run_->getHudNode(), nullptr);
    EXPECT_EQ(run_->getHudButtons().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Districts, GamePlayDistrict,
                         ::testing::Values(DistrictCase{MARINA, "GamePlay.csb", 0, false},
                                           DistrictCase{MUSHIN, "Scene4.csb", 1, true},
                                           DistrictCase{LERE, "Scene3.csb", 1, true},
                                           DistrictCase{LEKKI, "lekki.csb", 2, false}),
                         [](const auto& param) {
                             // The enum value indexes levelNames, so the table must keep the order
                             // of LEVEL. GoogleTest also needs the names to be unique and free of
                             // spaces and punctuation.
                             return LevelManager::levelNames[param.param.district];
                         });

TEST_F(GamePlayTest, StartsFasterAndWithHarderPatternsFurtherAlongTheDistrict) {
    startRun(MUSHIN, 3);
    EXPECT_EQ(bustopNo, 3);
    // Three stops along adds 3 to the speed of 20 that a run has at stop 0; the pattern limit goes
    // up by the same 3.
    EXPECT_FLOAT_EQ(run_->getScrollSpeed(), 23);
    EXPECT_EQ(obstacleManager->getObstaclePattLimit(), 5 + 3);
    EXPECT_TRUE(LevelManager::getInstance()->getShowBustopBoard());
}

TEST_F(GamePlayTest, SchedulesScrollSpawnsUpdateAndTheSegmentEnd) {
    startRun(MARINA);
    for (const char* key :
         {GamePlay::kScrollLandKey, GamePlay::kPlaceCoinsKey, GamePlay::kPlaceObstaclesKey,
          GamePlay::kPlacePowerupsKey, GamePlay::kShowBustopKey})
        EXPECT_TRUE(run_->isScheduled(key)) << key;

    // Coins come every 3 s: none before, and placed after the frame's scroll, so the first ones
    // stand exactly where their layout puts them (just beyond the right edge) in that frame.
    CoinManager* coins = coinManager;
    // Coins are hidden rather than removed, so visibility is what tells a placed coin from a spare
    // one.
    auto visibleCoins = [coins] {
        std::vector<Coin*> shown;
        for (Coin* coin : coins->getCoins())
            if (coin->isVisible())
                shown.push_back(coin);
        return shown;
    };
    // Every x at which a layout can put a coin. The lookup below compares floats exactly, so a
    // coin that had scrolled even once since it was placed would normally miss the set.
    std::set<float> layoutX;
    for (const CoinManager::Layout& layout : coins->getCoinLayouts())
        for (const Vec2& point : layout)
            layoutX.insert(1920 + point.x);
    int frames = 0;
    // The limit of 400 frames turns coins that do not come into a failed assertion instead of an
    // endless loop.
    while (visibleCoins().empty() && frames < 400) {
        stepFrames(1);
        ++frames;
    }
    ASSERT_FALSE(visibleCoins().empty());
    // Three seconds are 180 frames. The fixture stepped one before the count began, which leaves
    // 179, and one more is allowed for rounding of the summed frame times.
    EXPECT_GE(frames, 178) << "coins before 3 s";
    for (Coin* coin : visibleCoins())
        EXPECT_EQ(layoutX.count(coin->getPositionX()), 1u) << coin->getPositionX();
}

TEST_F(GamePlayTest, TheRiderStepsAfterTheScrollInTheSameFrame) {
    // A grenade spent by the impact test (in the scroll) leaves the layer in the rider's step
    // of the same frame.
    startRun(LEKKI);
    clearRoad();
    rider()->setPowerUpState(POWERUP_GRENADE);
    rider()->throwGrenade();
    ASSERT_EQ(rider()->getProjectiles().size(), 1u);
    // The reference keeps the grenade alive once the rider and the layer have let go of it, so its
    // position and parent can still be read.
    RefPtr<Projectile> grenade = rider()->getProjectiles().front();
    // Stops on the very frame of the explosion. The checks below must see that frame, because one
    // step more would hide a grenade that left a frame late.
    for (int i = 0; i < 90 && run_->getExplosions().empty(); ++i)
        stepFrames(1);
    ASSERT_EQ(run_->getExplosions().size(), 1u) << "a miss explodes once";
    EXPECT_FLOAT_EQ(grenade->getPositionY(), rider()->getPositionY()) << "where it landed";
    EXPECT_TRUE(rider()->getProjectiles().empty());
    EXPECT_EQ(grenade->getParent(), nullptr);
    // More frames, to show that the spent grenade does not go off again.
    stepFrames(5);
    EXPECT_EQ(run_->getExplosions().size(), 1u);
}

TEST_F(GamePlayTest, RoadTilesWrapEndToEnd) {
    startRun(MARINA);
    Sprite* a = run_->getRoadTileA();
    Sprite* b = run_->getRoadTileB();
    const float speed = run_->getScrollSpeed();
    // Tile A is one step from leaving the screen, then goes round behind B.
    while (a->getPositionX() - speed > -1920)
        stepFrames(1);
    // Where B will stand after the next step. With speed 20, A at -1900 and B at 20, bx is 0; the
    // step then takes A to 1900 and leaves B at 0. The wrapped tile thus overlaps the other by one
    // step instead of leaving a gap.
    const float bx = b->getPositionX() - speed;
    stepFrames(1);
    EXPECT_FLOAT_EQ(a->getPositionX(), bx + 1920 - speed);
    EXPECT_FLOAT_EQ(b->getPositionX(), bx);
    while (b->getPositionX() - speed > -1920)
        stepFrames(1);
    // The same with the roles swapped: B now goes round behind A.
    const float ax = a->getPositionX() - speed;
    stepFrames(1);
    EXPECT_FLOAT_EQ(b->getPositionX(), ax + 1920 - speed);
    EXPECT_FLOAT_EQ(a->getPositionX(), ax);
    // The leftmost tile has to begin at or before the left edge.
    EXPECT_LE(std::min(a->getPositionX(), b->getPositionX()), 0) << "the screen stays covered";
}

TEST_F(GamePlayTest, WallTilesScrollAndWrapInLere) {
    startRun(LERE);
    Node* a = run_->getWallTileA();
    Node* b = run_->getWallTileB();
    ASSERT_TRUE(a && b);
    EXPECT_FLOAT_EQ(b->getPositionY(), a->getPositionY() - 2);
    const float x = a->getPositionX();
    stepFrames(10);
    EXPECT_FLOAT_EQ(a->getPositionX(), x - 10 * run_->getScrollSpeed());
    // At speed 20 this is 4000 units, more than two screen widths, so the walls have to wrap for
    // one to remain right of the left edge.
    stepFrames(200);
    EXPECT_GT(std::max(a->getPositionX(), b->getPositionX()), 0) << "one wall always ahead";
}

// --- gestures ----------------------------------------------------------------------------------

struct SwipeCase {
    // Becomes the last part of the test's name.
    const char* what;
    GamePlayTest::SwipeDirection direction;
    int lane; // from lane 2 of five
};

class GamePlaySwipe : public GamePlayTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(GamePlaySwipe, MovesTheRiderOneLane) {
    startRun(LEKKI);
    clearRoad();
    swipe(GetParam().direction);
    // The lane's ground height is reached only when the change is finished, so the checks wait for
    // the driving state.
    settle();
    EXPECT_EQ(rider()->getCurrentLane(), GetParam().lane);
    EXPECT_FLOAT_EQ(rider()->getPositionY(), VantuMan::kGroundY[GetParam().lane]);
}

// A higher lane number lies further up the screen, so Up leads from 2 to 3 and Down to 1. Sideways
// swipes must leave the lane alone.
INSTANTIATE_TEST_SUITE_P(Swipes, GamePlaySwipe,
                         ::testing::Values(SwipeCase{"Up", GamePlayTest::SwipeDirection::UP, 3},
                                           SwipeCase{"Down", GamePlayTest::SwipeDirection::DOWN, 1},
                                           SwipeCase{"Left", GamePlayTest::SwipeDirection::LEFT, 2},
                                           SwipeCase{"Right", GamePlayTest::SwipeDirection::RIGHT,
                                                     2}),
                         [](const auto& param) { return std::string(param.param.what); });

TEST_F(GamePlayTest, ASwipeReordersTheRiderByItsHeight) {
    startRun(LEKKI);
    clearRoad();
    for (auto direction : {XTLayer::UP, XTLayer::DOWN}) {
        // Out of its depth first, so that the swipe's own re-ordering shows.
        run_->reorderChild(rider(), 5);
        // Calls the layer's handler directly and checks before any frame runs, so the new order
        // can only come from the swipe itself.
        run_->xtSwipeGesture(direction, 300, 1);
        EXPECT_EQ(rider()->getLocalZOrder(), static_cast<int>(1080 - rider()->getPositionY()));
        settle();
        stepFrames(1);
    }
}

TEST_F(GamePlayTest, ATapJumps) {
    startRun(MUSHIN);
    clearRoad();
    tap(Vec2(900, 600));
    EXPECT_EQ(rider()->getState(), VantuMan::STATE_JUMP_RISE);
    // A Mushin run starts in lane 1, so height above that lane's ground comes from the jump.
    EXPECT_GT(rider()->getPositionY(), VantuMan::kGroundY[1]);
}

TEST_F(GamePlayTest, TouchIsOffDuringALaneChangeAndOnAgainAfter) {
    startRun(LEKKI);
    clearRoad();
    swipe(Direction::UP);
    // The checks on touch mean something only while the change is really under way, hence the
    // assertion.
    ASSERT_EQ(rider()->getState(), VantuMan::STATE_MOVING_UP);
    EXPECT_FALSE(run_->isTouchEnabled());
    // A second swipe during the change is not heard.
    swipe(Direction::UP);
    settle();
    // settle() returns as soon as the rider is driving; one more frame gives the layer time to
    // turn touch on again.
    stepFrames(1);
    EXPECT_TRUE(run_->isTouchEnabled());
    // One lane up from 2. Had the second swipe been heard, the rider would be in 4.
    EXPECT_EQ(rider()->getCurrentLane(), 3);
}

TEST_F(GamePlayTest, KeysSwipeAndJumpThroughTheSameGate) {
    startRun(LEKKI);
    clearRoad();
    pressKey(KeyCode::UP_ARROW);
    EXPECT_FALSE(run_->isTouchEnabled());
    pressKey(KeyCode::UP_ARROW); // during the change: ignored
    settle();
    stepFrames(1);
    EXPECT_EQ(rider()->getCurrentLane(), 3);
    pressKey(KeyCode::DOWN_ARROW);
    settle();
    // Without this frame the gate might still be shut and the next key would be ignored.
    stepFrames(1);
    EXPECT_EQ(rider()->getCurrentLane(), 2);
    pressKey(KeyCode::SPACE);
    EXPECT_EQ(rider()->getState(), VantuMan::STATE_JUMP_RISE);
}

// --- lane changes during a jump's fall ------------------------------------------------------

struct FallSwipeCase {
    LEVEL district;
    // The lane the jump starts in; the key is pressed during the fall.
    int lane;
    KeyCode key;
};

// The parameter is a whole list of cases, played one after another in a single run. The district
// is read from the first case alone, so a list must not be empty or mix districts.
class GamePlayFallSwipe : public GamePlayTest,
                          public ::testing::WithParamInterface<std::vector<FallSwipeCase>> {
protected:
    // Moves one lane per press, waiting each time for the touch gate to open. Five presses are
    // enough to cross five lanes. A failed assertion here leaves only this helper, and the calling
    // test goes on.
    void pressUntilIn(int lane) {
        for (int i = 0; i < 5 && rider()->getCurrentLane() != lane; ++i) {
            pressKey(rider()->getCurrentLane() < lane ? KeyCode::UP_ARROW : KeyCode::DOWN_ARROW);
            settle();
            stepFrames(1);
        }
        ASSERT_EQ(rider()->getCurrentLane(), lane);
    }

    // Frames after the jump key's frames in which the rider is falling (state 3 below the top).
    std::vector<int> fallFrames() {
        std::vector<int> frames;
        // Worked out from the ground height, so the rider must be driving, not jumping, when this
        // is called.
        const float top = rider()->getPositionY() + VantuMan::kJumpHeight;
        pressKey(KeyCode::SPACE);
        for (int frame = 0; frame < 90 && rider()->getState() != VantuMan::STATE_DRIVING; ++frame) {
            // The same state covers both the hang at the top and the fall, so the height tells
            // them apart.
            if (rider()->getState() == VantuMan::STATE_JUMP_TOP && rider()->getPositionY() < top)
                frames.push_back(frame);
            stepFrames(1);
        }
        return frames;
    }
};

// A swipe at any frame of the fall ends on the ground of the lane the rider counts as in, that
// lane is one of the district's, and an obstacle in it hits.
TEST_P(GamePlayFallSwipe, EndsOnTheGroundOfItsLaneWhateverFrameOfTheFallItCameIn) {
    const LEVEL district = GetParam().front().district;
    startQuietRun(district);
    // The cases together last far longer than a normal segment check, so the scheduled bus stop
    // must not come up in between.
    run_->unschedule(GamePlay::kShowBustopKey);
    const int lanes = LevelManager::getInstance()->getNoOfLanes();
    pressUntilIn(0);
    // Measured once in lane 0 and reused for the other lanes, which relies on a jump taking the
    // same number of frames everywhere. The assertion on the state below catches a frame that no
    // longer fits.
    const std::vector<int> frames = fallFrames();
    // 0.13 s is nearly 8 frames. The check also keeps an empty list from letting the test pass
    // without trying a swipe.
    ASSERT_GE(frames.size(), 6u) << "the fall lasts 0.13 s";
    for (const FallSwipeCase& c : GetParam()) {
        const int target = c.lane + (c.key == KeyCode::UP_ARROW ? 1 : -1);
        // A swipe off the edge of the road keeps the lane. In Lekki's five lanes, 3 with Up gives
        // 4, but 4 with Up would give 5 and so stays 4; 0 with Down would give -1 and stays 0.
        const int expected = target >= 0 && target < lanes ? target : c.lane;
        for (int frame : frames) {
            SCOPED_TRACE(testing::Message() << "from lane " << c.lane << ", "
                                            << (c.key == KeyCode::UP_ARROW ? "up" : "down")
                                            << " at fall frame " << frame);
            pressUntilIn(c.lane);
            pressKey(KeyCode::SPACE);
            stepFrames(frame);
            ASSERT_EQ(rider()->getState(), VantuMan::STATE_JUMP_TOP);
            pressKey(c.key);
            settle();
            ASSERT_EQ(rider()->getState(), VantuMan::STATE_DRIVING);
            EXPECT_EQ(rider()->getCurrentLane(), expected);
            EXPECT_FLOAT_EQ(rider()->getPositionY(), VantuMan::kGroundY[expected]);
            EXPECT_FLOAT_EQ(rider()->getRotation(), 0);

            // The helmet takes the hit, so the run goes on to the next case.
            rider()->setPowerUpState(POWERUP_HELMET);
            // Uses the lane the rider reports, so a rider drawn in one lane but counted in another
            // would be found out.
            placeObstacle(OBSTACLE_BARREL, rider()->getCurrentLane(), 600);
            // Forty frames scroll 800 units, which takes a barrel from 600 well past the rider;
            // the loop ends early once the bar drops.
            for (int i = 0; i < 40 && rider()->getBar()->getPercentage() == 100; ++i)
                stepFrames(1);
            EXPECT_FLOAT_EQ(rider()->getBar()->getPercentage(), 75) << "the barrel hit";
            // The spent barrel and helmet go, so that the next frame's case starts with a clear
            // road and a full bar.
            clearRoad();
            rider()->setPowerUpState(POWERUP_NONE);
            stepSeconds(0.6); // the blink
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Districts, GamePlayFallSwipe,
    ::testing::Values(std::vector<FallSwipeCase>{{MARINA, 0, KeyCode::UP_ARROW},
                                                 {MARINA, 1, KeyCode::UP_ARROW},
                                                 {MARINA, 1, KeyCode::DOWN_ARROW},
                                                 {MARINA, 0, KeyCode::DOWN_ARROW}},
                      std::vector<FallSwipeCase>{{LEKKI, 1, KeyCode::UP_ARROW},
                                                 {LEKKI, 3, KeyCode::UP_ARROW},
                                                 {LEKKI, 4, KeyCode::UP_ARROW},
                                                 {LEKKI, 3, KeyCode::DOWN_ARROW},
                                                 {LEKKI, 1, KeyCode::DOWN_ARROW},
                                                 {LEKKI, 0, KeyCode::DOWN_ARROW}}),
    [](const auto& param) { return LevelManager::levelNames[param.param.front().district]; });

// --- collisions and falls ------------------------------------------------------------------------

TEST_F(GamePlayTest, AnObstacleInTheRidersLaneEndsTheRun) {
    startRun(MUSHIN);
    clearRoad();
    placeObstacle(OBSTACLE_BARREL, rider()->getCurrentLane(), 500);
    for (int i = 0; i < 40 && !run_->isRunEnding(); ++i)
        stepFrames(1);
    ASSERT_TRUE(run_->isRunEnding());
    // The run ends in two stages. Within two frames of the hit the scroll, the spawns and touch
    // are off, but the run is not over and the music plays on. Only after the wait of 2.1 s is the
    // failure result expected and the music silent.
    stepFrames(2);
    EXPECT_FALSE(run_->isScheduled(GamePlay::kScrollLandKey));
    EXPECT_FALSE(run_->isScheduled(GamePlay::kPlaceObstaclesKey));
    EXPECT_FALSE(run_->isScheduled(GamePlay::kShowBustopKey));
    EXPECT_FALSE(run_->isTouchEnabled());
    EXPECT_FALSE(run_->isRunOver());
    EXPECT_TRUE(musicPlaying()) << "the music plays until the failure overlay";

    stepSeconds(2.1);
    EXPECT_TRUE(shows(rider(), "collide/0008"));
    EXPECT_TRUE(run_->isRunOver());
    EXPECT_FALSE(musicPlaying());
    ASSERT_EQ(run_->getShownResults().size(), 1u);
    EXPECT_EQ(run_->getShownResults()[0].overlay, GamePlay::ResultOverlay::FAILURE);
}

TEST_F(GamePlayTest, AnObstacleInAnotherLaneIsPassed) {
    startRun(MUSHIN);
    clearRoad();
    placeObstacle(OBSTACLE_BARREL, rider()->getCurrentLane() + 1, 500);
    // Sixty frames scroll 1200 units, so the barrel goes from 500 to -700 and has certainly passed
    // the rider.
    stepFrames(60);
    EXPECT_FALSE(run_->isRunEnding());
}

TEST_F(GamePlayTest, AHelmetAbsorbsAHitForAQuarterOfItsBar) {
    startRun(MUSHIN);
    clearRoad();
    rider()->setPowerUpState(POWERUP_HELMET);
    placeObstacle(OBSTACLE_TIRE, rider()->getCurrentLane(), 500);
    // The tire travels 800 units, from 500 to -300, so the hit falls inside these frames.
    stepFrames(40);
    EXPECT_FALSE(run_->isRunEnding());
    EXPECT_FLOAT_EQ(rider()->getBar()->getPercentage(), 75);
    EXPECT_TRUE(run_->isScheduled(GamePlay::kScrollLandKey));
}

TEST_F(GamePlayTest, APotholeDropsTheRiderInWithNoHelmetToSaveIt) {
    startRun(MUSHIN);
    clearRoad();
    // Worn on purpose: the helmet that absorbs a tire must make no difference to a pothole.
    rider()->setPowerUpState(POWERUP_HELMET);
    placeObstacle(OBSTACLE_POTHOLE, rider()->getCurrentLane(), 500);
    const float x = rider()->getPositionX();
    const float y = rider()->getPositionY();
    for (int i = 0; i < 40 && !run_->isRunEnding(); ++i)
        stepFrames(1);
    ASSERT_TRUE(run_->isRunEnding());
    // Time for the drop to finish; the offsets below are measured from where the rider drove
    // before the hit.
    stepSeconds(0.5);
    EXPECT_FLOAT_EQ(rider()->getPositionX(), x + 190);
    EXPECT_FLOAT_EQ(rider()->getPositionY(), y - 20);
    // The usual order is 1080 minus the height, which cannot exceed 1080 for a rider on the
    // screen, so a larger value shows the order was raised for the fall.
    EXPECT_GT(rider()->getLocalZOrder(), 1080) << "in front of everything on the road";
    EXPECT_FALSE(run_->isScheduled(GamePlay::kScrollLandKey));
    stepSeconds(2);
    EXPECT_TRUE(run_->isRunOver());
}

TEST_F(GamePlayTest, ASecondHitWhileTheRunEndsIsIgnored) {
    startRun(LEKKI);
    clearRoad();
    placeObstacle(OBSTACLE_BARREL, rider()->getCurrentLane(), 400);
    // Just 20 units behind the barrel, one frame of scroll, so it reaches the rider right as the
    // first hit is being handled.
    placeObstacle(OBSTACLE_POTHOLE, rider()->getCurrentLane(), 420);
    stepSeconds(3);
    EXPECT_TRUE(run_->isRunOver());
    // A second hit that counted would have added a second result.
    EXPECT_EQ(run_->getShownResults().size(), 1u);
}

// --- debug drawing ------------------------------------------------------------------------------

namespace {

// Counts each frame's untextured quads (the debug outlines) by colour.
class OutlineCounter : public NullRenderer {
public:
    void beginFrame(const Color4B& clear) override {
        NullRenderer::beginFrame(clear);
        // Starting afresh each frame means the map describes only the last frame drawn, not a
        // running total.
        counts->clear();
    }
    void drawQuads(const Quad* quads, size_t count) override {
        NullRenderer::drawQuads(quads, count);
        for (size_t i = 0; i < count; ++i) {
            if (quads[i].texture)
                continue;
            const Color4B& c = quads[i].corners[0].color;
            // Packs the first corner's colour as 0xRRGGBB and leaves out alpha: red 255, green
            // 160, blue 0 becomes 0xFFA000, the form the test looks up.
            ++(*counts)[(c.r << 16) | (c.g << 8) | c.b];
        }
    }
    // Belongs to the test, which reads it after the renderer has been handed over. It has to be
    // set before the first frame, since beginFrame clears it without a check.
    std::map<int, int>* counts = nullptr;
};

} // namespace

TEST_F(GamePlayTest, DebugDrawingOutlinesTheRiderAndEveryObstacleOnTheRoad) {
    std::map<int, int> counts;
    auto renderer = std::make_unique<OutlineCounter>();
    renderer->counts = &counts;
    // Resets the director, so it has to come before the debug switch and the run.
    useRenderer(std::move(renderer));
    director()->setDebugDraw(true);
    startQuietRun(LEKKI);
    // Lanes 0 and 4 are clear of the rider in lane 2, so neither obstacle ends the run before the
    // outlines are counted.
    placeObstacle(OBSTACLE_BARREL, 0, 1200);
    placeObstacle(OBSTACLE_TIRE, 4, 1500);
    stepFrames(1);
    const int riderBody = 0xFF0000, obstacleGround = 0xFFA000, obstacleAir = 0xFFFF00;
    EXPECT_EQ(counts[riderBody], 4) << "four edges";
    // Two obstacles with four edges each; every obstacle has one outline for the ground and
    // another for the air.
    EXPECT_EQ(counts[obstacleGround], 2 * 4);
    EXPECT_EQ(counts[obstacleAir], 2 * 4);

    // A frozen run still shows where everything stood.
    placeObstacle(OBSTACLE_BARREL, rider()->getCurrentLane(), 500);
    stepSeconds(1);
    ASSERT_TRUE(run_->isRunEnding());
    stepFrames(1);
    EXPECT_EQ(counts[riderBody], 4);
    // Only a lower bound, because the first two obstacles have scrolled on by an amount that
    // depends on when the hit came.
    EXPECT_GE(counts[obstacleGround], 4);
}

// --- the back key and leaving ----------------------------------------------------------------

TEST_F(GamePlayTest, LeavingTheRunResetsTheScoreAndTheHudList) {
    startRun(MARINA);
    run_->setScore();
    // The score must be above zero first, or finding 0 afterwards would prove nothing.
    EXPECT_EQ(ScorePoint, 10);
    GamePlay* layer = run_;
    // Replacing the scene would otherwise free the layer before its lists could be read; the
    // release at the end pairs with this.
    layer->retain();
    director()->replaceScene(Scene::create());
    stepFrames(2);
    EXPECT_EQ(ScorePoint, 0);
    EXPECT_TRUE(layer->getHudButtons().empty());
    EXPECT_TRUE(layer->getPlacedPowerUps().empty());
    layer->release();
}

TEST_F(GamePlayTest, TheBackKeyLeavesTheRun) {
    // An empty scene lies underneath so that leaving the run has somewhere to return to. startRun
    // would run or replace a scene, not push one, so the steps are written out here, and run_
    // stays null throughout this test.
    director()->runWithScene(Scene::create());
    stepFrames(1);
    // The level is chosen before the pins are set up and the scene is created, the same order
    // startRun keeps.
    LevelManager::getInstance()->setLevel(MARINA);
    BustopManager::getInstance()->initBustops();
    director()->pushScene(GamePlay::createScene());
    stepFrames(2);
    ASSERT_EQ(director()->getSceneStackSize(), 2u);
    pressKey(KeyCode::BACK);
    stepFrames(1);
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
}
