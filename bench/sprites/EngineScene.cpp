/*
 * Builds the benchmark scene through the engine's director and advances it one driven frame at a
 * time. The constructor gives the director the renderer, fills a scene with the background and one
 * sprite per field entry, and schedules a timer that steps the field and copies its state onto the
 * sprites. drawFrame only steps the director, so moving and drawing both come out of that step.
 * The director is shared by the whole program, so it is reset both before the scene is built and
 * when it goes.
 */
#include "sprites/EngineScene.h"

#include "engine/base/Clock.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "sprites/SpriteArt.h"

namespace bench {

namespace {

engine::Texture2D* makeTexture(engine::Renderer& renderer, std::vector<uint8_t> rgba, int width,
                               int height) {
    engine::Image image;
    image.assign(width, height, std::move(rgba));
    return engine::Texture2D::create(&renderer, renderer.createTexture(image), width, height);
}

} // namespace

// The raw pointer is taken before the unique_ptr moves into the director, because makeTexture and
// renderer() still need it afterwards.
EngineScene::EngineScene(std::unique_ptr<engine::SdlRenderer> renderer, int count)
    : renderer_(renderer.get()), field_(count) {
    engine::Clock::useDrivenTime();
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setRenderer(std::move(renderer));
    director->setClearColor({0, 0, 0, 255});

    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* background = engine::Sprite::createWithTexture(
        makeTexture(*renderer_, SpriteArt::background(SpriteField::kWidth, SpriteField::kHeight),
                    SpriteField::kWidth, SpriteField::kHeight));
    background->setPosition(SpriteField::kWidth / 2.0f, SpriteField::kHeight / 2.0f);
    scene->addChild(background);

    engine::Texture2D* picture = makeTexture(*renderer_, SpriteArt::sprite(SpriteField::kSide),
                                             SpriteField::kSide, SpriteField::kSide);
    for (const SpriteState& s : field_.sprites()) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(picture);
        sprite->setScale(s.scale);
        sprite->setOpacity(s.alpha);
        scene->addChild(sprite);
        sprites_.push_back(sprite);
    }
    // Places the sprites before the first frame; sprites_ must already hold one entry per field
    // state, in the same order.
    followField();
    // The callback captures this, so the scene must not be stepped once this object is gone.
    scene->schedule(
        [this](float) {
            field_.step();
            followField();
        },
        "drift");
    director->runWithScene(scene);
    director->stepDrivenFrame(); // the scene starts running here; its timer fires from now on
}

EngineScene::~EngineScene() {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    // Replaces the SDL renderer while the caller's SdlTarget, whose window it may draw to, is
    // still alive.
    director->setRenderer(std::make_unique<engine::NullRenderer>());
}

void EngineScene::drawFrame() {
    engine::Director::getInstance()->stepDrivenFrame();
}

void EngineScene::followField() {
    const std::vector<SpriteState>& states = field_.sprites();
    // On the 1080-high field a state at y 100 goes to 980.
    for (size_t i = 0; i < states.size(); ++i) {
        // The engine's y points up.
        sprites_[i]->setPosition(states[i].x, SpriteField::kHeight - states[i].y);
        sprites_[i]->setRotation(states[i].degrees);
    }
}

} // namespace bench
