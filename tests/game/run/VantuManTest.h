// The fixture of the rider and grenade tests: the headless fixture with a fresh level catalogue
// on a chosen district, and a small run layer of the test's own as the running scene's layer
// and the current run layer, so the rider's re-ordering and grenades land somewhere real.
#pragma once

#include "levels/LevelManager.h"
#include "run/RunLayer.h"
#include "run/VantuMan.h"
#include "support/HeadlessTest.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <string>

// Only what the rider and the grenades need of a run layer.
class TestRunLayer : public RunLayer {
public:
    static TestRunLayer* create() {
        auto* layer = new TestRunLayer();
        if (!layer->init()) {
            delete layer;
            return nullptr;
        }
        return engine::autoreleased(layer);
    }

    engine::Rect getGameBox() const override { return engine::Rect(0, 0, 1920, 1080); }
    int getLevel() const override { return 0; }
    void setScore() override {}
    int getMaxCoinsDisplayed() const override { return 0; }
    void setMaxCoinsDisplayed(int) override {}
};

class RiderTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        LevelManager::resetForTests();
        useDistrict(LEKKI);
        engine::Scene* scene = engine::Scene::create();
        layer_ = TestRunLayer::create();
        scene->addChild(layer_);
        director()->runWithScene(scene);
        RunLayer::setCurrent(layer_);
        stepFrames(1);
    }

    void TearDown() override {
        RunLayer::setCurrent(nullptr);
        LevelManager::resetForTests();
        HeadlessTest::TearDown();
    }

    // LEKKI has 5 lanes, LERE 4, MUSHIN 3, MARINA 2.
    static void useDistrict(LEVEL level) { LevelManager::getInstance()->setLevel(level); }

    // A rider on the layer, re-ordered as the run layer does it.
    VantuMan* addRider(int lane) {
        VantuMan* rider = VantuMan::createVantuMan(lane);
        layer_->addChild(rider, static_cast<int>(1080 - rider->getPositionY()));
        return rider;
    }

    // Whether an effect of the file is sounding (or paused) now.
    static bool effectPlaying(const std::string& file, bool* loop = nullptr) {
        auto state = engine::AudioEngine::getInstance()->snapshot();
        auto it = std::find_if(state.effects.begin(), state.effects.end(),
                               [&](const auto& effect) { return effect.file == file; });
        if (it != state.effects.end() && loop)
            *loop = it->loop;
        return it != state.effects.end();
    }

    TestRunLayer* layer_ = nullptr;
};
