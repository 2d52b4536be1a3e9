// The run layer's power-ups: road pickups, the HUD buttons' handlers, the grenade throw and its
// impact, and the gun's shots.
#include "run/GamePlay.h"

#include "app/Rand.h"
#include "app/Shake.h"
#include "app/Vibrator.h"
#include "economy/StoreEngine.h"
#include "levels/Districts.h"
#include "levels/LevelManager.h"
#include "obstacles/BaseObstacle.h"
#include "obstacles/ObstacleManager.h"
#include "run/PowerUpManager.h"
#include "run/Projectile.h"
#include "run/VantuMan.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/ProgressBar.h"
#include "engine/ui/Button.h"

#include <cmath>
#include <cstdlib>

using namespace engine;

namespace {

constexpr char kExplosionEffect[] = "Explosioneffect.plist";

// The default covers the helmet and any tag without a picture of its own, so the caller gets a
// file name whatever the kind.
const char* pictureFor(int kind) {
    switch (kind) {
    case POWERUP_GUN:
        return "gun.png";
    case POWERUP_GRENADE:
        return "grenade.png";
    case POWERUP_SUPER_SPEED:
        return "super speed.png";
    default:
        return "helmet.png";
    }
}

} // namespace

void GamePlay::placePowerups(float) {
    // 1. The lane, uniform over the district's lanes.
    srand48(static_cast<long>(Clock::nowSeconds()));
    // At least 1, since both remainders below divide by it.
    const long lanes = std::max(1, levelManager->getNoOfLanes());
    long draw = lrand48();
    // Draws from the incomplete last block are thrown away, so the remainder favours no lane. With
    // 3 lanes, 2147483647 % 3 is 1 and the limit 2147483646; the draws 0 to 2147483645 give each
    // lane 715827882 chances, and the two values above are drawn again.
    while (draw >= 2147483647L - (2147483647L % lanes))
        draw = lrand48();
    const int lane = static_cast<int>(draw % lanes);

    // 2-3. The kind: the tag of a HUD button, drawn up to the district's top. Lekki can draw 3,
    // one past the list; it gets the gun, the one pickup no district would place otherwise.
    size_t n = Rand::generate(1, kDistrictTable[static_cast<size_t>(level_)].powerUpDrawTop);
    Log::write(LogLevel::DEBUG, "main", "RANDY:: %i", lane);
    Log::write(LogLevel::DEBUG, "main", "NO OF LANES:: %i", static_cast<int>(lanes));
    if (hudButtons_.empty())
        return;
    // Falling back to index 0 relies on the empty check above.
    if (n >= hudButtons_.size())
        n = 0;
    const int kind = hudButtons_[n]->getTag();

    // 4-5. Just beyond the right edge, on the lane's ground.
    PowerUpManager* powerUp = PowerUpManager::create(pictureFor(kind), static_cast<POWERUP>(kind));
    if (!powerUp)
        return;
    // Lane 4 is the last entry of kGroundY; the pickup sits 25 above that lane's ground line.
    const float y = VantuMan::kGroundY[std::min(lane, 4)] + 25;
    powerUp->setPosition(gameBox_.size.width + 20, y);
    powerUp->setTag(kind);
    powerUp->setScale(0.3f);
    addChild(powerUp);
    // Depth runs against height: in a box 640 high, y 100 gives z 540 and y 200 gives z 440, so
    // the lower pickup is drawn in front.
    reorderChild(powerUp, static_cast<int>(gameBox_.size.height - y));
    placedPowerUps_.pushBack(powerUp);
}

// Plays the pickup's hop (0.2 s), applies its effect, then fades and hides it 0.1 s later. The
// sequence runs on the pickup itself, and the effect is chosen by the node's tag.
void GamePlay::playPowerUpAnim(PowerUpManager* powerUp) {
    auto apply = CallFunc::create([this, powerUp] {
        // If the busy flag was lowered during the hop, the pickup still fades but gives nothing.
        if (!powerUpPickupBusy_)
            return;
        switch (powerUp->getTag()) {
        case POWERUP_HELMET:
            rider_->setPowerUpState(POWERUP_HELMET);
            break;
        case POWERUP_GUN:
            equipGun();
            break;
        case POWERUP_SUPER_SPEED:
            rider_->setPowerUpState(POWERUP_SUPER_SPEED);
            break;
        case POWERUP_GRENADE:
            // The state comes first: checkThrowState ignores a request while the rider isn't in
            // the grenade state.
            rider_->setPowerUpState(POWERUP_GRENADE);
            throwGrenade();
            break;
        default:
            break;
        }
    });
    powerUp->runAction(
        Sequence::create({JumpBy::create(0.2f, Vec2(10, 10), 20, 1), apply,
                          FadeTo::create(0.1f, 10), CallFunc::create([this, powerUp] {
                              powerUp->setVisible(false);
                              powerUpPickupBusy_ = false;
                          })}));
}

// Shared by the road pickup and the HUD button. Ammunition is set to the full amount, not added
// to, so a second gun only refills the first.
void GamePlay::equipGun() {
    rider_->setPowerUpState(POWERUP_GUN);
    rider_->setAmmoLifeTime(kGunAmmunition);
    if (ammoBar_) {
        ammoBar_->setPercentage(100);
        ammoBar_->setVisible(true);
    }
}

// Acts on the end of a touch only, so one press counts once. The sender isn't read, which lets
// usePowerUpSlot call it as if a touch had ended.
void GamePlay::selectGun(Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED || !rider_ || !powerUpsAnswer())
        return;
    StoreEngine::getInstance()->takeItem("gun", 1);
    equipGun();
}

void GamePlay::selectHelmet(Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED || !rider_ || !powerUpsAnswer())
        return;
    StoreEngine::getInstance()->takeItem("helmet", 1);
    rider_->setPowerUpState(POWERUP_HELMET);
}

void GamePlay::selectGrenade(Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED || !rider_ || !powerUpsAnswer())
        return;
    // One grenade at selection and one more at the throw: a HUD grenade costs two.
    StoreEngine::getInstance()->takeItem("grenade", 1);
    rider_->setPowerUpState(POWERUP_GRENADE);
    throwGrenade();
}

void GamePlay::selectSpeed(Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED || !rider_ || !powerUpsAnswer())
        return;
    rider_->setPowerUpState(POWERUP_SUPER_SPEED);
    StoreEngine::getInstance()->takeItem("super_speed", 1);
}

// The common gate of the HUD handlers and usePowerUpSlot: any one of the three flags closes it.
bool GamePlay::powerUpsAnswer() const {
    return !runEnding_ && !runOver_ && !segmentReached_;
}

// Triggers a HUD button by its index. The slot only finds the button; its tag picks the handler,
// so the order of the buttons can change freely. True means that a handler was called.
bool GamePlay::usePowerUpSlot(size_t slot) {
    if (slot >= hudButtons_.size() || !rider_ || !powerUpsAnswer())
        return false;
    ui::Button* button = hudButtons_[slot];
    // As a finger pressing its middle: hidden (out of stock) or switched off, it refuses.
    const Size& size = button->getContentSize();
    if (!button->isTouchableAt(button->convertToWorldSpace(Vec2(size.width / 2, size.height / 2))))
        return false;
    switch (button->getTag()) {
    case POWERUP_GUN:
        selectGun(button, TouchEventType::ENDED);
        return true;
    case POWERUP_HELMET:
        selectHelmet(button, TouchEventType::ENDED);
        return true;
    case POWERUP_GRENADE:
        selectGrenade(button, TouchEventType::ENDED);
        return true;
    default:
        return false;
    }
}

// Only files the request. checkThrowState, run by the scheduler, makes the throw once the rider's
// state allows it.
void GamePlay::throwGrenade() {
    throwRequested_ = true;
    schedule([this](float dt) { checkThrowState(dt); }, kCheckThrowStateKey);
}

void GamePlay::checkThrowState(float) {
    if (!throwRequested_ || !rider_ || rider_->getPowerUpState() != POWERUP_GRENADE)
        return;
    Log::write(LogLevel::DEBUG, "main", "SHOULD THROW!");
    // A throw waits while the rider hangs at the top of a jump.
    if (throwInProgress_ || rider_->getState() == VantuMan::STATE_JUMP_TOP)
        return;
    // The check is taken off the schedule before the throw starts, so the next tick can't start a
    // second one for the same request.
    unschedule(kCheckThrowStateKey);
    runAction(Sequence::create({CallFunc::create([this] {
                                    throwInProgress_ = true;
                                    // A road grenade has no stock behind it: an empty stock
                                    // refuses the take and the throw goes ahead anyway.
                                    StoreEngine::getInstance()->takeItem("grenade", 1);
                                    rider_->PlaythrowAnimation();
                                }),
                                DelayTime::create(0.1f), CallFunc::create([this] {
                                    // With the request cleared, the check scheduled again below
                                    // returns at its first test until throwGrenade asks anew.
                                    // Another request made during the 0.1 s merges into this
                                    // throw.
                                    throwRequested_ = false;
                                    throwInProgress_ = false;
                                    schedule([this](float dt) { checkThrowState(dt); },
                                             kCheckThrowStateKey);
                                })}));
}

// Makes a double-size explosion at position and starts it. Null when the effect can't be created;
// callers then skip the shake but still settle the hit or miss.
ParticleSystem* GamePlay::makeExplosion(const Vec2& position) {
    ParticleSystem* effect = ParticleSystem::create(kExplosionEffect);
    if (!effect)
        return nullptr;
    effect->setScale(2.0f);
    effect->stopSystem();
    explosions_.pushBack(effect);
    addChild(effect);
    effect->resetSystem();
    effect->setPosition(position);
    return effect;
}

// Needs a rider. Works in two passes, hits and then misses, and only marks grenades as spent;
// VantuMan::update removes them from the lists and the layer.
void GamePlay::blowupObstacle() {
    std::vector<Projectile*>& grenades = rider_->getProjectiles();
    std::vector<Projectile*>& spent = rider_->getSpentProjectiles();
    auto isSpent = [&spent](Projectile* g) {
        return std::find(spent.begin(), spent.end(), g) != spent.end();
    };
    const int lane = rider_->getCurrentLane();

    // Hits: a grenade may take out every obstacle it reaches in this frame.
    for (BaseObstacle* obstacle : obstacleManager->getAllObstacles()) {
        if (!obstacle->isVisible() || obstacle->getObstacleType() == OBSTACLE_POTHOLE ||
            obstacle->getLane() != lane)
            continue;
        const Rect box = obstacle->getBoundingBox();
        for (Projectile* grenade : grenades) {
            if (!grenade->isVisible())
                continue;
            const float dx = std::fabs(grenade->getPositionX() - obstacle->getPositionX());
            const float dy = std::fabs(grenade->getPositionY() - obstacle->getPositionY());
            const bool reaches =
                grenade->getBoundingBox().intersectsRect(box) ||
                (dx > 990 && dx < 1000 && dy <= obstacle->getContentSize().width / 2);
            if (!reaches)
                continue;
            // The shake, the vibration and the loss of power all hang on the effect; without one
            // the obstacle is just hidden.
            if (ParticleSystem* effect = makeExplosion(obstacle->getPosition()))
                destroyObstacle(effect);
            obstacle->setVisible(false);
            // A grenade that reaches two obstacles is listed twice here. That does no harm,
            // because VantuMan::update erases all copies of it together.
            spent.push_back(grenade);
            break;
        }
    }

    // Misses: a grenade that landed (at the rider's height) and hit nothing explodes once.
    for (Projectile* grenade : grenades) {
        // The isSpent test keeps a grenade that hit something in the first pass from exploding
        // again as a miss.
        if (!grenade->isVisible() || isSpent(grenade) ||
            grenade->getPositionY() != rider_->getPositionY())
            continue;
        if (ParticleSystem* effect = makeExplosion(grenade->getPosition()))
            destroyObstacle(effect, grenade);
        spent.push_back(grenade);
    }
}

// Fires one shot at the first obstacle in list order that qualifies, and uses no ammunition when
// none does. Whether the rider holds a gun is left to the caller.
void GamePlay::shootObstacle() {
    if (rider_->getState() == VantuMan::STATE_JUMP_TOP)
        return;
    const int lane = rider_->getCurrentLane();
    const float riderX = rider_->getPositionX();
    for (BaseObstacle* obstacle : obstacleManager->getAllObstacles()) {
        // Only what lies ahead: a barrel just passed is no target.
        const float ahead = obstacle->getPositionX() - riderX;
        // Both limits are exclusive: an obstacle 201 ahead can be hit, one at 200 or 700 can't.
        if (obstacle->getLane() != lane || ahead <= 200 || ahead >= 700 || !obstacle->isVisible() ||
            obstacle->getObstacleType() == OBSTACLE_POTHOLE)
            continue;
        float ammo = rider_->getAmmoLifeTime() - kShotCost;
        // Whole shots only: rounding must not leave a sliver of a shot.
        if (ammo < kShotCost / 2)
            ammo = 0;
        rider_->setAmmoLifeTime(ammo);
        // The bar shows the share left: half of kGunAmmunition reads 50.
        if (ammoBar_)
            ammoBar_->setPercentage(ammo / kGunAmmunition * 100);
        if (shotEffect_) {
            // One effect serves all shots; it is moved to the target and restarted.
            shotEffect_->setPosition(obstacle->getPosition());
            shotEffect_->resetSystem();
            destroyObstacle(shotEffect_);
        }
        obstacle->setVisible(false);
        return;
    }
}

// Takes 25 points off the rider's power bar. From 100, four calls bring it to 0, and
// VantuMan::update then ends the power-up.
void GamePlay::dropPowerBar() {
    ProgressBar* bar = rider_ ? rider_->getBar() : nullptr;
    if (!bar)
        return;
    // The fraction is dropped before the subtraction: 62.5 becomes 62 and then 37.
    const int before = static_cast<int>(bar->getPercentage());
    Log::write(LogLevel::DEBUG, "main", "POWER:: %i percent", before);
    bar->setPercentage(static_cast<float>(before - 25));
    Log::write(LogLevel::DEBUG, "main", "POWER:: %i percent",
               static_cast<int>(bar->getPercentage()));
}

// The heavy impact, for a hit or a shot. The shake takes 0.45 s and the delay 0.25 s, so the power
// drops and the effect stops after about 0.7 s; effect must stay alive until then. Hiding the
// obstacle is the caller's part.
void GamePlay::destroyObstacle(ParticleSystem* effect) {
    runAction(Sequence::create({Spawn::create({Shake::actionWithDuration(0.45f, 30),
                                               CallFunc::create([] { Vibrator::Vibrate(250); })}),
                                DelayTime::create(0.25f), CallFunc::create([this, effect] {
                                    dropPowerBar();
                                    effect->stopSystem();
                                })}));
}

// The lighter impact of a miss, over after about 0.37 s; it costs the same 25 points of power. The
// projectile only selects this overload.
void GamePlay::destroyObstacle(ParticleSystem* effect, Projectile*) {
    runAction(Sequence::create({Spawn::create({Shake::actionWithDuration(0.25f, 10),
                                               CallFunc::create([] { Vibrator::Vibrate(120); })}),
                                DelayTime::create(0.12f), CallFunc::create([this, effect] {
                                    dropPowerBar();
                                    effect->stopSystem();
                                })}));
}
