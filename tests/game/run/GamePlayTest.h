// The fixture of the run-layer tests: the headless fixture with the economy started, a fresh
// level catalogue and pins, and a real run scene (run layer and HUD) started on a chosen
// district and stop as a pressed pin starts it; helpers put obstacles where a test wants them.
#pragma once

#include "game/economy/EconomyTest.h"
#include "levels/BustopManager.h"
#include "levels/LevelManager.h"
#include "obstacles/BaseObstacle.h"
#include "obstacles/ObstacleManager.h"
#include "run/GamePlay.h"
#include "run/ScoreManager.h"
#include "run/VantuMan.h"

#include "engine/audio/AudioEngine.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <memory>

class GamePlayTest : public EconomyTest {
public:
    using SwipeDirection = HeadlessTest::Direction;

protected:
    void SetUp() override {
        EconomyTest::SetUp();
        LevelManager::resetForTests();
        BustopManager::resetForTests();
    }

    void TearDown() override {
        director()->setDebugDraw(false);
        // The score keeper and the pins hold pictures: let go of them before the director's
        // reset drops the textures.
        ScoreManager::getInstance(nullptr);
        BustopManager::resetForTests();
        LevelManager::resetForTests();
        HeadlessTest::TearDown();
        // A test's own renderer goes with the test.
        if (ownRenderer_)
            director()->setRenderer(std::make_unique<engine::NullRenderer>());
    }

    // The run scene of the district and stop, after its first frame (a later call in the same
    // test replaces the earlier run's scene).
    GamePlay* startRun(LEVEL district, int stop = 0) {
        LevelManager* levels = LevelManager::getInstance();
        levels->setLevel(district);
        BustopManager::getInstance()->initBustops();
        levels->setCurrentBusstopCount(stop);
        engine::Scene* scene = GamePlay::createScene();
        if (director()->getSceneStackSize() == 0)
            director()->runWithScene(scene);
        else
            director()->replaceScene(scene);
        stepFrames(1);
        for (engine::Node* child : scene->getChildren()) {
            if (auto* layer = dynamic_cast<GamePlay*>(child))
                run_ = layer;
        }
        return run_;
    }

    // A run without spawns, so that only a test's own obstacles and pickups are on the road.
    GamePlay* startQuietRun(LEVEL district, int stop = 0) {
        startRun(district, stop);
        run_->unschedule(GamePlay::kPlaceObstaclesKey);
        run_->unschedule(GamePlay::kPlaceCoinsKey);
        run_->unschedule(GamePlay::kPlacePowerupsKey);
        clearRoad();
        return run_;
    }

    // A free obstacle of the kind, shown in the lane at x (before this frame's scroll).
    BaseObstacle* placeObstacle(ObstacleType kind, int lane, float x) {
        for (BaseObstacle* obstacle : obstacleManager->getPool(kind)) {
            if (obstacle->isVisible())
                continue;
            obstacle->setLane(lane);
            obstacle->setPosition(x, VantuMan::kGroundY[lane]);
            obstacle->setCollided(false);
            obstacle->setVisible(true);
            return obstacle;
        }
        ADD_FAILURE() << "no free obstacle of kind " << kind;
        return nullptr;
    }

    // Every obstacle off the road, so that only a test's own can hit.
    void clearRoad() {
        for (BaseObstacle* obstacle : obstacleManager->getAllObstacles())
            obstacle->setVisible(false);
    }

    // Frames until the rider drives straight again (at most a second).
    void settle() {
        for (int i = 0; i < 60 && rider()->getState() != VantuMan::STATE_DRIVING; ++i)
            stepFrames(1);
    }

    // Draws the test's frames with renderer until the test ends.
    void useRenderer(std::unique_ptr<engine::Renderer> renderer) {
        ownRenderer_ = true;
        // The score keeper holds a pin (and its pictures) from an earlier run.
        ScoreManager::getInstance(nullptr);
        director()->reset();
        director()->setRenderer(std::move(renderer));
    }

    VantuMan* rider() const { return run_->getRider(); }

    static bool musicPlaying() {
        return engine::AudioEngine::getInstance()->snapshot().musicPlaying;
    }

    GamePlay* run_ = nullptr;
    bool ownRenderer_ = false;
};
