// The sprite-throughput scene drawn by SFML 2.5, the peer of SpriteThroughputBench: the same
// field, pictures and 1920 x 1080 target, each sprite one sf::Sprite, drawn into an
// sf::RenderTexture (the compared case; the frame is finished with glFinish so the rasteriser's
// work is counted) and, for reference, into a window it presents. SFML needs an X display for
// its GL context: run it under xvfb-run -a -s "-screen 0 1920x1080x24". Without DISPLAY the
// cases are skipped. Time is wall time per frame; CPU is the whole process's.
#include "sprites/SpriteArt.h"
#include "sprites/SpriteField.h"

#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

using bench::SpriteArt;
using bench::SpriteField;
using bench::SpriteState;

namespace {

constexpr int kWarmUpFrames = 3;

bool loadTexture(sf::Texture& texture, const std::vector<uint8_t>& rgba, int width, int height) {
    sf::Image image;
    image.create(static_cast<unsigned>(width), static_cast<unsigned>(height), rgba.data());
    if (!texture.loadFromImage(image)) {
        return false;
    }
    // The engine's backend filters linearly on an accelerated renderer; so does this.
    texture.setSmooth(true);
    return true;
}

// The scene on one SFML target; frames are drawn with draw() and finished by the caller.
class SfmlScene {
public:
    explicit SfmlScene(int count) : field_(count) {}

    bool load() {
        if (!loadTexture(background_,
                         SpriteArt::background(SpriteField::kWidth, SpriteField::kHeight),
                         SpriteField::kWidth, SpriteField::kHeight) ||
            !loadTexture(picture_, SpriteArt::sprite(SpriteField::kSide), SpriteField::kSide,
                         SpriteField::kSide)) {
            return false;
        }
        backgroundSprite_.setTexture(background_);
        const float half = SpriteField::kSide / 2.0f;
        for (const SpriteState& s : field_.sprites()) {
            sf::Sprite sprite(picture_);
            sprite.setOrigin(half, half);
            sprite.setScale(s.scale, s.scale);
            sprite.setColor(sf::Color(255, 255, 255, s.alpha));
            sprites_.push_back(sprite);
        }
        return true;
    }

    // Moves the field one frame and draws it.
    void draw(sf::RenderTarget& target) {
        field_.step();
        const std::vector<SpriteState>& states = field_.sprites();
        for (size_t i = 0; i < states.size(); ++i) {
            sprites_[i].setPosition(states[i].x, states[i].y);
            sprites_[i].setRotation(states[i].degrees);
        }
        target.clear(sf::Color::Black);
        target.draw(backgroundSprite_);
        for (const sf::Sprite& sprite : sprites_) {
            target.draw(sprite);
        }
    }

private:
    SpriteField field_;
    sf::Texture background_;
    sf::Texture picture_;
    sf::Sprite backgroundSprite_;
    std::vector<sf::Sprite> sprites_;
};

template <typename Frame> void measureFrames(benchmark::State& state, Frame frame) {
    for (int i = 0; i < kWarmUpFrames; ++i) {
        frame();
    }
    for (auto _ : state) {
        frame();
    }
    state.counters["sprites/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
}

// SFML aborts when it cannot reach the display, so without DISPLAY nothing of it is touched.
// One context lives for the whole program: SFML otherwise closes and reopens its display
// connection between cases, and a busy Xvfb now and then refuses a new connection.
bool haveDisplay(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display (DISPLAY unset); run under xvfb-run");
        return false;
    }
    static sf::Context keepsTheDisplayOpen;
    return true;
}

void sfmlRenderTexture(benchmark::State& state) {
    if (!haveDisplay(state)) {
        return;
    }
    auto target = std::make_unique<sf::RenderTexture>();
    if (!target->create(SpriteField::kWidth, SpriteField::kHeight)) {
        state.SkipWithError("SFML cannot make a 1920x1080 render texture");
        return;
    }
    SfmlScene scene(static_cast<int>(state.range(0)));
    if (!scene.load()) {
        state.SkipWithError("SFML cannot make the textures");
        return;
    }
    measureFrames(state, [&] {
        scene.draw(*target);
        target->display();
        glFinish();
    });
}

void sfmlWindow(benchmark::State& state) {
    if (!haveDisplay(state)) {
        return;
    }
    sf::RenderWindow window(sf::VideoMode(SpriteField::kWidth, SpriteField::kHeight),
                            "sprite throughput", sf::Style::None);
    window.setVerticalSyncEnabled(false);
    SfmlScene scene(static_cast<int>(state.range(0)));
    if (!scene.load()) {
        state.SkipWithError("SFML cannot make the textures");
        return;
    }
    measureFrames(state, [&] {
        sf::Event event;
        while (window.pollEvent(event)) {
        }
        scene.draw(window);
        window.display();
    });
}

void sprites(benchmark::internal::Benchmark* b) {
    b->Arg(100)
        ->Arg(1000)
        ->Arg(10000)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
}

} // namespace

BENCHMARK(sfmlRenderTexture)->Apply(sprites);
BENCHMARK(sfmlWindow)->Apply(sprites);

BENCHMARK_MAIN();
