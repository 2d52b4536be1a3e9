// The fixture of the coin tests: the headless fixture with a fresh level catalogue on a chosen
// district, the tests' small run layer as the running scene's layer (it counts the coins
// scored), and a listener recording every "COIN_IS_DISPLAYED" with the frame it arrived.
#pragma once

#include "game/run/TestRunLayer.h"
#include "levels/LevelManager.h"
#include "obstacles/Coin.h"
#include "obstacles/CoinManager.h"
#include "support/HeadlessTest.h"

#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/scene/Director.h"

#include <memory>
#include <vector>

class CoinTest : public HeadlessTest {
protected:
    struct Report {
        Coin* coin;
        int frame;
    };

    void SetUp() override {
        HeadlessTest::SetUp();
        LevelManager::resetForTests();
        useDistrict(LEKKI);
        layer_ = TestRunLayer::startInNewScene();
        listener_ = dispatcher()->addCustomEventListener(
            Coin::kDisplayedEvent, [this](engine::EventCustom* event) {
                reports_.push_back({static_cast<Coin*>(event->getUserData()), frame_});
            });
        step(1);
    }

    void TearDown() override {
        dispatcher()->removeEventListener(listener_);
        RunLayer::setCurrent(nullptr);
        LevelManager::resetForTests();
        HeadlessTest::TearDown();
    }

    static engine::EventDispatcher* dispatcher() {
        return engine::Director::getInstance()->getEventDispatcher();
    }

    // LEKKI has 5 lanes, LERE 4, MUSHIN 3, MARINA 2.
    static void useDistrict(LEVEL level) { LevelManager::getInstance()->setLevel(level); }

    // Frames counted, so a report can be matched with the frame that caused it.
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++frame_;
            stepFrames(1);
        }
    }

    TestRunLayer* layer_ = nullptr;
    engine::EventListenerCustom* listener_ = nullptr;
    std::vector<Report> reports_;
    int frame_ = 0;
};
