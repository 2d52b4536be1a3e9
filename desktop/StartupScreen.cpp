/*
 * Draws a road scene from plain coloured rectangles and lets the rider change lanes on it. init()
 * lays out the bands, markings and rider, update() scrolls the markings left, and the touch and
 * key handlers change lane_ and then place rider_ from it.
 */
#include "desktop/StartupScreen.h"

#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace desktop {

using namespace engine;

namespace {
constexpr float kLaneHeight = 120;
constexpr float kRoadBottom = 40;
constexpr int kLanes = 3;
constexpr float kScrollPerFrame = 12;
constexpr float kMarkingSpacing = 320;
} // namespace

Scene* StartupScreen::createScene() {
    Scene* scene = Scene::create();
    auto* layer = new StartupScreen();
    if (!layer->init()) {
        // Not yet autoreleased, so it is deleted by hand; the caller gets an empty scene.
        delete layer;
        return scene;
    }
    scene->addChild(autoreleased(layer));
    return scene;
}

bool StartupScreen::init() {
    if (!Layer::init()) {
        return false;
    }
    const Size size = getContentSize();
    auto band = [&](Color4B color, float y, float height, int z) {
        LayerColor* layer = LayerColor::create(color, size.width, height);
        layer->setPosition(0, y);
        addChild(layer, z);
        return layer;
    };
    band({250, 170, 90, 255}, 0, size.height, 0);                        // sky
    band({70, 60, 90, 255}, 460, 180, 1);                                // skyline
    band({60, 62, 70, 255}, 0, kRoadBottom + kLanes * kLaneHeight, 2);   // road
    band({230, 200, 60, 255}, kRoadBottom + kLanes * kLaneHeight, 8, 3); // kerb
    for (int lane = 1; lane < kLanes; ++lane) {
        // Runs one spacing past the right edge, so that no gap shows when a marking wraps: 7 a row
        // for a width of 1920.
        for (float x = 0; x < size.width + kMarkingSpacing; x += kMarkingSpacing) {
            LayerColor* mark = LayerColor::create({240, 240, 240, 255}, 140, 10);
            mark->setPosition(x, kRoadBottom + lane * kLaneHeight - 5);
            addChild(mark, 4);
            markings_.push_back(mark);
        }
    }
    rider_ = LayerColor::create({220, 40, 50, 255}, 150, 80);
    addChild(rider_, 5);
    // The rider, 80 high, is centred in its lane of 120, with 20 above and below.
    rider_->setPosition(300, kRoadBottom + lane_ * kLaneHeight + 20);

    setTouchMode(TouchMode::ONE_BY_ONE);
    setTouchEnabled(true);
    setKeyboardEnabled(true);
    scheduleUpdate();
    return true;
}

void StartupScreen::update(float) {
    for (LayerColor* mark : markings_) {
        float x = mark->getPositionX() - kScrollPerFrame;
        if (x < -kMarkingSpacing) {
            // Jumps by the row's full length, which keeps the spacing: with 14 markings in 2 rows,
            // 7 * 320 = 2240, so -324 becomes 1916.
            x += kMarkingSpacing * static_cast<float>(markings_.size() / (kLanes - 1));
        }
        mark->setPositionX(x);
    }
}

bool StartupScreen::onTouchBegan(Touch* touch, Event*) {
    // A touch moves the rider to the lane under the finger.
    float y = touch->getLocation().y;
    // y 200 gives 160 / 120, lane 1. The cast truncates towards zero, so the strip below the road
    // counts as lane 0 too; y 400 and above gives 3 or more, and the rider stays.
    int lane = static_cast<int>((y - kRoadBottom) / kLaneHeight);
    if (lane >= 0 && lane < kLanes) {
        lane_ = lane;
        rider_->setPositionY(kRoadBottom + lane_ * kLaneHeight + 20);
    }
    return true;
}

void StartupScreen::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::UP_ARROW && lane_ < kLanes - 1) {
        ++lane_;
    } else if (key == KeyCode::DOWN_ARROW && lane_ > 0) {
        --lane_;
    } else if (key == KeyCode::BACK || key == KeyCode::BACKSPACE) {
        Director::getInstance()->end();
        return;
    }
    rider_->setPositionY(kRoadBottom + lane_ * kLaneHeight + 20);
}

} // namespace desktop
