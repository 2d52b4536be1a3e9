// The fixture of the rider and grenade tests: the headless fixture with a fresh level catalogue
// on a chosen district, and the tests' small run layer as the running scene's layer and the
// current run layer, so the rider's re-ordering and grenades land somewhere real.
#pragma once

#include "game/run/TestRunLayer.h"
#include "levels/LevelManager.h"
#include "run/VantuMan.h"
#include "support/HeadlessTest.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <string>

class RiderTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        LevelManager::resetForTests();
        useDistrict(LEKKI);
        layer_ = TestRunLayer::startInNewScene();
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
    VantuMan* addRider(int lane) { return layer_->addRider(lane); }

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
