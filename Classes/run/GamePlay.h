// The run layer: one bus-stop segment of one district. It builds the scenery, the road and the
// rider, scrolls everything per frame, fires the obstacle, coin and power-up spawns, turns
// gestures (and the desktop's keys, through the same touch gate) into rider commands, handles
// crashes and ditch falls, the power-ups and grenades, the HUD and the segment's end.
// Its methods are spread over GamePlay.cpp, GamePlayPowerUps.cpp, GamePlayHud.cpp and
// GamePlayEnd.cpp.
#pragma once

#include "run/PowerUps.h"
#include "run/RunLayer.h"

#include "engine/base/AffineTransform.h"
#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/base/Size.h"
#include "engine/ui/Widget.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class ActionTimeline;
class AudioEngine;
class EventListenerCustom;
class Label;
class ParticleSystem;
class ProgressBar;
class RenderQueue;
class Scene;
class Sprite;
namespace ui {
class Button;
class Text;
} // namespace ui
} // namespace engine

class Coin;
class CoinManager;
class LevelManager;
class ObstacleManager;
class PowerUpManager;
class Projectile;
class ScoreManager;
class VantuMan;

// Module-level state the run's parts share; one run layer exists at a time.
extern LevelManager* levelManager;
extern ObstacleManager* obstacleManager;
extern CoinManager* coinManager;
extern ScoreManager* scoreManager;
// The stop the segment started from (advanced on arrival).
extern int bustopNo;
// The run's coin score: 10 a coin.
extern int ScorePoint;
extern engine::AudioEngine* BG_S;

class GamePlay : public RunLayer {
public:
    using TouchEventType = engine::ui::Widget::TouchEventType;

    // Timer keys, in the order init schedules them.
    static constexpr char kScrollLandKey[] = "GamePlay::scrollLand";
    static constexpr char kPlaceCoinsKey[] = "GamePlay::placeCoins";
    static constexpr char kPlaceObstaclesKey[] = "GamePlay::placeObstacles";
    static constexpr char kPlacePowerupsKey[] = "GamePlay::placePowerups";
    static constexpr char kShowBustopKey[] = "GamePlay::showBustop";
    static constexpr char kCheckThrowStateKey[] = "GamePlay::checkThrowState";

    // A gun holds four shots: a shot drops the rider's power bar by a quarter, as every hit
    // does, so the gun's bar and its ammunition run out together.
    static constexpr float kGunAmmunition = 0.8f;
    static constexpr float kShotCost = 0.2f;

    // What ended the segment; the results overlays are made for these in one place.
    enum class ResultOverlay { FAILURE, STOP_COMPLETE, DISTRICT_COMPLETE, CREDITS };
    struct RunResult {
        ResultOverlay overlay = ResultOverlay::FAILURE;
        std::string scoreText; // the coin score as the HUD shows it
        int totalScore = 0;    // the second label: distance, stop or district score
        // Of the coins shown, the share collected, in percent; 0 when none was shown.
        double percentage = 0;
        // 0 (no star animation), 1, 2 or 3.
        int stars = 0;
    };
    // The star rating: by the share of the coins shown that were collected (at most 25 %: one,
    // up to 75 %: two, above: three). With no coin shown, a score still earns three stars and
    // no score earns none, worked out without dividing by zero.
    static int starsFor(int scorePoint, int maxCoinsDisplayed);

    // A scene with a new run layer and the HUD layer above it.
    static engine::Scene* createScene();
    // Autoreleased; null when init fails.
    static GamePlay* create();
    // Replaces the running scene by a new run scene with a 0.25 s fade (the replay buttons).
    static void reset();

    ~GamePlay() override;

    void onExit() override;
    // Steps the rider, refreshes the HUD counts and adds the debug rectangles.
    void update(float dt) override;
    bool init() override;
    // Back and backspace leave the run.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    // The desktop's keys: up/down swipe, space taps, while the touch gate is open.
    void onKeyPressed(engine::KeyCode key, engine::Event* event) override;

    // Draws the collision areas over the frame under --debug-draw.
    void visit(engine::RenderQueue& queue, const engine::AffineTransform& parentTransform,
               float parentGlobalZ) override;

    void xtTapGesture(const engine::Vec2& position) override;
    void xtLongTapGesture(const engine::Vec2& position) override;
    void xtSwipeGesture(XTTouchDirection direction, float distance, float speed) override;

    engine::Rect getGameBox() const override { return gameBox_; }
    int getMaxCoinsDisplayed() const override { return maxCoinsDisplayed_; }
    void setMaxCoinsDisplayed(int count) override { maxCoinsDisplayed_ = count; }
    int getLevel() const override { return level_; }

    // The district's layout (its name kept in levelFileName), or null.
    engine::Node* createGameScene();

    // Timers.
    void scrollLand(float dt);
    void placeObstacles(float dt);
    void placeCoins(float dt);
    void placePowerups(float dt);
    void showBustop(float dt);
    void checkThrowState(float dt);

    // Segment end.
    void switchBustop();
    void gameOver();
    // The one place where the results overlays (failure, stop, district, credits) are made: dims
    // the run, adds the overlay above it with its labels and stars, and logs one "results:" line.
    void showResultOverlay(const RunResult& result);

    // Power-ups.
    void playPowerUpAnim(PowerUpManager* powerUp);
    void selectGun(engine::Ref* sender, TouchEventType type);
    void selectHelmet(engine::Ref* sender, TouchEventType type);
    void selectGrenade(engine::Ref* sender, TouchEventType type);
    void selectSpeed(engine::Ref* sender, TouchEventType type);
    // A power-up key (slot 0-2: the HUD's buttons from the top) does what a touch released on
    // that button does, and only when such a touch would be taken: the button shown (in stock)
    // and touchable, the run going on. False when refused.
    bool usePowerUpSlot(size_t slot);
    void throwGrenade();
    void blowupObstacle();
    void shootObstacle();
    void destroyObstacle(engine::ParticleSystem* effect);
    void destroyObstacle(engine::ParticleSystem* effect, Projectile* grenade);

    // HUD and score.
    void initHUD();
    void RenderHUD();
    // Seconds of the segment ridden so far (standing still at the stop once it is reached).
    float getSegmentSeconds() const { return segmentSeconds_; }
    // One coin collected.
    void setScore() override;

    // What the run's parts and tests look at.
    VantuMan* getRider() const { return rider_; }
    engine::Node* getSceneNode() const { return sceneNode_; }
    const std::string& getLevelFileName() const { return levelFileName_; }
    engine::Sprite* getRoadTileA() const { return roadTileA_; }
    engine::Sprite* getRoadTileB() const { return roadTileB_; }
    engine::Node* getWallTileA() const { return wallTileA_; }
    engine::Node* getWallTileB() const { return wallTileB_; }
    engine::Node* getRandomBackdrop() const { return randomBackdrop_; }
    engine::Node* getHudNode() const { return hudNode_; }
    const std::string& getScoreText() const { return scoreText_; }
    const std::vector<engine::ui::Button*>& getHudButtons() const { return hudButtons_; }
    const engine::RefVector<PowerUpManager>& getPlacedPowerUps() const { return placedPowerUps_; }
    // The run's coins, in the coin manager's order (the autopilot reads them every frame).
    const engine::RefVector<Coin>& getCoinPool() const { return coinPool_; }
    const engine::RefVector<engine::ParticleSystem>& getExplosions() const { return explosions_; }
    engine::ProgressBar* getAmmoBar() const { return ammoBar_; }
    // The HUD's extras (GameHUD's switches); null when they are off.
    engine::ProgressBar* getSegmentBar() const { return segmentBar_; }
    engine::Label* getSegmentLabel() const { return segmentLabel_; }
    engine::ui::Button* getPauseButton() const { return pauseButton_; }
    engine::ParticleSystem* getShotEffect() const { return shotEffect_; }
    engine::ActionTimeline* getLevelTimeline() const { return levelTimeline_.get(); }
    float getScrollSpeed() const { return scrollSpeed_; }
    bool isRunEnding() const { return runEnding_; }
    bool isRunOver() const { return runOver_; }
    // The segment's bus stop is reached: no crash or fall can end it any more.
    bool isSegmentReached() const { return segmentReached_; }
    bool isPowerUpPickupBusy() const { return powerUpPickupBusy_; }
    // The overlays shown so far in this run, in order (one per segment).
    const std::vector<RunResult>& getShownResults() const { return shownResults_; }

protected:
    GamePlay();

private:
    // The steps of init, in their order.
    void startMusic();
    void resetRunState();
    void selectDistrict();
    void makePools();
    void startScoreKeeper();
    // False (and one error line) when the district's layout does not load: init stops there.
    bool loadScenery();
    void addSkyAndClouds();
    void placeFirstBackdrop();
    void placeWalls();
    void prepareStartingStop();
    void layRoad();
    void placeRider();
    void playTimelines();
    void enableTouchAndHud();
    void readyGun();
    void scheduleFrameOrder();
    void scheduleSegmentEnd();

    // Whether the HUD's power-up buttons answer: not once a crash, a fall or the stop ends the run.
    bool powerUpsAnswer() const;
    void onCollision();
    void onDitchFall();
    // The shared first step of both endings: coins still, touch off, every timer stopped.
    void freezeRun();
    void addListeners();
    void removeListeners();
    void reorderRider();
    // Gun look, a full magazine and its bar.
    void equipGun();
    // A stopped explosion added to the layer and kept in explosions, restarted at position.
    engine::ParticleSystem* makeExplosion(const engine::Vec2& position);
    void dropPowerBar();
    // Count labels of the HUD, after the rider's update.
    void updateCountLabels();
    void setCountLabel(engine::ui::Button* button, POWERUP item);
    // The progress bar and the pause button, when GameHUD's switches ask for them.
    void addHudExtras();
    // The bar at the segment's time; RenderHUD's every-frame call counts the frame's time.
    void updateSegmentBar(float dt);
    // The four power-up balances, read once a frame (before the HUD) for the HUD's buttons and
    // counts: each read is a database query.
    void readStock();
    void drawDebugAreas();
    // The stop-complete and district-complete steps that need no overlay.
    void completeStop();
    void completeDistrict();
    void unlockNextDistrict();
    void showCredits();
    double coinPercentage() const;
    int districtScoreSum(int stops) const;
    // The stored scores of all the district's stops, to the overall leaderboard.
    void submitDistrictTotal() const;
    void submitToDistrictBoard(int score) const;
    // A segment that reached an intermediate stop or the credits: coins and distance.
    int reachedStopScore() const;
    // The overlay with the run's score text, coin share and stars.
    void showResult(ResultOverlay overlay, int totalScore);

    int level_ = 0;
    engine::Rect gameBox_;
    engine::Size visibleSize_;
    engine::Node* sceneNode_ = nullptr;
    std::string levelFileName_;
    engine::Node* randomBackdrop_ = nullptr;
    engine::Node* wallTileA_ = nullptr;
    engine::Node* wallTileB_ = nullptr;
    engine::Sprite* roadTileA_ = nullptr;
    engine::Sprite* roadTileB_ = nullptr;
    VantuMan* rider_ = nullptr;
    engine::RefPtr<engine::ActionTimeline> levelTimeline_;
    engine::RefPtr<engine::ActionTimeline> cloudTimeline_;
    float scrollSpeed_ = 20;
    bool runEnding_ = false;
    bool runOver_ = false;
    bool segmentReached_ = false;
    bool powerUpPickupBusy_ = false;
    int maxCoinsDisplayed_ = 0;
    engine::Sprite* dimOverlay_ = nullptr;
    std::vector<engine::RefPtr<engine::EventListenerCustom>> listeners_;

    // HUD.
    engine::Node* hudNode_ = nullptr;
    engine::ui::Text* scoreLabel_ = nullptr;
    std::string scoreText_ = "0";
    engine::ui::Button* gunButton_ = nullptr;
    engine::ui::Button* helmetButton_ = nullptr;
    engine::ui::Button* grenadeButton_ = nullptr;
    engine::ui::Button* speedButton_ = nullptr;
    std::vector<engine::ui::Button*> hudButtons_;
    int stock_[POWERUP_SUPER_SPEED + 1] = {};
    engine::ProgressBar* segmentBar_ = nullptr;
    engine::Label* segmentLabel_ = nullptr;
    // The bar's track, fill, pin and label.
    std::vector<engine::Node*> segmentNodes_;
    engine::ui::Button* pauseButton_ = nullptr;
    float segmentSeconds_ = 0;
    float segmentLength_ = 0; // seconds, as the end timer was set

    // Power-ups.
    engine::RefVector<PowerUpManager> placedPowerUps_;
    engine::RefVector<engine::ParticleSystem> explosions_;
    bool throwRequested_ = false;
    bool throwInProgress_ = false;
    engine::ProgressBar* ammoBar_ = nullptr;
    engine::ParticleSystem* shotEffect_ = nullptr;

    // The run's managers; the module-level pointers point at these while this run is current.
    std::unique_ptr<ObstacleManager> obstacles_;
    std::unique_ptr<CoinManager> coins_;
    // The coin pool, taken once (the manager hands out copies).
    engine::RefVector<Coin> coinPool_;

    std::vector<RunResult> shownResults_;
};
