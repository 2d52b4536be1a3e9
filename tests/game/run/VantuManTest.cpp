/*
 * Puts a rider on a small run layer in a headless game, starts one of its moves, steps the game
 * frame by frame and checks what the rider then shows, plays and holds. Frames stand for time at
 * 60 a second, so many of the counts passed to stepFrames sit just before or just after the moment
 * a move should end. Many cases come from parameter tables, with the look, lane or district set
 * before the move starts. State number, lane, height, draw order, displayed frame and running
 * effects are read back separately, because a move changes them at different moments.
 */
#include "VantuManTest.h"

#include "run/Projectile.h"

#include "engine/actions/Blink.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/ProgressBar.h"
#include "engine/storage/StoredSettings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Ground height by lane, lane 0 lowest and 120 apart: 40 + 120 * lane. Districts with fewer lanes
// are held to the same heights, so lane 1 lies at 160 in MARINA as well as in LEKKI.
const float kGround[5] = {40, 160, 280, 400, 520};

// Height at the top of a jump: 40 + 350 = 390 for lane 0, which is already above lane 2's ground
// at 280, so height alone doesn't tell the lane of a rider in the air. The lane must be 0 to 4, as
// the index isn't checked.
float top(int lane) {
    return kGround[lane] + 350;
}

// The frame names of an animation, numbered as the game's sheets number them: "000%01d" below
// ten, "00%01d" from ten on.
std::vector<std::string> frameNames(const std::string& prefix, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        // The longest prefix used here, ditchfallwithhelmet, takes 19 characters and the number
        // part 5, so the name fits easily; snprintf would cut a longer one short. Frame 3 of drive
        // becomes drive/0003 and frame 11 of ditchfall becomes ditchfall/0011.
        char name[96];
        std::snprintf(name, sizeof name, i < 10 ? "%s/000%01d" : "%s/00%01d", prefix.c_str(), i);
        names.push_back(name);
    }
    return names;
}

// Tells whether the rider displays the named frame at this moment. A name the cache doesn't know
// gives false, the same answer as for a frame that isn't showing, so expectFrames checks
// separately that the names exist.
bool shows(const VantuMan* rider, const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return frame && rider->isFrameDisplayed(frame);
}

} // namespace

// --- creation -------------------------------------------------------------------------------

class VantuManCreation : public RiderTest, public ::testing::WithParamInterface<int> {};

// Nothing is stepped after the rider is added, so these are the values that creation and entering
// the layer leave behind.
TEST_P(VantuManCreation, DrivesStraightAtHomeOnTheLaneLineWithItsPowerBarHidden) {
    const int lane = GetParam();
    VantuMan* rider = addRider(lane);

    EXPECT_FLOAT_EQ(rider->getPositionX(), 260);
    EXPECT_FLOAT_EQ(rider->getPositionY(), kGround[lane]);
    EXPECT_EQ(rider->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(rider->getCurrentLane(), lane);
    // State 2 is driving straight. The tests below read 0 and 1 as a lane change up or down, 4 as
    // rising, 3 as the rest of a jump from its top to the landing, and 5 and 6 as a move up or
    // down a lane in the air.
    EXPECT_EQ(rider->getState(), 2);
    EXPECT_EQ(rider->getPowerUpState(), POWERUP_NONE);
    EXPECT_FLOAT_EQ(rider->getAmmoLifeTime(), 0);
    EXPECT_TRUE(shows(rider, "drive/0000"));

    ProgressBar* bar = rider->getBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getParent(), rider);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->getPosition(), Vec2(100, 300));
    EXPECT_EQ(bar->getAnchorPoint(), Vec2(0.5f, 1));
    EXPECT_EQ(bar->getMidpoint(), Vec2(0, 0));
    EXPECT_EQ(bar->getBarChangeRate(), Vec2(1, 0));
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
    ASSERT_NE(bar->getSprite(), nullptr);
    EXPECT_GT(bar->getContentSize().width, 0) << "lifefull.png did not load";

    // Starts out false, so a true at the end can only come from the effect found in the snapshot.
    bool loop = false;
    EXPECT_TRUE(effectPlaying("vantu_sound.aac", &loop));
    EXPECT_TRUE(loop);
}

INSTANTIATE_TEST_SUITE_P(EveryLane, VantuManCreation, ::testing::Values(0, 1, 2, 3, 4));

// A stored sound setting and the effects volume a new rider must leave: 0.3 when sound is on or
// was never set, 0 when it is off.
struct SoundCase {
    const char* what;
    int stored; // -1: never stored
    float effectsVolume;
};

class VantuManSound : public RiderTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(VantuManSound, SetsTheEffectsVolumeTheStoredSoundSettingAllows) {
    // A value of -1 skips the write, which tests the default instead of a stored false. The write
    // comes before addRider because the volume is checked straight after creation.
    if (GetParam().stored >= 0)
        StoredSettings::getInstance()->setBool("sound", GetParam().stored == 1);
    addRider(2);
    EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getEffectsVolume(), GetParam().effectsVolume);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, VantuManSound,
    ::testing::Values(SoundCase{"first launch", -1, 0.3f}, SoundCase{"sound on", 1, 0.3f},
                      SoundCase{"sound off", 0, 0.0f}),
    [](const auto& param) {
        // The outer param is gtest's info object, the inner one the SoundCase. The names are spelt
        // out here because gtest wants them unique and without spaces, which the texts in what are
        // not.
        return std::string(param.param.stored < 0 ? "Unset" : param.param.stored ? "On" : "Off");
    });

TEST_F(RiderTest, TheEngineSoundPlaysOnlyWhileTheRiderIsOnStage) {
    VantuMan* rider = addRider(1);
    ASSERT_TRUE(effectPlaying("vantu_sound.aac"));
    // Holds the rider while it has no parent; otherwise removeChild could free it before it is
    // added again. effectPlaying also counts paused effects, so the false that follows means the
    // sound was stopped, not just paused.
    RefPtr<VantuMan> kept = rider;
    layer_->removeChild(rider);
    EXPECT_FALSE(effectPlaying("vantu_sound.aac"));

    // Back on stage (a scene popped back over the run), the engine runs again.
    layer_->addChild(rider);
    EXPECT_TRUE(effectPlaying("vantu_sound.aac"));
}

// --- the animation table ----------------------------------------------------------------------

struct LookCase {
    POWERUP look;
    const char* drive;
    const char* up;
    const char* down;
    const char* jump;
    const char* crash;
    const char* fall;
    const char* thrown; // "" when the look has nothing to throw
};

// One row per look, with the frame name prefix of each animation. The prefixes must match the
// sprite sheets letter for letter, since frameNames turns them into cache lookups. The grenade
// look differs from the plain one only in its throw, the super speed look only in its jump. Keep
// the row order: VantuManNoThrow picks rows by index.
const LookCase kLooks[] = {
    {POWERUP_NONE, "drive", "up", "down", "jump", "collide", "ditchfall", ""},
    {POWERUP_HELMET, "drivewithhelmet", "upwithhelmet", "downwithhelemt", "jumpwithhelmet",
     "collidewithhelmet", "ditchfallwithhelmet", ""},
    {POWERUP_GUN, "drivewithgun", "upwithgun", "downwithgun", "jumpwithgun", "collidewithgun",
     "ditchfallwithgun", ""},
    {POWERUP_GRENADE, "drive", "up", "down", "jump", "collide", "ditchfall", "throw"},
    {POWERUP_SUPER_SPEED, "drive", "up", "down", "jumpwithspeed", "collide", "ditchfall", ""},
};

// expectFrames plays one animation on a rider of its own, and record samples the displayed frame
// after each step. A frame counts only if it is showing at the end of some step, so one that came
// and went within a step would be missed.
class VantuManAnimations : public RiderTest, public ::testing::WithParamInterface<LookCase> {
protected:
    // The frames of names the rider shows over the frames, each once per showing, in order.
    std::vector<std::string> record(VantuMan* rider, const std::vector<std::string>& names,
                                    int frames) {
        std::vector<std::string> shown;
        for (int i = 0; i < frames; ++i) {
            stepFrames(1);
            for (const std::string& name : names) {
                // A name is skipped only while it is the last one stored, so a loop is written
                // down again on its next round: drive/0003 is followed by drive/0000. If none of
                // the names shows, the list stays empty, which VantuManNoThrow relies on.
                if (shows(rider, name) && (shown.empty() || shown.back() != name)) {
                    shown.push_back(name);
                    break;
                }
            }
        }
        return shown;
    }

    // Starts the animation on a fresh rider in the look and checks every frame shows, in order.
    void expectFrames(const std::string& prefix, int count, int frames,
                      const std::function<void(VantuMan*)>& start) {
        SCOPED_TRACE(prefix);
        std::vector<std::string> expected = frameNames(prefix, count);
        VantuMan* rider = addRider(2);
        // Reports a missing frame by name before playback; otherwise it would only appear as a gap
        // in the recorded list.
        for (const std::string& name : expected)
            EXPECT_TRUE(SpriteFrameCache::getInstance()->hasSpriteFrame(name))
                << name << " is in none of the rider's sheets";
        // The look has to be set before start runs, since it decides which frames the move plays.
        rider->setPowerUpState(GetParam().look);
        start(rider);
        std::vector<std::string> shown = record(rider, expected, frames);
        // Cuts off what a loop adds after its first round. A list that is too short stays as it
        // is, so a frame that never showed still fails the comparison.
        if (shown.size() > expected.size())
            shown.resize(expected.size());
        EXPECT_EQ(shown, expected);
        layer_->removeChild(rider);
    }
};

// The windows outlast one pass of the animation: a lane change takes 0.196 s and gets 14 frames,
// about 0.233 s, and the throw takes 0.36 s and gets 24 frames, or 0.4 s. The drive case starts
// nothing, because a rider whose look has just been set is already driving.
TEST_P(VantuManAnimations, ShowEveryFrameOfTheLookInOrder) {
    const LookCase& look = GetParam();
    expectFrames(look.drive, 4, 12, [](VantuMan*) {});
    expectFrames(look.up, 7, 14, [this](VantuMan* r) { r->handleSwipe(CONTROL_INPUT_UP, layer_); });
    expectFrames(look.down, 7, 14,
                 [this](VantuMan* r) { r->handleSwipe(CONTROL_INPUT_DOWN, layer_); });
    expectFrames(look.jump, 9, 24, [](VantuMan* r) { r->jump(); });
    expectFrames(look.crash, 9, 48, [](VantuMan* r) { r->crash(); });
    expectFrames(look.fall, 12, 40, [](VantuMan* r) { r->fallOff(); });
    if (*look.thrown)
        expectFrames(look.thrown, 9, 24, [](VantuMan* r) { r->PlaythrowAnimation(); });
}

INSTANTIATE_TEST_SUITE_P(EveryLook, VantuManAnimations, ::testing::ValuesIn(kLooks),
                         [](const auto& param) {
                             // Three looks share the prefix drive, so the look's number is added
                             // to keep the test names unique, as gtest demands.
                             return std::string(param.param.drive) + "_" +
                                    std::to_string(param.param.look);
                         });

// Reuses record and the LookCase parameter. The tests declared for VantuManAnimations don't run
// again here, as gtest ties a TEST_P to the suite name it was written with.
class VantuManNoThrow : public VantuManAnimations {};

TEST_P(VantuManNoThrow, ThrowsAtOnceWithoutFramesOutsideTheGrenadeLook) {
    VantuMan* rider = addRider(2);
    rider->setPowerUpState(GetParam().look);
    rider->PlaythrowAnimation();
    stepFrames(1);
    EXPECT_EQ(rider->getProjectiles().size(), 1u) << "nothing to play: the grenade leaves at once";
    // In 24 steps the grenade look shows its whole throw, so an empty list also rules out a throw
    // animation that starts late.
    EXPECT_TRUE(record(rider, frameNames("throw", 9), 24).empty());
}

// Row 3, the grenade look, is left out: there the grenade waits for the animation to end, which
// ThrowAnimationLaunchesTheGrenadeWhenItEnds checks.
INSTANTIATE_TEST_SUITE_P(OtherLooks, VantuManNoThrow,
                         ::testing::Values(kLooks[0], kLooks[1], kLooks[2], kLooks[4]),
                         [](const auto& param) { return std::to_string(param.param.look); });

// --- the power-up look -------------------------------------------------------------------------

struct PowerUpLookCase {
    POWERUP state;
    const char* firstFrame;
    bool barShown;
};

class VantuManPowerUpLook : public RiderTest,
                            public ::testing::WithParamInterface<PowerUpLookCase> {};

TEST_P(VantuManPowerUpLook, ShowsTheLooksFirstFrameAndAFullBarWhereItHasOne) {
    VantuMan* rider = addRider(2);
    // Starts from the helmet look with its bar at 40, so a full bar afterwards has to come from
    // setting the new look. In the helmet row this shows that taking the same look again refills
    // the bar.
    rider->setPowerUpState(POWERUP_HELMET);
    rider->getBar()->setPercentage(40);

    rider->setPowerUpState(GetParam().state);
    EXPECT_EQ(rider->getPowerUpState(), GetParam().state);
    // Read before any frame is stepped: the new look must be displayed at once, not on the next
    // animation step.
    EXPECT_TRUE(shows(rider, GetParam().firstFrame));
    EXPECT_EQ(rider->getBar()->isVisible(), GetParam().barShown);
    if (GetParam().barShown) {
        EXPECT_FLOAT_EQ(rider->getBar()->getPercentage(), 100);
    }
    EXPECT_EQ(effectPlaying("bike_flight.aac"), GetParam().state == POWERUP_SUPER_SPEED);

    // The drive animation of the new look runs on.
    stepSeconds(0.1);
    EXPECT_NE(rider->getActionByTag(VantuMan::kAnimationTag), nullptr);
    EXPECT_EQ(rider->getState(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    EveryState, VantuManPowerUpLook,
    ::testing::Values(PowerUpLookCase{POWERUP_NONE, "drive/0000", false},
                      PowerUpLookCase{POWERUP_HELMET, "drivewithhelmet/0000", true},
                      PowerUpLookCase{POWERUP_GUN, "drivewithgun/0000", true},
                      PowerUpLookCase{POWERUP_GRENADE, "drive/0000", false},
                      PowerUpLookCase{POWERUP_SUPER_SPEED, "drive/0000", true}));

struct EmptyBarCase {
    POWERUP state;
    float percentage;
    POWERUP after;
};

class VantuManEmptyBar : public RiderTest, public ::testing::WithParamInterface<EmptyBarCase> {};

TEST_P(VantuManEmptyBar, UpdateDropsThePowerUpOnlyWhenItsVisibleBarIsEmpty) {
    VantuMan* rider = addRider(1);
    rider->setPowerUpState(GetParam().state);
    rider->getBar()->setPercentage(GetParam().percentage);
    // One direct call without stepping, so no animation or timer plays a part. A helmet at 0 falls
    // back to the plain look, while one at 25 stays.
    rider->update(1.0f / 60);
    EXPECT_EQ(rider->getPowerUpState(), GetParam().after);
    if (GetParam().after == POWERUP_NONE) {
        EXPECT_FALSE(rider->getBar()->isVisible());
        EXPECT_TRUE(shows(rider, "drive/0000"));
    }
}

INSTANTIATE_TEST_SUITE_P(Bars, VantuManEmptyBar,
                         ::testing::Values(EmptyBarCase{POWERUP_HELMET, 0, POWERUP_NONE},
                                           EmptyBarCase{POWERUP_GUN, 0, POWERUP_NONE},
                                           EmptyBarCase{POWERUP_HELMET, 25, POWERUP_HELMET},
                                           // Hidden in the grenade look: nothing to run out.
                                           EmptyBarCase{POWERUP_GRENADE, 0, POWERUP_GRENADE}));

// --- lane changes on the ground -------------------------------------------------------------

struct LaneChangeCase {
    int from;
    int input;
    int to;
};

class VantuManLaneChange : public RiderTest,
                           public ::testing::WithParamInterface<LaneChangeCase> {};

// The move across takes 9 frames (0.15 s) but its animation 0.196 s, so the rider is at its new
// height before it counts as driving again. The last group of checks runs at frame 12, or 0.2 s.
TEST_P(VantuManLaneChange, MovesOneLaneIn0_15SecondsAndReordersByItsHeight) {
    const LaneChangeCase& c = GetParam();
    VantuMan* rider = addRider(c.from);
    rider->handleSwipe(c.input, layer_);
    EXPECT_EQ(rider->getState(), c.input == CONTROL_INPUT_UP ? 0 : 1);
    EXPECT_TRUE(effectPlaying("swoosh.aac"));

    stepFrames(1);
    // Kept for the last check too. Going up from lane 0, this height lies between 40 and 160, so
    // the draw order lies between 920 and 1040. The same number is expected at the end, although
    // the rider then stands at 160, where 1080 - y would give 920.
    const float y = rider->getPositionY();
    EXPECT_GT(std::abs(y - kGround[c.from]), 0);
    EXPECT_LT(std::abs(y - kGround[c.from]), 120);
    EXPECT_EQ(rider->getLocalZOrder(), static_cast<int>(1080 - y));

    stepFrames(7); // 8/60 s
    EXPECT_NE(rider->getPositionY(), kGround[c.to]);
    stepFrames(1); // 0.15 s
    EXPECT_FLOAT_EQ(rider->getPositionY(), kGround[c.to]);
    EXPECT_NE(rider->getState(), 2) << "the lane animation still plays";

    stepFrames(3); // the 0.196 s animation is over
    EXPECT_EQ(rider->getState(), 2);
    EXPECT_EQ(rider->getCurrentLane(), c.to);
    EXPECT_FLOAT_EQ(rider->getPositionY(), kGround[c.to]);
    EXPECT_EQ(rider->getLocalZOrder(), static_cast<int>(1080 - y)) << "only the layer re-orders";
}

INSTANTIATE_TEST_SUITE_P(FiveLanes, VantuManLaneChange,
                         ::testing::Values(LaneChangeCase{0, CONTROL_INPUT_UP, 1},
                                           LaneChangeCase{2, CONTROL_INPUT_UP, 3},
                                           LaneChangeCase{3, CONTROL_INPUT_UP, 4},
                                           LaneChangeCase{4, CONTROL_INPUT_DOWN, 3},
                                           LaneChangeCase{2, CONTROL_INPUT_DOWN, 1},
                                           LaneChangeCase{1, CONTROL_INPUT_DOWN, 0}));

struct EdgeCase {
    LEVEL district;
    int lane;
    int input;
};

class VantuManEdge : public RiderTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(VantuManEdge, SwipePastTheOutermostLaneOnlyShowsTheRider) {
    // The district decides which lane is the top one: 4 in LEKKI, 2 in MUSHIN, 1 in MARINA. An
    // upward swipe from lane 1 therefore moves the rider in LEKKI but not in MARINA.
    useDistrict(GetParam().district);
    VantuMan* rider = addRider(GetParam().lane);
    // Hidden first, since becoming visible is the one change such a swipe may make.
    rider->setVisible(false);
    rider->handleSwipe(GetParam().input, layer_);
    EXPECT_TRUE(rider->isVisible());
    EXPECT_EQ(rider->getState(), 2);
    EXPECT_FALSE(effectPlaying("swoosh.aac"));
    // Longer than a whole lane change, so a move that had started anyway would show in the lane
    // and height.
    stepSeconds(0.3);
    EXPECT_EQ(rider->getCurrentLane(), GetParam().lane);
    EXPECT_FLOAT_EQ(rider->getPositionY(), kGround[GetParam().lane]);
    EXPECT_NE(rider->getActionByTag(VantuMan::kAnimationTag), nullptr) << "still driving";
}

INSTANTIATE_TEST_SUITE_P(Edges, VantuManEdge,
                         ::testing::Values(EdgeCase{LEKKI, 4, CONTROL_INPUT_UP},
                                           EdgeCase{LEKKI, 0, CONTROL_INPUT_DOWN},
                                           EdgeCase{MARINA, 1, CONTROL_INPUT_UP},
                                           EdgeCase{MARINA, 0, CONTROL_INPUT_DOWN},
                                           EdgeCase{MUSHIN, 2, CONTROL_INPUT_UP},
                                           // Neither up nor down.
                                           EdgeCase{LEKKI, 2, 2}));

// --- jumps ------------------------------------------------------------------------------------

TEST_F(RiderTest, JumpRisesHangsAndLandsOnItsLaneAfter1_05Seconds) {
    VantuMan* rider = addRider(1);
    rider->jump();
    stepFrames(15); // 0.25 s of the 0.2625 s rise
    EXPECT_EQ(rider->getState(), 4);
    EXPECT_FALSE(rider->isJumping());
    // Frame 16, about 0.267 s, is the first past the rise. isJumping turns true only here, not
    // when jump is called.
    stepFrames(1);
    EXPECT_EQ(rider->getState(), 3);
    EXPECT_TRUE(rider->isJumping());
    EXPECT_FLOAT_EQ(rider->getPositionY(), top(1));
    EXPECT_NEAR(rider->getRotation(), -15, 1e-3);

    // Must have no effect: a restarted rise would put off the landing, which is due at frame 63
    // (1.05 s) counted from the first jump. The checks below look at frames 62 and 64.
    rider->jump();  // a tap in the air
    stepFrames(46); // 62/60 s
    EXPECT_EQ(rider->getState(), 3);
    EXPECT_FALSE(effectPlaying("bike_land.aac"));
    stepFrames(2);
    EXPECT_EQ(rider->getState(), 2);
    EXPECT_EQ(rider->getCurrentLane(), 1);
    EXPECT_FLOAT_EQ(rider->getPositionY(), kGround[1]);
    EXPECT_NEAR(rider->getRotation(), 0, 1e-3);
    EXPECT_TRUE(effectPlaying("bike_land.aac"));

    // Landed, it can jump again.
    rider->jump();
    stepFrames(1);
    EXPECT_EQ(rider->getState(), 4);
}

TEST_F(RiderTest, JumpOnlyStartsFromDrivingStraight) {
    VantuMan* rider = addRider(1);
    rider->handleSwipe(CONTROL_INPUT_UP, layer_);
    stepFrames(2);
    rider->jump();
    // A jump would keep the rider in the air for 1.05 s, so driving on lane 2 after 0.3 s shows
    // that the call was ignored.
    stepSeconds(0.3);
    EXPECT_EQ(rider->getState(), 2);
    EXPECT_FLOAT_EQ(rider->getPositionY(), kGround[2]);
}

struct FlightCase {
    LEVEL district;
    int from;
    int input;
    int to;
};

class VantuManFlight : public RiderTest, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(VantuManFlight, SwipeAtTheTopOfAJumpLandsOneLaneOver) {
    const FlightCase& c = GetParam();
    useDistrict(c.district);
    VantuMan* rider = addRider(c.from);
    rider->jump();
    // 20 frames are 0.33 s, past the rise and well before the jump's own landing at 1.05 s.
    stepFrames(20);
    ASSERT_EQ(rider->getState(), 3);

    // In the air a swipe leads to states 5 and 6 instead of 0 and 1, and the rider moves from top
    // to top: from 630 over lane 2 to 750 over lane 3.
    rider->handleSwipe(c.input, layer_);
    EXPECT_EQ(rider->getState(), c.input == CONTROL_INPUT_UP ? 5 : 6);
    stepFrames(9); // the 0.15 s move across
    EXPECT_FLOAT_EQ(rider->getPositionY(), top(c.to));
    EXPECT_EQ(rider->getCurrentLane(), c.to);
    EXPECT_NEAR(rider->getRotation(), 0, 1e-3) << "the jump's tilt is undone in the air";

    stepSeconds(0.4);
    EXPECT_EQ(rider->getState(), 2);
    EXPECT_EQ(rider->getCurrentLane(), c.to);
    EXPECT_FLOAT_EQ(rider->getPositionY(), kGround[c.to]);
    // After this landing the draw order is 1000 whatever the lane, unlike the order taken from the
    // height in a lane change on the ground.
    EXPECT_EQ(rider->getLocalZOrder(), 1000);
    EXPECT_NE(rider->getActionByTag(VantuMan::kAnimationTag), nullptr) << "drives on";

    // Nothing of the interrupted jump lands it a second time.
    stepSeconds(1);
    // The interrupted jump was due to land about 0.72 s after the swipe. The checks above run at
    // 0.55 s and this one at 1.55 s, so a landing left over from it would show here as a wrong
    // height.
    EXPECT_FLOAT_EQ(rider->getPositionY(), kGround[c.to]);
}

// The tops of the lower lanes also lie in a higher lane's ground range (390 in lane 2's with 4
// or 5 lanes, 510 in lane 3's with 5): the ground step of the same scan must not stop the move
// the flight step just started.
INSTANTIATE_TEST_SUITE_P(Lanes, VantuManFlight,
                         ::testing::Values(FlightCase{LEKKI, 2, CONTROL_INPUT_UP, 3},
                                           FlightCase{LEKKI, 3, CONTROL_INPUT_DOWN, 2},
                                           FlightCase{MARINA, 0, CONTROL_INPUT_UP, 1},
                                           FlightCase{MARINA, 1, CONTROL_INPUT_DOWN, 0},
                                           FlightCase{LERE, 0, CONTROL_INPUT_UP, 1},
                                           FlightCase{LEKKI, 0, CONTROL_INPUT_UP, 1},
                                           FlightCase{LEKKI, 1, CONTROL_INPUT_UP, 2},
                                           FlightCase{LEKKI, 1, CONTROL_INPUT_DOWN, 0}));

TEST_F(RiderTest, SwipeWhileRisingLeavesTheJumpToLand) {
    VantuMan* rider = addRider(0);
    rider->jump();
    stepFrames(8); // y ~218: inside lane 1's ground range
    ASSERT_EQ(rider->getState(), 4);
    ASSERT_GE(rider->getPositionY(), kGround[1]);
    ASSERT_LT(rider->getPositionY(), kGround[2]);
    // Both swipes arrive in state 4, when the height alone would fit lane 1. Neither may start a
    // move or cancel the jump, which has to land on lane 0, where it began.
    rider->handleSwipe(CONTROL_INPUT_UP, layer_);
    rider->handleSwipe(CONTROL_INPUT_DOWN, layer_);
    stepSeconds(1.1);
    EXPECT_EQ(rider->getState(), 2);
    EXPECT_EQ(rider->getCurrentLane(), 0);
    EXPECT_FLOAT_EQ(rider->getPositionY(), kGround[0]);
}

// --- crash, fall, recovery -----------------------------------------------------------------------

struct EndCase {
    const char* what;
    POWERUP look;
    bool crash; // else the ditch fall
    const char* lastFrame;
};

class VantuManEnd : public RiderTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(VantuManEnd, StopsOnTheAnimationsLastFrame) {
    VantuMan* rider = addRider(2);
    rider->setPowerUpState(GetParam().look);
    if (GetParam().crash)
        rider->crash();
    else
        rider->fallOff();
    EXPECT_EQ(effectPlaying("smash.aac"), GetParam().crash);
    stepSeconds(2);
    EXPECT_TRUE(shows(rider, GetParam().lastFrame));
    // No action may be left, or something could still replace the last frame. That frame's number
    // is one less than the count: 0008 of 9 for a crash, 0011 of 12 for a fall.
    EXPECT_EQ(rider->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(rider->getState(), 2) << "crash and fall leave the movement state";
}

INSTANTIATE_TEST_SUITE_P(
    Ends, VantuManEnd,
    ::testing::Values(EndCase{"Crash", POWERUP_NONE, true, "collide/0008"},
                      EndCase{"CrashWithHelmet", POWERUP_HELMET, true, "collidewithhelmet/0008"},
                      EndCase{"Fall", POWERUP_NONE, false, "ditchfall/0011"},
                      EndCase{"FallWithGun", POWERUP_GUN, false, "ditchfallwithgun/0011"}),
    [](const auto& param) { return std::string(param.param.what); });

TEST_F(RiderTest, ForceResetBlinksAndDrivesOn) {
    VantuMan* rider = addRider(2);
    rider->forceReset(Blink::create(0.5f, 2));
    bool hidden = false;
    // The blink hides and shows the rider in turn, so visibility is sampled after each of the 30
    // steps that make up its 0.5 s; a look at the end alone would miss it.
    for (int i = 0; i < 30; ++i) {
        stepFrames(1);
        hidden = hidden || !rider->isVisible();
    }
    stepFrames(2);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(rider->isVisible());
    EXPECT_NE(rider->getActionByTag(VantuMan::kAnimationTag), nullptr);
    EXPECT_EQ(rider->getState(), 2);
}

TEST_F(RiderTest, ForceResetDuringALaneChangeStillReachesTheLane) {
    VantuMan* rider = addRider(2);
    rider->handleSwipe(CONTROL_INPUT_UP, layer_);
    stepFrames(3);
    // Comes 0.05 s into the 0.15 s move, with the rider between two lanes. It must not be left
    // there: state, lane and height have to settle on lane 3 at 400.
    rider->forceReset(Blink::create(0.5f, 2));
    stepSeconds(0.6);
    EXPECT_EQ(rider->getState(), 2);
    EXPECT_EQ(rider->getCurrentLane(), 3);
    EXPECT_FLOAT_EQ(rider->getPositionY(), kGround[3]);
    EXPECT_TRUE(rider->isVisible());
}

// --- collision rectangles -----------------------------------------------------------------------

struct AreaCase {
    float scale;
    Rect body;
    Rect head;
};

class VantuManAreas : public RiderTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(VantuManAreas, FollowTheBoundingBoxAndTheUnscaledSize) {
    VantuMan* rider = addRider(0);
    rider->stopAllActions();
    // A 200 x 100 rider at (260, 40), anchored bottom-middle: box (160, 40, 200, 100) unscaled.
    rider->setContentSize(Size(200, 100));
    rider->setScale(GetParam().scale);
    // At scale 2 the box doubles but both rectangles keep their size: the body is 0.85 * 200 = 170
    // wide either way. Its x follows the box's left edge, 160 * 1.35 = 216 and 60 * 1.35 = 81. The
    // head's x is 260 + 200 / 8 = 285 in both rows, as scaling leaves the middle of the box in
    // place.
    const Rect body = rider->getCollisionArea();
    const Rect head = rider->getHeadCollisionArea();
    EXPECT_FLOAT_EQ(body.origin.x, GetParam().body.origin.x);
    EXPECT_FLOAT_EQ(body.origin.y, GetParam().body.origin.y);
    EXPECT_FLOAT_EQ(body.size.width, GetParam().body.size.width);
    EXPECT_FLOAT_EQ(body.size.height, GetParam().body.size.height);
    EXPECT_FLOAT_EQ(head.origin.x, GetParam().head.origin.x);
    EXPECT_FLOAT_EQ(head.origin.y, GetParam().head.origin.y);
    EXPECT_FLOAT_EQ(head.size.width, GetParam().head.size.width);
    EXPECT_FLOAT_EQ(head.size.height, GetParam().head.size.height);
}

// Body: x = minX + 0.35 minX, y = minY, 0.85 W x 0.35 H. Head: (midX + W/8, midY), W/4 x H/2.
INSTANTIATE_TEST_SUITE_P(
    Boxes, VantuManAreas,
    ::testing::Values(AreaCase{1, Rect(216, 40, 170, 35), Rect(285, 90, 50, 50)},
                      // box (60, 40, 400, 200)
                      AreaCase{2, Rect(81, 40, 170, 35), Rect(285, 140, 50, 50)}));

// --- grenades ---------------------------------------------------------------------------------

TEST_F(RiderTest, ThrownGrenadeFliesFromTheLayerToX1000AtTheRidersHeight) {
    VantuMan* rider = addRider(2);
    const Size size = rider->getContentSize();
    const size_t children = layer_->getChildrenCount();
    rider->throwGrenade();

    ASSERT_EQ(rider->getProjectiles().size(), 1u);
    Projectile* grenade = rider->getProjectiles().front();
    EXPECT_EQ(grenade->getParent(), layer_);
    EXPECT_EQ(layer_->getChildrenCount(), children + 1);
    EXPECT_EQ(grenade->getLocalZOrder(), 100);
    EXPECT_EQ(grenade->getTag(), 3);
    EXPECT_TRUE(grenade->isVisible());
    EXPECT_EQ(grenade->getKind(), 1);
    EXPECT_EQ(grenade->getPosition(), Vec2(size.width, size.height));

    float highest = 0;
    // 47 frames are 0.783 s, so the grenade must still be short of x 1000. The peak is gathered on
    // the way, because the final height, lane 2's ground at 280, says nothing about the hop.
    for (int i = 0; i < 47; ++i) {
        stepFrames(1);
        highest = std::max(highest, grenade->getPositionY());
        EXPECT_LT(grenade->getPositionX(), 1000);
    }
    stepFrames(1); // 0.8 s
    EXPECT_FLOAT_EQ(grenade->getPositionX(), 1000);
    EXPECT_FLOAT_EQ(grenade->getPositionY(), 280);
    EXPECT_GT(highest, std::max(size.height, 280.0f) + 200) << "a hop 230 high";
}

TEST_F(RiderTest, ThrowAnimationLaunchesTheGrenadeWhenItEnds) {
    VantuMan* rider = addRider(1);
    rider->setPowerUpState(POWERUP_GRENADE);
    rider->PlaythrowAnimation();
    stepFrames(20); // 0.33 of the 0.36 s
    EXPECT_TRUE(rider->getProjectiles().empty());
    stepFrames(4);
    ASSERT_EQ(rider->getProjectiles().size(), 1u);
    // Gives the drive animation time to show. Which of its four frames is up depends on the
    // timing, so one match is enough.
    stepFrames(4);
    bool driving = false;
    for (const std::string& name : frameNames("drive", 4))
        driving = driving || shows(rider, name);
    EXPECT_TRUE(driving) << "drives on after the throw";
}

TEST_F(RiderTest, SpentGrenadesLeaveTheListsAndTheLayerOnTheNextUpdate) {
    VantuMan* rider = addRider(2);
    rider->throwGrenade();
    rider->throwGrenade();
    // These references keep both grenades alive past the update, so that parent, actions and count
    // can still be read.
    RefPtr<Projectile> spent = rider->getProjectiles()[0];
    RefPtr<Projectile> flying = rider->getProjectiles()[1];
    // The impact test may spend one grenade against several obstacles in one frame.
    rider->getSpentProjectiles().push_back(spent.get());
    // The second entry names a grenade that the first has already taken off the list, and update
    // must still release it just once.
    rider->getSpentProjectiles().push_back(spent.get());
    // Stepping frames doesn't run the rider's update here; the clean-up waits for the explicit
    // call.
    stepFrames(3);
    EXPECT_EQ(spent->getParent(), layer_) << "nothing happens before the update";

    rider->update(1.0f / 60);
    EXPECT_TRUE(rider->getSpentProjectiles().empty());
    ASSERT_EQ(rider->getProjectiles().size(), 1u);
    EXPECT_EQ(rider->getProjectiles().front(), flying.get());
    EXPECT_EQ(spent->getParent(), nullptr);
    EXPECT_EQ(spent->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(spent->getReferenceCount(), 1u) << "only this test holds it now";
    EXPECT_EQ(flying->getParent(), layer_);
}

TEST_F(RiderTest, ARiderGoingAwayLetsGoOfItsGrenades) {
    VantuMan* rider = addRider(2);
    rider->throwGrenade();
    RefPtr<Projectile> grenade = rider->getProjectiles().front();
    stepSeconds(1); // landed: no action holds it any more
    // Counted after the 0.8 s flight, so that an ending action can't explain the drop. The one
    // reference that goes is the rider's.
    const unsigned held = grenade->getReferenceCount();
    layer_->removeChild(rider);
    stepFrames(1);
    EXPECT_EQ(grenade->getParent(), layer_) << "the layer still shows it";
    EXPECT_EQ(grenade->getReferenceCount(), held - 1);
}
