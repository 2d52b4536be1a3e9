// The fixture of the coin tests: the headless fixture with a fresh level catalogue on a chosen
// district, a small run layer of the tests' own as the running scene's layer (it counts the
// coins scored), and a listener recording every "COIN_IS_DISPLAYED" with the frame it arrived.
#pragma once

#include "levels/LevelManager.h"
#include "obstacles/Coin.h"
#include "obstacles/CoinManager.h"
#include "run/RunLayer.h"
#include "support/HeadlessTest.h"

#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <memory>
#include <vector>

// Only what the coins need of a run layer.
class CoinRunLayer : public RunLayer {
public:
    static CoinRunLayer* create() {
        auto* layer = new CoinRunLayer();
        if (!layer->init()) {
            delete layer;
            return nullptr;
        }
        return engine::autoreleased(layer);
    }

    engine::Rect getGameBox() const override { return engine::Rect(0, 0, 1920, 1080); }
    int getLevel() const override { return 0; }
    void setScore() override { ++scored; }
    int getMaxCoinsDisplayed() const override { return 0; }
    void setMaxCoinsDisplayed(int) override {}

    int scored = 0;
};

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
        engine::Scene* scene = engine::Scene::create();
        layer_ = CoinRunLayer::create();
        scene->addChild(layer_);
        director()->runWithScene(scene);
        RunLayer::setCurrent(layer_);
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

    CoinRunLayer* layer_ = nullptr;
    engine::EventListenerCustom* listener_ = nullptr;
    std::vector<Report> reports_;
    int frame_ = 0;
};
