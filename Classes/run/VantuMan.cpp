/*
 * Runs the rider as a state machine whose transitions are steps inside its actions. Swipes and
 * jumps start from STATE_DRIVING, a swipe at STATE_JUMP_TOP starts a lane change in flight, and
 * driveStraight ends these moves by setting the lane and the driving state again. Frame animations
 * carry a tag of their own, so one can replace another while a move goes on. A new power-up state
 * rebuilds those animations. Thrown grenades stay in projectiles_ until the run layer lists them
 * as spent and update lets them go.
 */
#include "run/VantuMan.h"

#include "app/Util.h"
#include "levels/LevelManager.h"
#include "run/Projectile.h"
#include "run/RunLayer.h"

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/storage/StoredSettings.h"

#include <algorithm>
#include <cstdio>

using namespace engine;

namespace {

constexpr int kLaneTableSize = 5;
// The in-flight change re-orders the rider above everything on the road until it next changes
// lane on the ground.
constexpr int kFlightZ = 1000;

const char* const kSheets[] = {"ditchfall.plist", "withoutpowerups.plist", "withhelmetsonly.plist",
                               "withgunonly.plist", "combinedpowerups.plist"};

// The height of a jump's top above a lane; lane must be a valid index of kGroundY.
float topY(int lane) {
    return VantuMan::kGroundY[lane] + VantuMan::kJumpHeight;
}

// The first count frames of an animation, named prefix + the frame number in four digits
// ("drive/0003", "ditchfall/0011").
Animation* frames(const std::string& prefix, int count, float delay) {
    std::vector<SpriteFrame*> list;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (int i = 0; i < count; ++i) {
        char name[96];
        std::snprintf(name, sizeof name, "%s/%04d", prefix.c_str(), i);
        // A missing frame is logged by the cache and left out.
        if (SpriteFrame* frame = cache->getSpriteFrameByName(name))
            list.push_back(frame);
    }
    return Animation::createWithSpriteFrames(list, delay);
}

ActionInterval* tagged(ActionInterval* action, int tag) {
    action->setTag(tag);
    return action;
}

// Lower on the screen means nearer: with a height of 640, y 100 gives depth 540 and y 200 gives
// 440.
int depthFor(float y) {
    return static_cast<int>(Util::screenSize().height - y);
}

} // namespace

VantuMan* VantuMan::createVantuMan(int lane) {
    // The sheets must be loaded before init, which already looks up frames by name.
    for (const char* sheet : kSheets)
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);

    auto* rider = new VantuMan();
    // Clamped before init, which uses it as an index into kGroundY: lane 7 becomes 4 and lane -1
    // becomes 0.
    rider->currentLane_ = std::clamp(lane, 0, kLaneTableSize - 1);
    if (lane != rider->currentLane_)
        Log::write(LogLevel::ERROR, "main", "VantuMan: lane %d is not a lane, using %d", lane,
                   rider->currentLane_);
    if (!rider->init()) {
        delete rider;
        return nullptr;
    }
    return autoreleased(rider);
}

VantuMan::~VantuMan() {
    stopEngineSound();
    releaseProjectiles();
}

bool VantuMan::init() {
    if (!Sprite::init())
        return false;
    homeX_ = kHomeX;
    powerUpState_ = POWERUP_NONE;
    setPositionX(static_cast<float>(homeX_));

    auto* bar = ProgressBar::create(Sprite::create("lifefull.png"));
    bar->setType(ProgressBar::Type::BAR);
    bar->setMidpoint(Vec2(0, 0));
    // Only the width follows the percentage, not the height.
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(100);
    bar->setPosition(100, 300);
    bar->setAnchorPoint(Vec2(0.5f, 1));
    bar->setVisible(false);
    addChild(bar);
    bar_ = bar;

    setPositionY(kGroundY[currentLane_]);
    targetLane_ = currentLane_;
    // The first frame gives the rider its size before the drive animation's first step.
    setSpriteFrame("drive/0000");
    // Has to come before driveStraight, which runs the drive animation made here.
    buildAnimations();
    // With the anchor at the bottom centre, the rider's y is its lower edge, so a kGroundY value
    // can be used as its position directly.
    setAnchorPoint(Vec2(0.5f, 0));

    driveStraight(currentLane_);
    startEngineSound();
    return true;
}

// Makes the animations for the present power-up state from frame-name prefixes: a gun gives
// "drivewithgun" and "jumpwithgun", while super speed changes only the jump. An animation already
// running isn't swapped; callers follow with reset or driveStraight.
void VantuMan::buildAnimations() {
    std::string look;
    std::string down = "down";
    if (powerUpState_ == POWERUP_HELMET) {
        look = "withhelmet";
        // Names are looked up exactly as written, and this one isn't "down" + look, hence the
        // separate variable.
        down = "downwithhelemt";
    } else if (powerUpState_ == POWERUP_GUN) {
        look = "withgun";
        down = "downwithgun";
    }
    std::string jump = powerUpState_ == POWERUP_SUPER_SPEED ? "jumpwithspeed" : "jump" + look;

    driveAnimation_ = tagged(
        RepeatForever::create(Animate::create(frames("drive" + look, 4, 0.04f))), kAnimationTag);
    upAnimation_ = tagged(Animate::create(frames("up" + look, 7, 0.028f)), kAnimationTag);
    downAnimation_ = tagged(Animate::create(frames(down, 7, 0.028f)), kAnimationTag);
    jumpAnimation_ = tagged(Animate::create(frames(jump, 9, 0.04f)), kAnimationTag);
    crashAnimation_ = tagged(Animate::create(frames("collide" + look, 9, 0.08f)), kAnimationTag);
    fallAnimation_ = tagged(Animate::create(frames("ditchfall" + look, 12, 0.05f)), kAnimationTag);
    // Only a rider holding a grenade has anything to throw.
    Animation* thrown = powerUpState_ == POWERUP_GRENADE
                            ? frames("throw", 9, 0.04f)
                            : Animation::createWithSpriteFrames(std::vector<SpriteFrame*>{}, 0.04f);
    throwAnimation_ = tagged(Animate::create(thrown), kAnimationTag);
    // The ground changes hold the up and down animations: made again with the new look.
    moves_.groundChange[0] = nullptr;
    // The jump and flight moves hold none of these animations, so they can be kept.
    moves_.groundChange[1] = nullptr;
}

// The common end of a jump and of both kinds of lane change: it commits the lane and accepts input
// again. Only the frame animation is stopped, so a tilt still being straightened runs on.
void VantuMan::driveStraight(int lane) {
    state_ = STATE_DRIVING;
    currentLane_ = lane;
    stopAllActionsByTag(kAnimationTag);
    runAction(driveAnimation_.get());
}

void VantuMan::onEnter() {
    Sprite::onEnter();
    // Set only when onExit cut the sound off, so the first entry doesn't start a second loop
    // beside the one from init.
    if (soundStoppedOnExit_) {
        soundStoppedOnExit_ = false;
        startEngineSound();
    }
}

void VantuMan::onExit() {
    Sprite::onExit();
    stopAllActions();
    if (vantuSoundFx_ != 0) {
        stopEngineSound();
        soundStoppedOnExit_ = true;
    }
}

// With the sound turned off the loop still starts, at volume 0, so there is an id to stop later. A
// setting that was never stored counts as on.
void VantuMan::startEngineSound() {
    AudioEngine* audio = AudioEngine::getInstance();
    vantuSoundFx_ = audio->playEffect("vantu_sound.aac", true, 1, 0, 1);
    // A player who turned the sound off keeps it off.
    bool soundOn = StoredSettings::getInstance()->getBool("sound", true);
    audio->setEffectsVolume(soundOn ? 0.3f : 0.0f);
}

void VantuMan::stopEngineSound() {
    if (vantuSoundFx_ != 0) {
        AudioEngine::getInstance()->stopEffect(vantuSoundFx_);
        // Clearing the id makes a second call do nothing, as when the destructor follows onExit.
        vantuSoundFx_ = 0;
    }
}

int VantuMan::laneCount() {
    LevelManager* levels = LevelManager::getInstance();
    // Outside a run (previews, tools) the whole lane table is open.
    if (!levels->hasSelectedLevel())
        return kLaneTableSize;
    // Keeps lane indexes within kGroundY whatever the level reports.
    return std::clamp(levels->getNoOfLanes(), 1, kLaneTableSize);
}

void VantuMan::handleSwipe(int input, RunLayer* layer) {
    setVisible(true);
    if (input != CONTROL_INPUT_UP && input != CONTROL_INPUT_DOWN)
        return;
    const bool up = input == CONTROL_INPUT_UP;
    const int lanes = laneCount();
    // State 3 lasts through the hang and the fall: the lane the rider is in picks the next one,
    // not its height, which during the fall lies in the top range of a lower lane (a range
    // picked there would land the rider on one lane's line while it counts as in another).
    // At the hang the two agree.
    if (state_ == STATE_JUMP_TOP) {
        // On the outermost lanes the swipe is ignored and the jump simply goes on: with 4 lanes, a
        // swipe up from lane 3 gives target 4.
        const int target = currentLane_ + (up ? 1 : -1);
        if (target >= 0 && target < lanes)
            startFlightLaneChange(up, topY(target));
        return;
    }
    if (state_ != STATE_DRIVING)
        return;
    const int y = static_cast<int>(getPositionY());
    // Every index is examined with the y read above; a move started at one index changes the
    // state, which keeps the later indices from starting another.
    if (up) {
        for (int i = 0; i + 1 < lanes; ++i) {
            if (kGroundY[i] <= y && y < kGroundY[i + 1] && state_ == STATE_DRIVING) {
                stopAllActions();
                startGroundLaneChange(true, kGroundY[i + 1], layer);
            }
        }
    } else {
        for (int k = lanes - 2; k >= 0; --k) {
            if (kGroundY[k] < y && y <= kGroundY[k + 1] && state_ == STATE_DRIVING) {
                stopAllActions();
                startGroundLaneChange(false, kGroundY[k], layer);
            }
        }
    }
}

namespace {

// The action kept, or a new one from make while the kept one still runs (its move came again
// before it ended): a finished or stopped action has no target.
template <class A, class Make> A* reusable(RefPtr<A>& kept, Make make) {
    if (!kept || kept->getTarget())
        kept = make();
    return kept.get();
}

} // namespace

// Starts the move between two ground lines. The finished action is kept and run again, so its
// callbacks read moveLane_ and moveLayer_ when they fire instead of capturing this call's values;
// both must be set before it runs.
void VantuMan::startGroundLaneChange(bool up, float groundY, RunLayer* layer) {
    state_ = up ? STATE_MOVING_UP : STATE_MOVING_DOWN;
    AudioEngine::getInstance()->playEffect("swoosh.aac");
    stopAllActionsByTag(kAnimationTag);
    targetLane_ = currentLane_ + (up ? 1 : -1);
    moveLane_ = targetLane_;
    moveLayer_ = layer;
    const size_t way = up ? 1 : 0;
    Spawn* change = reusable(moves_.groundChange[way], [this, up, way] {
        moves_.groundMove[way] = MoveTo::create(kLaneMoveTime, Vec2());
        ActionInterval* animation = up ? upAnimation_.get() : downAnimation_.get();
        auto* spawn = Spawn::create({
            moves_.groundMove[way].get(),
            Sequence::create({animation, CallFunc::create([this] { driveStraight(moveLane_); })}),
            Sequence::create({DelayTime::create(kLaneReorderDelay), CallFunc::create([this] {
                                  // By now the rider may have left the layer, so its parent is
                                  // checked before the reorder.
                                  if (moveLayer_ && getParent() == moveLayer_)
                                      moveLayer_->reorderChild(this, depthFor(getPositionY()));
                              })}),
        });
        // forceReset looks for this tag to leave a lane change running.
        spawn->setTag(kLaneChangeTag);
        return spawn;
    });
    // The move is created with an empty target; this gives it the real one before each run,
    // whether it is new or reused.
    moves_.groundMove[way]->initWithDuration(kLaneMoveTime, Vec2(getPositionX(), groundY));
    runAction(change);
}

// Carries a jumping rider to the top height over the next lane and then drops it. The jump's own
// fall is stopped here, so this move must bring its own. The flight states accept no further swipe
// until driveStraight lands the rider.
void VantuMan::startFlightLaneChange(bool up, float top) {
    state_ = up ? STATE_FLIGHT_UP : STATE_FLIGHT_DOWN;
    stopAllActions();
    targetLane_ = currentLane_ + (up ? 1 : -1);
    moveLane_ = targetLane_;
    Sequence* across = reusable(moves_.flightAcross, [this] {
        moves_.flightMove = MoveTo::create(kFlightMoveTime, Vec2());
        auto* sequence = Sequence::create({moves_.flightMove.get(), CallFunc::create([this] {
                                               if (Node* parent = getParent())
                                                   parent->reorderChild(this, kFlightZ);
                                               // The lane counts as changed once the crossing ends,
                                               // while the rider is still in the air.
                                               currentLane_ = moveLane_;
                                           })});
        sequence->setTag(kLaneChangeTag);
        return sequence;
    });
    moves_.flightMove->initWithDuration(kFlightMoveTime, Vec2(getPositionX(), top));
    runAction(across);
    runAction(reusable(moves_.flightFall, [this] {
        // The drop takes off the kJumpHeight that topY added, which ends on the target lane's
        // ground line.
        return Sequence::create({DelayTime::create(kFlightFallDelay),
                                 MoveBy::create(kFlightFallTime, Vec2(0, -kJumpHeight)),
                                 CallFunc::create([this] { driveStraight(moveLane_); })});
    }));
    // Straightens the jump's tilt; to upright rather than by the tilt, since a swipe late in the
    // fall stops the jump's own straightening half-way.
    runAction(reusable(moves_.flightUntilt, [] {
        return Sequence::create(
            {DelayTime::create(kFlightUntiltDelay), RotateTo::create(kFlightUntiltTime, 0)});
    }));
}

// Runs three actions side by side: the move, which also steps the state, the frames and the tilt.
// They are separate so that a new animation can replace the frames without cutting the jump short.
void VantuMan::jump() {
    if (state_ != STATE_DRIVING)
        return;
    stopAllActionsByTag(kAnimationTag);
    runAction(reusable(moves_.jumpMove, [this] {
        return Sequence::create({
            CallFunc::create([this] { state_ = STATE_JUMP_RISE; }),
            MoveBy::create(kJumpRiseTime, Vec2(0, kJumpHeight)),
            CallFunc::create([this] { state_ = STATE_JUMP_TOP; }),
            DelayTime::create(kJumpHangTime),
            MoveBy::create(kJumpFallTime, Vec2(0, -kJumpHeight)),
            CallFunc::create([this] {
                driveStraight(currentLane_);
                AudioEngine::getInstance()->playEffect("bike_land.aac");
            }),
        });
    }));
    runAction(jumpAnimation_.get());
    runAction(reusable(moves_.jumpTilt, [] {
        // The two turns are equal and opposite, so a full jump leaves the rotation as it was.
        return Sequence::create({RotateBy::create(kJumpRiseTime, kJumpTilt),
                                 DelayTime::create(kJumpTiltHold),
                                 RotateBy::create(kJumpUntiltTime, -kJumpTilt)});
    }));
}

void VantuMan::crash() {
    AudioEngine::getInstance()->playEffect("smash.aac");
    stopAllActions();
    runAction(tagged(
        Sequence::create({crashAnimation_.get(), CallFunc::create([this] { stopAllActions(); })}),
        kAnimationTag));
}

void VantuMan::fallOff() {
    stopAllActions();
    runAction(tagged(
        Sequence::create({fallAnimation_.get(), CallFunc::create([this] { stopAllActions(); })}),
        kAnimationTag));
}

// Switches look, bar and animations together. The order matters: buildAnimations reads the new
// state, and reset then starts the drive loop it made.
void VantuMan::setPowerUpState(POWERUP state) {
    powerUpState_ = state;
    const char* firstFrame = "drive/0000";
    bool showBar = true;
    switch (state) {
    case POWERUP_HELMET:
        firstFrame = "drivewithhelmet/0000";
        break;
    case POWERUP_GUN:
        firstFrame = "drivewithgun/0000";
        break;
    case POWERUP_SUPER_SPEED:
        AudioEngine::getInstance()->playEffect("bike_flight.aac");
        break;
    // Covers the grenade as well as no power-up: both ride with the plain look and without a bar.
    default:
        showBar = false;
        break;
    }
    if (bar_) {
        bar_->setVisible(showBar);
        if (showBar)
            bar_->setPercentage(100);
    }
    if (showBar)
        stopAllActionsByTag(kAnimationTag);
    setSpriteFrame(firstFrame);
    buildAnimations();
    reset();
}

void VantuMan::update(float dt) {
    // Only a visible bar can run out. The change to POWERUP_NONE hides it, so this fires once per
    // power-up, and a grenade, which shows no bar, isn't ended here.
    if (bar_ && bar_->isVisible() && bar_->getPercentage() <= 0)
        setPowerUpState(POWERUP_NONE);

    for (Projectile* projectile : projectiles_) {
        projectile->update(dt);
        lastProjectile_ = projectile;
    }

    while (!spentProjectiles_.empty()) {
        // Held here while the lists let go of it, so the layer's removal sees a live grenade.
        RefPtr<Projectile> spent = spentProjectiles_.front();
        // Erases all copies, so a grenade listed twice is handled once and the loop ends.
        std::erase(spentProjectiles_, spent.get());
        // After std::remove the tail's contents are unspecified, so the loop counts its entries
        // but releases through spent. For A, B, A with A spent, B moves to the front and two
        // entries are left over: two releases, one for each retain made at the throw.
        auto held = std::remove(projectiles_.begin(), projectiles_.end(), spent.get());
        for (auto it = held; it != projectiles_.end(); ++it)
            spent->release();
        projectiles_.erase(held, projectiles_.end());
        if (lastProjectile_ == spent.get())
            lastProjectile_ = nullptr;
        RunLayer::removeGrenadeFromScene(spent.get());
    }

    // --debug-draw: the body in red and the head in blue, as the obstacles test them.
    Director* director = Director::getInstance();
    if (director->isDebugDraw() && getParent()) {
        const AffineTransform toWorld = getParent()->getNodeToWorldTransform();
        director->addDebugRect(toWorld.apply(getCollisionArea()), Color4B{255, 0, 0, 255});
        director->addDebugRect(toWorld.apply(getHeadCollisionArea()), Color4B{0, 0, 255, 255});
    }
}

Rect VantuMan::getCollisionArea() const {
    return collisionAreaFor(getBoundingBox(), getContentSize());
}

Rect VantuMan::getHeadCollisionArea() const {
    return headCollisionAreaFor(getBoundingBox(), getContentSize());
}

Rect VantuMan::collisionAreaFor(const Rect& box, const Size& size) {
    const double left = static_cast<double>(box.getMinX());
    return Rect(static_cast<float>(left + 0.35 * left), box.getMinY(), 0.85f * size.width,
                0.35f * size.height);
}

// The front part of the upper half: for a box centred on x 100 and a size of 80 by 60, it starts
// at x 110 and is 20 wide and 30 high.
Rect VantuMan::headCollisionAreaFor(const Rect& box, const Size& size) {
    return Rect(box.getMidX() + 0.125f * size.width, box.getMidY(), 0.25f * size.width,
                0.5f * size.height);
}

// With all frames present, 7 frames of 0.028 s make 0.196 s.
float VantuMan::getLaneChangeTime(bool up) const {
    const ActionInterval* animation = up ? upAnimation_.get() : downAnimation_.get();
    return animation ? animation->getDuration() : 0;
}

// Plays the given recovery action and then returns to the drive loop, visible again.
void VantuMan::forceReset(ActionInterval* action) {
    FiniteTimeAction* recovery = action;
    Action* laneChange = getActionByTag(kLaneChangeTag);
    if (!(laneChange && !laneChange->isDone()))
        stopAllActionsByTag(kAnimationTag);
    // A lane change keeps running: stopping it would strand the rider between lanes with touch
    // off.
    runAction(Sequence::create({recovery, CallFunc::create([this] { switchSprite2(); })}));
}

// The grenade leaves after the throw frames, 9 of 0.04 s or 0.36 s in all. Outside the grenade
// state the animation is empty, so checkThrowState tests the state first.
void VantuMan::PlaythrowAnimation() {
    stopAllActionsByTag(kAnimationTag);
    runAction(tagged(
        Sequence::create({throwAnimation_.get(), CallFunc::create([this] { throwGrenade(); }),
                          CallFunc::create([this] {
                              buildAnimations();
                              // Must stay last: it stops actions with the tag that this sequence
                              // itself carries.
                              reset();
                          })}),
        kAnimationTag));
}

void VantuMan::throwGrenade() {
    Projectile* grenade = Projectile::createProjectile(Vec2::kZero, Projectile::kKindGrenade);
    if (!grenade)
        return;
    const Size& size = getContentSize();
    grenade->setPosition(size.width, size.height);
    RunLayer::addGrenadeToScene(grenade);
    grenade->setTag(kGrenadeTag);
    grenade->setVisible(true);
    // This retain belongs to projectiles_; update or releaseProjectiles gives it back.
    grenade->retain();
    projectiles_.push_back(grenade);
    lastProjectile_ = grenade;
    // The arc ends at the rider's present height, which blowupObstacle compares against to tell a
    // landing.
    grenade->runAction(JumpTo::create(0.8f, Vec2(1000, getPositionY()), 230, 1));
}

// Restarts the drive loop only; unlike driveStraight it leaves state and lane alone, so it can be
// called in the middle of a move.
void VantuMan::reset() {
    stopAllActionsByTag(kAnimationTag);
    runAction(driveAnimation_.get());
}

void VantuMan::switchSprite2() {
    reset();
    setVisible(true);
}

void VantuMan::releaseProjectiles() {
    for (Projectile* projectile : projectiles_)
        projectile->release();
    projectiles_.clear();
    // The spent list holds plain pointers without a retain, so clearing it is enough.
    spentProjectiles_.clear();
    lastProjectile_ = nullptr;
}
