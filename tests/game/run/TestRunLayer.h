// The run layer of the tests of the run's parts (rider, grenades, coins, obstacles): only what
// those parts need of one, on a chosen district, counting the coins scored. The fixtures start it
// as the running scene's layer and the current run layer.
#pragma once

#include "run/RunLayer.h"
#include "run/VantuMan.h"

#include "engine/base/Rect.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

class TestRunLayer : public RunLayer {
public:
    // district: what getLevel() answers (0-3); not the level catalogue's selection.
    static TestRunLayer* create(int district = 0) {
        auto* layer = new TestRunLayer();
        layer->district_ = district;
        if (!layer->init()) {
            delete layer;
            return nullptr;
        }
        return engine::autoreleased(layer);
    }

    // A new layer, the only one of a new running scene (which replaces the running one, if
    // any), made the current run layer.
    static TestRunLayer* startInNewScene(int district = 0) {
        engine::Director* director = engine::Director::getInstance();
        engine::Scene* scene = engine::Scene::create();
        TestRunLayer* layer = create(district);
        scene->addChild(layer);
        if (director->getSceneStackSize() == 0)
            director->runWithScene(scene);
        else
            director->replaceScene(scene);
        RunLayer::setCurrent(layer);
        return layer;
    }

    engine::Rect getGameBox() const override { return engine::Rect(0, 0, 1920, 1080); }
    int getLevel() const override { return district_; }
    void setScore() override { ++scored; }
    int getMaxCoinsDisplayed() const override { return 0; }
    void setMaxCoinsDisplayed(int) override {}

    // A rider driving in the lane, on the layer as the run layer adds and re-orders it.
    VantuMan* addRider(int lane) {
        VantuMan* rider = VantuMan::createVantuMan(lane);
        addChild(rider, static_cast<int>(1080 - rider->getPositionY()));
        return rider;
    }

    // Coins collected on this layer.
    int scored = 0;

private:
    int district_ = 0;
};
