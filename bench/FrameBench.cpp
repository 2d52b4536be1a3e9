// One frame step of the scene graph: with 1,000 running actions (null renderer, so only the
// engine's own work is measured), and with 1,000 sprites drawn by the SDL backend offscreen at
// 1920 x 1080 (software renderer: the whole frame as the headless program draws it).
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Clock.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

// Builds a 64 x 64 opaque texture on the given renderer. The byte index i moves on by 4 per pixel,
// so red climbs by 28 and wraps at 256: pixel 1 gets 28, pixel 10 gets 280 - 256 = 24. The pattern
// repeats after 64 pixels, so every row is the same.
Texture2D* makeTexture(Renderer& renderer) {
    std::vector<uint8_t> pixels(64 * 64 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = static_cast<uint8_t>(i * 7);
        pixels[i + 1] = 200;
        pixels[i + 2] = 90;
        pixels[i + 3] = 255;
    }
    Image image;
    image.assign(64, 64, pixels);
    return Texture2D::create(&renderer, renderer.createTexture(image), 64, 64);
}

// 1,000 sprites spread over the screen, each turning and sliding for ever.
void buildScene(bool withActions) {
    // The texture is made on the director's current renderer, so the caller must set that renderer
    // first.
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    Texture2D* texture = makeTexture(*director->getRenderer());
    for (int i = 0; i < 1000; ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        // The remainders wrap positions into the screen: sprite 20 lands at x = 1940 % 1920 = 20,
        // y = 1060.
        sprite->setPosition(static_cast<float>((i * 97) % 1920),
                            static_cast<float>((i * 53) % 1080));
        sprite->setRotation(static_cast<float>(i % 360));
        scene->addChild(sprite, i % 7);
        if (withActions) {
            // One round lasts 1.5 seconds and its two moves cancel out, so sprites don't drift
            // away however many frames run; only the rotation gains 90 each round.
            sprite->runAction(RepeatForever::create(
                Sequence::create({MoveBy::create(0.5f, {40, 0}), RotateBy::create(0.5f, 90),
                                  MoveBy::create(0.5f, {-40, 0})})));
        }
    }
    director->runWithScene(scene);
    // Steps the first frame here, before the caller's timed loop, so its one-off work stays out of
    // the measurement.
    director->stepDrivenFrame();
}

void BM_FrameWith1000RunningActions(benchmark::State& state) {
    Clock::useDrivenTime();
    Director* director = Director::getInstance();
    director->reset();
    director->setRenderer(std::make_unique<NullRenderer>());
    buildScene(true);
    for (auto _ : state) {
        director->stepDrivenFrame();
    }
    director->reset();
}
BENCHMARK(BM_FrameWith1000RunningActions)->Unit(benchmark::kMicrosecond);

void BM_FrameWith1000SpritesDrawnOffscreen(benchmark::State& state) {
    Clock::useDrivenTime();
    Director* director = Director::getInstance();
    director->reset();
    auto renderer = SdlRenderer::createOffscreen(1920, 1080);
    // Must precede the std::move below, which leaves this pointer null. Argument 1 prefers the
    // copy path, 0 does not.
    renderer->setPreferCopyPath(state.range(0) != 0);
    director->setRenderer(std::move(renderer));
    buildScene(false);
    for (auto _ : state) {
        director->stepDrivenFrame();
    }
    state.SetLabel(state.range(0) ? "copy path for rectangles" : "geometry only");
    // Resets the director while the offscreen renderer is still set, then swaps in a null one.
    director->reset();
    director->setRenderer(std::make_unique<NullRenderer>());
}
BENCHMARK(BM_FrameWith1000SpritesDrawnOffscreen)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
