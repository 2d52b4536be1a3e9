/*
 * Runs one segment of the ride, from a starting stop until the stop's time is up or the rider
 * crashes. init() builds the managers, scenery, road, rider and timers in a fixed order; after
 * that scrollLand() moves the world past the rider and runs the pickup, obstacle and coin steps.
 * Collision and ditch events come back through the dispatcher to handlers that freeze the timers
 * and, two seconds later, call gameOver(). The flags runEnding_ and segmentReached_ keep a second
 * ending from starting. The managers are also published through module-level pointers, which the
 * newest run takes over.
 */
#include "run/GamePlay.h"

#include "app/Util.h"
#include "levels/BustopManager.h"
#include "levels/LevelManager.h"
#include "obstacles/BaseObstacle.h"
#include "obstacles/CoinManager.h"
#include "obstacles/ObstacleManager.h"
#include "run/ControlsHint.h"
#include "run/GameHUD.h"
#include "run/PowerUpManager.h"
#include "run/ScoreManager.h"
#include "run/VantuMan.h"

#include "engine/actions/Blink.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TargetedAction.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"

#include <algorithm>
#include <cmath>

using namespace engine;

// These names have external linkage, so other run code can reach them without a GamePlay.
// obstacleManager and coinManager borrow objects that a GamePlay owns, hence the clean-up in its
// destructor.
LevelManager* levelManager = nullptr;
ObstacleManager* obstacleManager = nullptr;
CoinManager* coinManager = nullptr;
ScoreManager* scoreManager = nullptr;
// Index of the starting stop, set by selectDistrict(); it also raises the scroll speed and the
// obstacle pattern limit.
int bustopNo = 0;
int ScorePoint = 0;
// Filled by the first run's startMusic() and kept for later runs.
AudioEngine* BG_S = nullptr;

namespace {

constexpr char kTheme[] = "theme.aac";
constexpr char kCoinPickupEvent[] = "COIN_PICKUP_EVENT";
// A scenery piece that has scrolled out on the left is put back at this x to wait for its next
// turn.
constexpr float kBackdropRestartX = 2862.94f;
// Height that wall tile A gets when it wraps in district 2; tile B then goes 2 lower, to 240.58.
constexpr float kWallY = 242.58f;

// Gives a lower position a higher z order, so what stands nearer the bottom of the screen is drawn
// in front. With a height of 640, y 100 gives 540 and y 200 gives 440.
int depthFor(float y, float screenHeight) {
    return static_cast<int>(screenHeight - y);
}

} // namespace

GamePlay::GamePlay() = default;

GamePlay::~GamePlay() {
    // The callbacks capture this, so none may stay registered once the layer is gone. After
    // onExit() the list is already empty and the call does nothing.
    removeListeners();
    // The module-level pointers outlive a run only while no newer run took them over.
    if (obstacleManager == obstacles_.get())
        obstacleManager = nullptr;
    if (coinManager == coins_.get())
        coinManager = nullptr;
}

// A layer that cannot be made is left out, and the scene is returned all the same.
Scene* GamePlay::createScene() {
    Scene* scene = Scene::create();
    if (GamePlay* layer = GamePlay::create())
        scene->addChild(layer);
    if (GameHUD* hud = GameHUD::create())
        scene->addChild(hud);
    return scene;
}

GamePlay* GamePlay::create() {
    auto* layer = new GamePlay();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    return autoreleased(layer);
}

void GamePlay::reset() {
    // createScene() runs before the replacement, so the new run's managers take the module-level
    // pointers while this run still exists. That is why the destructor compares before it clears
    // them.
    Director::getInstance()->replaceScene(TransitionFade::create(0.25f, createScene()));
}

// Keeps the file name too, because playTimelines() loads its timeline from the same file. An empty
// name gives null, which loadScenery() reports.
Node* GamePlay::createGameScene() {
    levelFileName_ = LevelManager::getInstance()->getLevelFile();
    if (levelFileName_.empty())
        return nullptr;
    return LayoutLoader::createNode(levelFileName_);
}

// The order of the steps matters: selectDistrict() sets levelManager and bustopNo, which the later
// steps read, and readyGun() hangs its bar on the rider that placeRider() made. False is returned
// only when the base layer fails.
bool GamePlay::init() {
    if (!RunLayer::init())
        return false;
    startMusic();
    resetRunState();
    selectDistrict();
    makePools();
    startScoreKeeper();
    // Without its layout the run goes no further, yet the layer is made (the error line says so).
    if (!loadScenery())
        return true;
    // The steps from here on need sceneNode_. When the layout is missing they are skipped and the
    // rider is never made, which is why update() and the gesture handlers test rider_ first.
    addSkyAndClouds();
    placeFirstBackdrop();
    placeWalls();
    prepareStartingStop();
    layRoad();
    placeRider();
    playTimelines();
    enableTouchAndHud();
    readyGun();
    scheduleFrameOrder();
    addListeners();
    scheduleSegmentEnd();
    // A new player with keys is shown them for the first seconds.
    if (ControlsHint* hint = ControlsHint::createForFirstRun())
        addChild(hint, ControlsHint::kZOrder);
    return true;
}

void GamePlay::startMusic() {
    if (!BG_S)
        BG_S = AudioEngine::getInstance();
    BG_S->preloadBackgroundMusic(kTheme);
    BG_S->playBackgroundMusic(kTheme, true);
}

// The box, the back key, the flags.
void GamePlay::resetRunState() {
    const Size screen = Util::screenSize();
    // The width serves as the wrap distance of road and walls in scrollLand(), the height as the
    // base of the rider's depth order.
    gameBox_ = Rect(0, 0, screen.width, screen.height);
    setKeyboardEnabled(true);
    runOver_ = runEnding_ = segmentReached_ = throwRequested_ = throwInProgress_ =
        powerUpPickupBusy_ = false;
}

// The district and the starting stop.
void GamePlay::selectDistrict() {
    levelManager = LevelManager::getInstance();
    // With nothing selected the run falls back to a default district instead of stopping, so the
    // calls below have a level to work with.
    if (!levelManager->hasSelectedLevel()) {
        Log::write(LogLevel::ERROR, "main",
                   "GamePlay: no district selected (LevelManager::setLevel), riding %s",
                   LevelManager::levelNames[0].c_str());
        levelManager->setLevel(MARINA);
    }
    // Kept as a number because it indexes the cloud parents and picks out the walled districts 1
    // and 2.
    level_ = static_cast<int>(levelManager->getCurrentLevel());
    // Stays down while the pools and scenery are made; prepareStartingStop() raises it again once
    // the stop count is set.
    levelManager->setShowBustopBoard(false);
    bustopNo = levelManager->getCurrentBustop();
    RunLayer::setCurrent(this);
}

// The obstacle manager builds its pools as it is made.
void GamePlay::makePools() {
    // The unique_ptr members own both managers; the module-level pointers set beside them must not
    // be deleted.
    obstacles_ = std::make_unique<ObstacleManager>(this);
    obstacleManager = obstacles_.get();
    coins_ = std::make_unique<CoinManager>(this);
    coinManager = coins_.get();
    // Fetched once for the coin loops in scrollLand() and freezeRun().
    coinPool_ = coins_->getCoins();
}

// The score keeper works on the starting stop.
void GamePlay::startScoreKeeper() {
    scoreManager = ScoreManager::getInstance(BustopManager::getInstance()->getBustop(bustopNo));
}

bool GamePlay::loadScenery() {
    sceneNode_ = createGameScene();
    if (!sceneNode_) {
        Log::write(LogLevel::ERROR, "main", "Error: %s", "Could not load csb");
        return false;
    }
    return true;
}

// Sky, clouds and scenery.
void GamePlay::addSkyAndClouds() {
    Node* background = LayoutLoader::createNode("Background.csb");
    if (background)
        addChild(background);
    Node* cloud = LayoutLoader::createNode("Cloud.csb");
    addChild(sceneNode_);
    if (cloud) {
        // Indexed by level_, which must therefore stay within 0 to 3. Entry 0 is a placeholder,
        // since district 0 hangs its clouds on the background; district 2, for example, looks for
        // "night_sky".
        static const char* const kCloudParents[] = {nullptr, "sky4", "night_sky", "background2"};
        Node* cloudParent =
            level_ == 0 ? background : sceneNode_->getChildByName(kCloudParents[level_]);
        if (cloudParent)
            cloudParent->addChild(cloud);
        else
            Log::write(LogLevel::ERROR, "main", "GamePlay: %s has no place for the clouds",
                       levelFileName_.c_str());
    }
}

void GamePlay::placeFirstBackdrop() {
    // A null result is accepted: scrollLand() then moves no scenery piece.
    randomBackdrop_ = levelManager->generateRandomBg(sceneNode_);
}

// Walls (Mushin and Lere).
void GamePlay::placeWalls() {
    if (level_ != 1 && level_ != 2)
        return;
    wallTileA_ = sceneNode_->getChildByName("wall1");
    wallTileB_ = sceneNode_->getChildByName("wall2");
    if (wallTileA_ && wallTileB_) {
        // Anchored at the lower left corner, so a tile's x is its left edge, as the end-to-end
        // placing here expects.
        wallTileA_->setAnchorPoint(Vec2(0, 0));
        wallTileB_->setAnchorPoint(Vec2(0, 0));
        // Tile B starts where A ends: A at 0 with a width of 1280 puts B at 1280.
        const float right = wallTileA_->getPositionX() + wallTileA_->getBoundingBox().size.width;
        if (level_ == 2)
            wallTileB_->setPosition(right, wallTileA_->getPositionY() - 2);
        else
            wallTileB_->setPositionX(right);
    } else {
        Log::write(LogLevel::ERROR, "main", "GamePlay: %s lacks wall1 or wall2",
                   levelFileName_.c_str());
        // Both are cleared when either is absent, so scrollLand() moves the walls as a pair or not
        // at all.
        wallTileA_ = wallTileB_ = nullptr;
    }
}

// Speed, the current stop, the board of the starting stop next, harder patterns.
void GamePlay::prepareStartingStop() {
    // A distance per scrollLand() call, not per second: stop 0 moves 20 each call, stop 5 moves
    // 25.
    scrollSpeed_ = static_cast<float>(bustopNo + 20);
    levelManager->setCurrentBusstopCount(bustopNo);
    levelManager->setShowBustopBoard(true);
    // Adds the stop's index to the limit this run's manager starts with: a limit of 4 at stop 3
    // becomes 7.
    obstacles_->setObstaclePattLimit(obstacles_->getObstaclePattLimit() + bustopNo);
}

// The road: two tiles end to end.
void GamePlay::layRoad() {
    roadTileA_ = Sprite::create(levelManager->getRoadSprite());
    roadTileA_->setAnchorPoint(Vec2(0, 0));
    roadTileA_->setPosition(0, 0);
    addChild(roadTileA_);
    roadTileB_ = Sprite::create(levelManager->getRoadSprite());
    roadTileB_->setAnchorPoint(Vec2(0, 0));
    roadTileB_->setPosition(roadTileA_->getPositionX() + roadTileA_->getBoundingBox().size.width,
                            0);
    addChild(roadTileB_);
}

// The rider in the middle lane (the lower of the two middle ones).
void GamePlay::placeRider() {
    const int lanes = levelManager->getNoOfLanes();
    // Lanes count from 0: four lanes give ceil(2) - 1 = 1, three give ceil(1.5) - 1 = 1, and two
    // give 0.
    rider_ = VantuMan::createVantuMan(static_cast<int>(std::ceil(lanes * 0.5)) - 1);
    addChild(rider_);
    reorderRider();
}

// The district's and the clouds' animations.
void GamePlay::playTimelines() {
    // Held in a member so that a crash or a ditch fall can stop this very action. A file without a
    // timeline is simply not animated.
    levelTimeline_ = LayoutLoader::createTimeline(levelFileName_);
    if (levelTimeline_) {
        levelTimeline_->gotoFrameAndPlay(0, levelTimeline_->getDuration(), level_ == 1);
        runAction(levelTimeline_.get());
    }
    cloudTimeline_ = LayoutLoader::createTimeline("Cloud.csb");
    if (cloudTimeline_) {
        // A tenth of normal speed, so a timeline of 10 seconds takes 100.
        cloudTimeline_->setTimeSpeed(0.1f);
        cloudTimeline_->gotoFrameAndPlay(0, cloudTimeline_->getDuration(), true);
        runAction(cloudTimeline_.get());
    }
}

void GamePlay::enableTouchAndHud() {
    visibleSize_ = Director::getInstance()->getVisibleSize();
    // Touch starts open; from the first scrollLand() on, the rider's state decides.
    xtTouchMode(TouchMode::ALL_AT_ONCE);
    xtTouchEnabled(true);
    initHUD();
}

// The gun's magazine bar and its shot, ready for the first gun.
void GamePlay::readyGun() {
    ammoBar_ = ProgressBar::create(Sprite::create("ammobar.png"));
    ammoBar_->setType(ProgressBar::Type::BAR);
    // With the midpoint at the left and a change rate on x alone, the bar fills from left to
    // right.
    ammoBar_->setMidpoint(Vec2(0, 0));
    ammoBar_->setBarChangeRate(Vec2(1, 0));
    ammoBar_->setAnchorPoint(Vec2(0.5f, 1));
    ammoBar_->setPosition(100, 272);
    ammoBar_->setPercentage(0);
    ammoBar_->setVisible(false);
    // As a child of the rider the bar travels with him, and its position is in his coordinates.
    rider_->addChild(ammoBar_);
    shotEffect_ = ParticleSystem::create("gunshot.plist");
    if (shotEffect_) {
        // Stopped at once, so no shot shows before the gun is fired.
        shotEffect_->stopSystem();
        addChild(shotEffect_, 100);
    }
}

// The frame order: scroll, then spawns, then the rider.
void GamePlay::scheduleFrameOrder() {
    const float distance = levelManager->getBustopDistance();
    schedule([this](float dt) { scrollLand(dt); }, kScrollLandKey);
    schedule([this](float dt) { placeCoins(dt); }, kPlaceCoinsKey, 3.0f);
    schedule([this](float dt) { placeObstacles(dt); }, kPlaceObstaclesKey, 2.9f);
    // The interval is the segment's time less 10 seconds: 60 gives 50, so one placing falls inside
    // the segment. The lower bound keeps a short segment valid, as 8 would otherwise give -2.
    schedule([this](float dt) { placePowerups(dt); }, kPlacePowerupsKey,
             std::max(1.0f, distance - 10));
    scheduleUpdate();
}

// The segment's end, once the stop's distance (seconds) has been ridden.
void GamePlay::scheduleSegmentEnd() {
    // freezeRun() cancels this along with the other timers, so a run that ended in a crash does
    // not reach the stop as well.
    scheduleOnce([this](float dt) { showBustop(dt); }, levelManager->getBustopDistance(),
                 kShowBustopKey);
}

void GamePlay::addListeners() {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    auto add = [this, dispatcher](const char* name, EventListenerCustom::Callback callback) {
        EventListenerCustom* listener = EventListenerCustom::create(name, std::move(callback));
        // Fixed-priority listeners are not tied to a node's life, so each is kept in listeners_
        // for removeListeners() to take out by hand.
        dispatcher->addEventListenerWithFixedPriority(listener, 1);
        listeners_.emplace_back(listener);
    };
    add(BaseObstacle::kCollisionEvent, [this](EventCustom*) { onCollision(); });
    add(BaseObstacle::kDitchFallEvent, [this](EventCustom*) { onDitchFall(); });
    add(kCoinPickupEvent, [](EventCustom*) {});
    // Counts the coins that came into view during this run; onExit() sets the count back to zero.
    add(Coin::kDisplayedEvent, [this](EventCustom*) { ++maxCoinsDisplayed_; });
}

void GamePlay::removeListeners() {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    for (const RefPtr<EventListenerCustom>& listener : listeners_)
        dispatcher->removeEventListener(listener.get());
    // Emptying the list makes a second call harmless, as both onExit() and the destructor call
    // this.
    listeners_.clear();
}

void GamePlay::onExit() {
    if (obstacles_)
        obstacles_->onExit();
    if (coins_)
        coins_->onExit();
    RunLayer::onExit();
    stopAllActions();
    removeListeners();
    hudButtons_.clear();
    placedPowerUps_.clear();
    // This total is module-level and outlives the layer, so it is reset by hand on leaving.
    ScorePoint = 0;
    maxCoinsDisplayed_ = 0;
}

// Steps the rider from the layer's own update, so freezeRun() ends these steps too when it
// unschedules the update.
void GamePlay::update(float dt) {
    if (rider_)
        rider_->update(dt);
    // The gun leaves with its look (an empty bar takes it); its magazine goes with it.
    if (rider_ && ammoBar_ && rider_->getPowerUpState() != POWERUP_GUN) {
        rider_->setAmmoLifeTime(0);
        ammoBar_->setVisible(false);
    }
    updateCountLabels();
}

void GamePlay::reorderRider() {
    // Has to follow a change of lane, because the z order is worked out from the rider's y and
    // does not follow it by itself.
    reorderChild(rider_, depthFor(rider_->getPositionY(), gameBox_.size.height));
}

void GamePlay::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::BACK || key == KeyCode::BACKSPACE)
        Director::getInstance()->popScene();
}

void GamePlay::onKeyPressed(KeyCode key, Event*) {
    // The power-up keys take the HUD buttons' way, which the rider's gate below does not close.
    if (key >= KeyCode::DIGIT_1 && key <= KeyCode::DIGIT_3) {
        // Turns the key into a slot index counted from 0: DIGIT_1 gives 0 and DIGIT_3 gives 2.
        // This relies on the three codes being consecutive.
        usePowerUpSlot(static_cast<size_t>(key) - static_cast<size_t>(KeyCode::DIGIT_1));
        return;
    }
    // Keys obey the touch gate: while the run has touch off, no key reaches the rider.
    if (!isTouchEnabled())
        return;
    // Keys are passed on as gestures, so both kinds of input share one set of rules. The position
    // and the zeros are fillers that the handlers do not read.
    switch (key) {
    case KeyCode::UP_ARROW:
        xtSwipeGesture(UP, 0, 0);
        break;
    case KeyCode::DOWN_ARROW:
        xtSwipeGesture(DOWN, 0, 0);
        break;
    case KeyCode::SPACE:
        xtTapGesture(rider_ ? rider_->getPosition() : Vec2::kZero);
        break;
    default:
        break;
    }
}

void GamePlay::xtTapGesture(const Vec2&) {
    if (!rider_ || !roadTileA_)
        return;
    // A jump needs the rider's box to touch one of the two road tiles; clear of both, the tap does
    // nothing.
    const Rect box = rider_->getBoundingBox();
    if (box.intersectsRect(roadTileA_->getBoundingBox()) ||
        box.intersectsRect(roadTileB_->getBoundingBox()))
        rider_->jump();
}

void GamePlay::xtLongTapGesture(const Vec2&) {}

void GamePlay::xtSwipeGesture(XTTouchDirection direction, float, float) {
    if (!rider_)
        return;
    switch (direction) {
    case UP:
        rider_->handleSwipe(CONTROL_INPUT_UP, this);
        reorderRider();
        break;
    case DOWN:
        rider_->handleSwipe(CONTROL_INPUT_DOWN, this);
        reorderRider();
        break;
    case LEFT:
        rider_->handleSwipe(2, this);
        break;
    case RIGHT:
        break;
    }
}

void GamePlay::placeObstacles(float) {
    obstacles_->placeObstacles();
}

void GamePlay::placeCoins(float) {
    coins_->placeCoins();
}

void GamePlay::scrollLand(float) {
    // Read once, so the pieces moved below take the same step within one call. The step does not
    // depend on the elapsed time, which is ignored.
    const float speed = scrollSpeed_;
    const float width = gameBox_.size.width;

    // 1. Explosions scroll with the road.
    for (ParticleSystem* explosion : explosions_) {
        // Explosions that have burnt out stay in the list but are no longer moved.
        if (explosion->isActive())
            explosion->setPositionX(explosion->getPositionX() - speed);
    }

    // 2. The scenery piece passing by; the next one once it has left.
    if (randomBackdrop_) {
        randomBackdrop_->setPositionX(randomBackdrop_->getPositionX() - speed);
        if (randomBackdrop_->getPositionX() + randomBackdrop_->getBoundingBox().size.width < 0) {
            // Parked before the next piece is picked, so that if the same one is chosen again it
            // enters from the right.
            randomBackdrop_->setPositionX(kBackdropRestartX);
            randomBackdrop_ = levelManager->generateRandomBg(sceneNode_);
            if (randomBackdrop_)
                randomBackdrop_->setVisible(true);
        }
    }

    // 3. HUD buttons.
    readStock();
    RenderHUD();

    // 4. The first pickup still on the road.
    for (PowerUpManager* powerUp : placedPowerUps_) {
        if (!powerUp->isVisible())
            continue;
        powerUp->setPositionX(powerUp->getPositionX() - speed);
        // Taken after the move, so the tests below use this call's place. To collect, the rider's
        // y must be exactly 25 less than the pickup's: one at 125 needs him at 100, and
        // overlapping boxes at another height do not count.
        const Rect box = powerUp->getBoundingBox();
        if (powerUp->getPositionX() + box.size.width < -10) {
            powerUp->setVisible(false);
        } else if (rider_->getBoundingBox().intersectsRect(box) && !powerUpPickupBusy_ &&
                   rider_->getPositionY() == powerUp->getPositionY() - 25) {
            BG_S->playEffect("coin.aac");
            // The boxes can overlap for many calls; this flag lets the pickup animation start
            // once.
            powerUpPickupBusy_ = true;
            playPowerUpAnim(powerUp);
        }
        // Nothing stands on a pickup.
        for (BaseObstacle* obstacle : obstacles_->getAllObstacles()) {
            if (obstacle->isVisible() && obstacle->getBoundingBox().intersectsRect(box))
                obstacle->setVisible(false);
        }
        // One visible pickup is handled per call. Later ones in the list neither move nor collide
        // until this one is hidden.
        break;
    }

    // 5. Obstacles (tests, moves, recycling) and coins.
    obstacles_->doUpdate(speed, rider_, this);
    coins_->doUpdate(speed, rider_);
    // A collision may have ended the run inside the tests above; the road still moves this
    // frame, the gate below closes with the timers.

    // 6. The road.
    roadTileA_->setPositionX(roadTileA_->getPositionX() - speed);
    roadTileB_->setPositionX(roadTileB_->getPositionX() - speed);
    // With tiles as wide as the screen, 1280, and a speed of 20, a tile at -1280 whose partner is
    // at 0 goes to 1260. The two overlap by one step instead of leaving a gap.
    if (roadTileA_->getPositionX() <= -width)
        roadTileA_->setPosition(roadTileB_->getPositionX() + width - speed, 0);
    if (roadTileB_->getPositionX() <= -width)
        roadTileB_->setPosition(roadTileA_->getPositionX() + width - speed, 0);

    // 7. Walls.
    if (wallTileA_ && wallTileB_) {
        wallTileA_->setPositionX(wallTileA_->getPositionX() - speed);
        wallTileB_->setPositionX(wallTileB_->getPositionX() - speed);
        // District 2 sets the height again at each wrap, while district 1 changes x alone.
        if (level_ == 2) {
            if (wallTileA_->getPositionX() <= -width)
                wallTileA_->setPosition(wallTileB_->getPositionX() + width - speed, kWallY);
            if (wallTileB_->getPositionX() <= -width)
                wallTileB_->setPosition(wallTileA_->getPositionX() + width - speed,
                                        wallTileA_->getPositionY() - 2);
        } else {
            if (wallTileA_->getPositionX() <= -width)
                wallTileA_->setPositionX(wallTileB_->getPositionX() + width - speed);
            if (wallTileB_->getPositionX() <= -width)
                wallTileB_->setPositionX(wallTileA_->getPositionX() + width - speed);
        }
    }

    // 8. Grenade and gun.
    if (rider_->getPowerUpState() == POWERUP_GRENADE)
        blowupObstacle();
    else if (rider_->getPowerUpState() == POWERUP_GUN && rider_->getAmmoLifeTime() > 0)
        shootObstacle();

    // 9. The touch gate: open while driving straight or hanging at the top of a jump.
    if (!runEnding_) {
        // onKeyPressed() asks isTouchEnabled(), so this gate holds for the arrow keys and the
        // space bar as well as for touches.
        const int state = rider_->getState();
        xtTouchEnabled(state == VantuMan::STATE_DRIVING || state == VantuMan::STATE_JUMP_TOP);
    }

    // 10. A coin hidden under an obstacle is never shown.
    for (BaseObstacle* obstacle : obstacles_->getAllObstacles()) {
        if (!obstacle->isVisible())
            continue;
        const Rect box = obstacle->getBoundingBox();
        for (Coin* coin : coinPool_) {
            // The lane must match too, since boxes in neighbouring lanes can overlap on screen.
            // Coins already displayed are left alone.
            if (coin->isVisible() && !coin->getDisplayed() &&
                coin->getLane() == obstacle->getLane() &&
                coin->getBoundingBox().intersectsRect(box)) {
                coin->setVisible(false);
                coin->stopAnimation();
                coin->setDisplayed(false);
                // Hides at most one coin per obstacle in a call; another one under the same
                // obstacle is caught by a later call.
                break;
            }
        }
    }
}

// Stops the layer's timers but not its actions, so the sequence that called it still runs on to
// gameOver().
void GamePlay::freezeRun() {
    for (Coin* coin : coinPool_) {
        if (coin->isVisible())
            coin->stopAnimation();
    }
    xtTouchEnabled(false);
    unscheduleAllCallbacks();
    unscheduleUpdate();
}

void GamePlay::onCollision() {
    // Once the stop is reached the rider rides through to its overlay.
    if (!rider_ || segmentReached_)
        return;
    // The helmet takes the hit instead of ending the run. Each hit costs 25 and drops the
    // fraction: 100 becomes 75, and 80.6 becomes 55.
    if (rider_->getPowerUpState() == POWERUP_HELMET) {
        if (ProgressBar* bar = rider_->getBar())
            bar->setPercentage(static_cast<float>(static_cast<int>(bar->getPercentage()) - 25));
        rider_->forceReset(Blink::create(0.5f, 2));
        return;
    }
    if (runEnding_)
        return;
    // Set at once rather than in freezeRun(), because another collision may be reported before the
    // sequence starts.
    runEnding_ = true;
    // A blink from an earlier helmet hit may have him hidden at this moment.
    rider_->setVisible(true);
    if (levelTimeline_)
        stopAction(levelTimeline_.get());
    // Freezing is left to the action, so a scrollLand() call that raised the event can finish
    // before its timer is removed.
    runAction(Sequence::create({CallFunc::create([this] { freezeRun(); }),
                                CallFunc::create([this] { rider_->crash(); }), DelayTime::create(2),
                                CallFunc::create([this] { gameOver(); })}));
}

// Unlike a collision, a fall is not absorbed by the helmet.
void GamePlay::onDitchFall() {
    if (!rider_ || runEnding_ || segmentReached_)
        return;
    runEnding_ = true;
    rider_->setVisible(true);
    if (levelTimeline_)
        stopAction(levelTimeline_.get());
    // Into the hole, drawn in front of everything on the road.
    auto* fall = Spawn::create(
        {TargetedAction::create(rider_, MoveBy::create(0.2f, Vec2(190, -20))),
         CallFunc::create([this] {
             // Adding y to the height beats the usual depth, which subtracts it: with a height of
             // 640, y 100 gives 740, while depthFor() gives at most 640 for a y of 0 or more.
             reorderChild(rider_, static_cast<int>(rider_->getPositionY() + gameBox_.size.height));
             freezeRun();
             rider_->fallOff();
         })});
    // The layer runs the whole sequence, and the two seconds start after the 0.2 second fall.
    runAction(
        Sequence::create({fall, DelayTime::create(2), CallFunc::create([this] { gameOver(); })}));
}

void GamePlay::visit(RenderQueue& queue, const AffineTransform& parentTransform,
                     float parentGlobalZ) {
    // The normal drawing comes first, then the debug areas are queued for this frame.
    RunLayer::visit(queue, parentTransform, parentGlobalZ);
    if (Director::getInstance()->isDebugDraw())
        drawDebugAreas();
}

void GamePlay::drawDebugAreas() {
    if (!rider_ || !obstacles_)
        return;
    Director* director = Director::getInstance();
    // The collision areas are in this layer's coordinates, while the rectangles are handed over in
    // world coordinates.
    const AffineTransform toWorld = getNodeToWorldTransform();
    // The rider draws its own areas while it is stepped; once the run is frozen, this does.
    if (runEnding_) {
        director->addDebugRect(toWorld.apply(rider_->getCollisionArea()), Color4B{255, 0, 0, 255});
        director->addDebugRect(toWorld.apply(rider_->getHeadCollisionArea()),
                               Color4B{0, 0, 255, 255});
    }
    for (BaseObstacle* obstacle : obstacles_->getAllObstacles()) {
        if (!obstacle->isVisible())
            continue;
        // Orange marks the ground area and yellow the air area; hidden obstacles are skipped.
        director->addDebugRect(toWorld.apply(obstacle->updateGroundCollisionArea()),
                               Color4B{255, 160, 0, 255});
        director->addDebugRect(toWorld.apply(obstacle->updateAirCollisionArea()),
                               Color4B{255, 255, 0, 255});
    }
}
