// The fixture of the obstacle tests: the headless fixture with the built art, a fresh level
// catalogue on a chosen district, the tests' small run layer as the running scene's layer, a
// real rider on demand, and a record of the obstacle events in the order they came.
#pragma once

#include "game/run/TestRunLayer.h"
#include "levels/LevelManager.h"
#include "obstacles/BaseObstacle.h"
#include "run/VantuMan.h"
#include "support/HeadlessTest.h"

#include "engine/base/RefPtr.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/scene/Director.h"

#include <string>
#include <vector>

struct ObstacleReport {
    std::string event;
    BaseObstacle* obstacle;
};

class ObstacleTest : public HeadlessTest {
protected:
    static constexpr const char* kCollision = "VANTU_COLLISION_EVENT";
    static constexpr const char* kDitchFall = "EVENT_VANTU_DITCHFALL";
    static constexpr float kGround[5] = {40, 160, 280, 400, 520};

    void SetUp() override {
        HeadlessTest::SetUp();
        LevelManager::resetForTests();
        engine::EventDispatcher* events = director()->getEventDispatcher();
        for (const char* name : {kCollision, kDitchFall}) {
            listeners_.push_back(
                events->addCustomEventListener(name, [this](engine::EventCustom* event) {
                    reports_.push_back(
                        {event->getEventName(), static_cast<BaseObstacle*>(event->getUserData())});
                }));
        }
    }

    void TearDown() override {
        for (engine::EventListenerCustom* listener : listeners_)
            director()->getEventDispatcher()->removeEventListener(listener);
        RunLayer::setCurrent(nullptr);
        LevelManager::resetForTests();
        HeadlessTest::TearDown();
    }

    // The catalogue on the district and a running scene whose layer rides it (a later call in
    // the same test replaces the earlier run's scene).
    TestRunLayer* startRun(LEVEL district) { return startRun(district, district); }
    // The layer may claim another district than the catalogue's (mismatch tests).
    TestRunLayer* startRun(LEVEL catalogue, int layerLevel) {
        LevelManager::getInstance()->setLevel(catalogue);
        layer_ = TestRunLayer::startInNewScene(layerLevel);
        stepFrames(1);
        return layer_;
    }

    // A rider driving in the lane, on the layer as the run layer adds it.
    VantuMan* addRider(int lane) { return layer_->addRider(lane); }

    // Jumps and steps until the rider hangs at the top (state 3).
    void toTopOfJump(VantuMan* rider) {
        rider->jump();
        for (int frame = 0; frame < 60 && !rider->isJumping(); ++frame)
            stepFrames(1);
        ASSERT_TRUE(rider->isJumping());
    }

    // One obstacle of the kind, on the layer; the test holds the only other reference.
    template <typename T> engine::RefPtr<T> addObstacle() {
        T* obstacle = new T();
        engine::RefPtr<T> held(obstacle);
        obstacle->release();
        if (layer_)
            layer_->addChild(obstacle);
        return held;
    }

    // Moves the obstacle so that the area (as built at its current place) starts at target.
    static void moveAreaTo(BaseObstacle* obstacle, const engine::Rect& area,
                           const engine::Vec2& target) {
        obstacle->setPosition(obstacle->getPosition() + (target - area.origin));
    }

    int reportsOf(const std::string& event) const {
        int count = 0;
        for (const ObstacleReport& report : reports_)
            count += report.event == event ? 1 : 0;
        return count;
    }

    TestRunLayer* layer_ = nullptr;
    std::vector<ObstacleReport> reports_;

private:
    std::vector<engine::EventListenerCustom*> listeners_;
};
