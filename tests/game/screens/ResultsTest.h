// The fixture of the results layers' tests: the headless fixture with the level catalogue and
// the pins started afresh, a district's pins built and a stand-in for the run layer running, so
// a results layer can be laid over it as the run does at the end of a segment.
#pragma once

#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/screens/ScreenTest.h"
#include "levels/Bustop.h"
#include "levels/BustopManager.h"
#include "levels/BustopSelect.h"
#include "levels/LevelManager.h"

class ResultsTest : public ScreenTest<> {
public:
    static constexpr char kRunTimerKey[] = "results-test-run-timer";

protected:
    void SetUp() override {
        ScreenTest::SetUp();
        freshProcess();
    }

    void TearDown() override {
        director()->reset();
        freshProcess();
        ScreenTest::TearDown();
    }

    // Call with no map running: a map tells the manager when it closes.
    static void freshProcess() {
        bsManager = nullptr;
        BustopManager::resetForTests();
        LevelManager::resetForTests();
        Bustop::onOpenGame = nullptr;
        Bustop::runSceneFactory = nullptr;
    }

    // District and pins as a pressed pin leaves them, current stop `stop`, and the stand-in run
    // (a layer with a timer and an action of its own) running.
    void startRun(LEVEL level, int stop) {
        LevelManager* catalogue = LevelManager::getInstance();
        catalogue->setLevel(level);
        BustopManager::getInstance()->initBustops();
        catalogue->setCurrentBusstopCount(stop);
        catalogue->setShowBustopBoard(false);

        runScene_ = engine::Scene::create();
        run_ = engine::Layer::create();
        runScene_->addChild(run_);
        run_->schedule([this](float) { ++runTimerFired_; }, kRunTimerKey);
        run_->runAction(engine::RepeatForever::create(engine::DelayTime::create(1)));
        director()->runWithScene(runScene_);
        stepFrames(1);
    }

    // What the run does on reaching the next stop: the stop advanced and its pin enabled.
    static void reachNextStop() {
        LevelManager* catalogue = LevelManager::getInstance();
        catalogue->setCurrentBusstopCount(catalogue->getCurrentBustop() + 1);
        BustopManager::getInstance()->getBustop(catalogue->getCurrentBustop())->enable(true);
    }

    engine::Scene* runScene_ = nullptr;
    engine::Layer* run_ = nullptr;
    int runTimerFired_ = 0;
};
