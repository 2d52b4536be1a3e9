// Sprite throughput of the SDL backend offscreen at 1920x1080 on SDL's software renderer:
// 1,000 rotated 64x64 sprites a frame, drawn as copies (the default there) and as triangles.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture2D.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace engine;

namespace {

constexpr int kQuads = 1000;
constexpr int kSide = 64;

// A soft-edged disc: transparent corners exercise blending as real sprites do.
Image spriteImage() {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            float dx = x - kSide / 2.0f + 0.5f;
            float dy = y - kSide / 2.0f + 0.5f;
            // How far the pixel's centre lies inside the disc's rim, negative outside it. At 64
            // alpha steps per pixel the edge is opaque about four pixels in: x 0, y 32 gives 0.496
            // and alpha 31, while a corner goes negative and is clamped to 0 before the cast.
            float edge = kSide / 2.0f - std::sqrt(dx * dx + dy * dy);
            auto alpha = static_cast<uint8_t>(std::clamp(edge * 64.0f, 0.0f, 255.0f));
            rgba.insert(rgba.end(), {uint8_t(x * 4), uint8_t(y * 4), 160, alpha});
        }
    }
    Image image;
    image.assign(kSide, kSide, std::move(rgba));
    return image;
}

// The same scattered, turned sprites every run.
std::vector<Quad> scatteredQuads(Texture2D* texture) {
    std::vector<Quad> quads;
    uint32_t seed = 2024;
    auto next = [&seed] {
        // The unsigned product wraps modulo 2^32. Only the top 24 bits are used, which a float
        // holds exactly, so the result stays below 1.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < kQuads; ++i) {
        Vec2 centre{next() * 1920, next() * 1080};
        float radians = next() * 2 * std::numbers::pi_v<float>;
        // Half the side is folded into both terms, so the unit corners below need no further
        // scaling: at angle 0, c is 32 and s is 0, and corner (-1, -1) lands 32 left of the centre
        // and 32 lower in y.
        float c = std::cos(radians) * kSide / 2;
        float s = std::sin(radians) * kSide / 2;
        // Corners run row by row, not round the outline, and us and vs pair with them by index.
        const Vec2 local[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        const float us[4] = {0, 1, 0, 1};
        const float vs[4] = {1, 1, 0, 0};
        Quad quad;
        quad.texture = texture;
        for (int k = 0; k < 4; ++k) {
            quad.corners[k].position =
                centre + Vec2(local[k].x * c + local[k].y * s, -local[k].x * s + local[k].y * c);
            quad.corners[k].u = us[k];
            quad.corners[k].v = vs[k];
        }
        quads.push_back(quad);
    }
    return quads;
}

// Everything up to the loop is untimed setup, so an iteration costs one whole frame of the same
// prepared quads.
void drawRotatedSprites(benchmark::State& state, bool copyPath) {
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::createOffscreen(1920, 1080);
    if (!renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    renderer->setDesignSize({1920, 1080});
    renderer->setPreferCopyPath(copyPath);
    Image image = spriteImage();
    RefPtr<Texture2D> texture =
        Texture2D::create(renderer.get(), renderer->createTexture(image), kSide, kSide);
    AutoreleasePool::current().drain();
    const std::vector<Quad> quads = scatteredQuads(texture.get());
    const Color4B clear{30, 60, 90, 255};

    for (auto _ : state) {
        renderer->beginFrame(clear);
        renderer->drawQuads(quads.data(), quads.size());
        renderer->endFrame();
    }
    // The expected count is one frame's 1000 quads, or 0 for triangles, however many iterations
    // ran.
    if (renderer->copiedQuads() != (copyPath ? kQuads : 0)) {
        state.SkipWithError("the quads did not take the path this case measures");
    }
    // The total is divided by the measured time: 50 iterations in 2 seconds report 25,000 quads a
    // second.
    state.counters["quads/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kQuads,
                                                   benchmark::Counter::kIsRate);
    state.counters["draw calls"] = static_cast<double>(renderer->stats().drawCalls);
    texture.reset();
}

} // namespace

BENCHMARK_CAPTURE(drawRotatedSprites, copy_path, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawRotatedSprites, geometry_path, false)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
