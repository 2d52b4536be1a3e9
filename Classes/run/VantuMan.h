// The rider on the motorbike taxi: sits at x 260 in one of the district's lanes while the road
// scrolls past, changes lane on swipes, jumps on taps (and changes lane at the top of a jump),
// wears the look of its power-up, carries the helmet's power bar, crashes, falls into ditches,
// throws grenades and gives the obstacles its collision rectangles. The run layer steps it.
#pragma once

#include "run/PowerUps.h"

#include "engine/actions/ActionInterval.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"

#include <string>
#include <vector>

enum CONTROL_INPUT { CONTROL_INPUT_UP = 0, CONTROL_INPUT_DOWN = 1 };

class RunLayer;
class Projectile;

class VantuMan : public engine::Sprite {
public:
    // Design points: each lane's ground line, bottom lane first, and how high a jump rises.
    static constexpr float kGroundY[5] = {40, 160, 280, 400, 520};
    static constexpr float kJumpHeight = 350;
    static constexpr int kHomeX = 260;
    // Action tags: the animation track, and a lane change (ground or in flight).
    static constexpr int kAnimationTag = 10000;
    static constexpr int kLaneChangeTag = 30000;
    // The grenades' node tag.
    static constexpr int kGrenadeTag = 3;

    // Seconds of the movements (the autopilot's rider model replays them with the same values).
    // A jump: rise, hang at the top, fall; its tilt back and forth around them.
    static constexpr float kJumpRiseTime = 0.2625f;
    static constexpr float kJumpHangTime = 0.65625f;
    static constexpr float kJumpFallTime = 0.13125f;
    static constexpr float kJumpTilt = -15; // degrees, during the rise
    static constexpr float kJumpTiltHold = 0.721875f;
    static constexpr float kJumpUntiltTime = 0.065625f;
    // A lane change on the ground (the animation, not the move, ends it).
    static constexpr float kLaneMoveTime = 0.15f;
    static constexpr float kLaneReorderDelay = 0.005f;
    // A lane change at the top of a jump: across, then the fall starts after the wait.
    static constexpr float kFlightMoveTime = 0.15f;
    static constexpr float kFlightFallDelay = 0.328125f;
    static constexpr float kFlightFallTime = 0.13125f;
    static constexpr float kFlightUntiltDelay = 0.02f;
    static constexpr float kFlightUntiltTime = 0.002f;

    // Movement states.
    enum State {
        STATE_MOVING_UP = 0,
        STATE_MOVING_DOWN = 1,
        STATE_DRIVING = 2,
        STATE_JUMP_TOP = 3,
        STATE_JUMP_RISE = 4,
        STATE_FLIGHT_UP = 5,
        STATE_FLIGHT_DOWN = 6
    };

    // Loads the rider's five sheets and makes an autoreleased rider driving in lane (0 = bottom),
    // with its engine sound looping.
    static VantuMan* createVantuMan(int lane);

    ~VantuMan() override;
    // Stops every action and the engine sound.
    void onExit() override;
    void onEnter() override;
    // Drops the power-up once its visible bar is empty, steps the grenades and removes the spent
    // ones from the lists and the run layer. Called by the run layer each frame.
    void update(float dt) override;
    bool init() override;

    virtual int getCurrentLane() const { return currentLane_; }
    virtual engine::ProgressBar* getBar() const { return bar_.get(); }
    // Retains the bar; does not add it as a child.
    virtual void setBar(engine::ProgressBar* bar) { bar_ = bar; }

    // One lane up or down (CONTROL_INPUT), on the ground while driving or in flight at the top of
    // a jump; anything else only shows the rider. layer re-orders the rider during a ground
    // change and may be null.
    void handleSwipe(int input, RunLayer* layer);
    // Starts a 1.05 s jump when driving straight; otherwise nothing.
    void jump();
    // The crash or ditch-fall animation, once; the rider then stays on its last frame.
    void crash();
    void fallOff();

    int getState() const { return state_; }
    POWERUP getPowerUpState() const { return powerUpState_; }
    // Switches the look, and shows a full power bar for helmet, gun and super speed.
    void setPowerUpState(POWERUP state);
    // At the top of a jump (state 3) only.
    bool isJumping() const { return state_ == STATE_JUMP_TOP; }
    float getAmmoLifeTime() const { return ammoLifeTime_; }
    void setAmmoLifeTime(float value) { ammoLifeTime_ = value; }

    // Parent space, computed on each call from the bounding box and the unscaled content size.
    engine::Rect getCollisionArea() const;
    engine::Rect getHeadCollisionArea() const;
    // The same rectangles for a bounding box and content size of the caller's (a predicted
    // rider).
    static engine::Rect collisionAreaFor(const engine::Rect& box, const engine::Size& size);
    static engine::Rect headCollisionAreaFor(const engine::Rect& box, const engine::Size& size);
    // Seconds a ground lane change lasts: its animation in the current look.
    float getLaneChangeTime(bool up) const;

    // Runs a recovery action (a blink) and then restores the drive animation; a lane change in
    // progress carries on to its lane.
    void forceReset(engine::ActionInterval* action);
    // The throw animation, then the grenade leaves and the rider drives on.
    void PlaythrowAnimation();
    // A visible grenade joins the current run layer and flies to (1000, rider y) in 0.8 s.
    void throwGrenade();
    // The drive animation (the movement state is left alone).
    void reset();
    // reset() and shows the rider.
    void switchSprite2();

    // Grenades in flight; each entry holds one reference.
    std::vector<Projectile*>& getProjectiles() { return projectiles_; }
    // Grenades to remove at the next update. Entries hold no reference of their own: append
    // grenades of getProjectiles() (repeats are fine), the rider releases what it retained.
    std::vector<Projectile*>& getSpentProjectiles() { return spentProjectiles_; }

protected:
    VantuMan() = default;

private:
    // The seven animations in the look of the current power-up.
    void buildAnimations();
    // State 2 in lane, with the drive animation.
    void driveStraight(int lane);
    void startGroundLaneChange(bool up, float groundY, RunLayer* layer);
    void startFlightLaneChange(bool up, float topY);
    // The lanes the district uses, within the lane table.
    static int laneCount();
    // Plays the engine sound and sets the effects volume the stored sound setting allows.
    void startEngineSound();
    void stopEngineSound();
    void releaseProjectiles();

    int homeX_ = kHomeX;
    int currentLane_ = 0;
    int targetLane_ = 0;
    int state_ = STATE_DRIVING;
    POWERUP powerUpState_ = POWERUP_NONE;
    float ammoLifeTime_ = 0;
    engine::RefPtr<engine::ProgressBar> bar_;

    engine::RefPtr<engine::ActionInterval> driveAnimation_;
    engine::RefPtr<engine::ActionInterval> upAnimation_;
    engine::RefPtr<engine::ActionInterval> downAnimation_;
    engine::RefPtr<engine::ActionInterval> jumpAnimation_;
    engine::RefPtr<engine::ActionInterval> crashAnimation_;
    engine::RefPtr<engine::ActionInterval> fallAnimation_;
    engine::RefPtr<engine::ActionInterval> throwAnimation_;

    // The moves' actions, made once and run again, so that a jump or a lane change allocates
    // nothing; one still running when its move comes again is made anew. Index: 0 down, 1 up.
    struct Moves {
        engine::RefPtr<engine::MoveTo> groundMove[2];
        engine::RefPtr<engine::Spawn> groundChange[2];
        engine::RefPtr<engine::MoveTo> flightMove;
        engine::RefPtr<engine::Sequence> flightAcross;
        engine::RefPtr<engine::Sequence> flightFall;
        engine::RefPtr<engine::Sequence> flightUntilt;
        engine::RefPtr<engine::Sequence> jumpMove;
        engine::RefPtr<engine::Sequence> jumpTilt;
    } moves_;
    // The lane the lane change going on ends in, and the layer a ground change reorders in.
    int moveLane_ = 0;
    RunLayer* moveLayer_ = nullptr;

    std::vector<Projectile*> projectiles_;
    std::vector<Projectile*> spentProjectiles_;
    // Not owned: cleared when that grenade is removed.
    Projectile* lastProjectile_ = nullptr;

    // The looping engine sound's effect id, 0 when it is not playing.
    unsigned vantuSoundFx_ = 0;
    bool soundStoppedOnExit_ = false;
};
