// The cost of a bitmap-font label's setString, which the HUD calls on every frame for its score
// and count labels: a new number each time, the same text again, and a wrapped paragraph; and
// reading a 95-glyph font. Each case reports heap allocations per iteration (counted by
// support/AllocationCounter); a warm label must make none.
#include "engine/assets/BitmapFont.h"
#include "engine/assets/FileUtils.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A font like the game's: printable ASCII in 16 x 20 cells of a 256 x 128 page, 14 points of
// advance, and kerning between the capitals.
std::string fontText() {
    std::string text = "info face=\"Bench\" size=20\n"
                       "common lineHeight=24 base=19 scaleW=256 scaleH=128 pages=1\n"
                       "page id=0 file=\"bench.png\"\n"
                       "chars count=95\n";
    char line[160];
    for (int id = 32; id < 127; ++id) {
        int cell = id - 32;
        std::snprintf(line, sizeof line,
                      "char id=%d x=%d y=%d width=12 height=16 xoffset=1 yoffset=3 "
                      "xadvance=14 page=0 chnl=15\n",
                      id, (cell % 16) * 16, (cell / 16) * 20);
        text += line;
    }
    text += "kernings count=676\n";
    for (int first = 'A'; first <= 'Z'; ++first) {
        for (int second = 'A'; second <= 'Z'; ++second) {
            std::snprintf(line, sizeof line, "kerning first=%d second=%d amount=%d\n", first,
                          second, (first + second) % 3 - 1);
            text += line;
        }
    }
    return text;
}

// Writes the font and its page to a temporary folder once and searches it.
const std::string& benchFont() {
    static const std::string name = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vv-label-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::abort();
        }
        std::ofstream(pattern + "/bench.fnt") << fontText();
        Image page;
        page.assign(256, 128, std::vector<uint8_t>(256 * 128 * 4, 255));
        std::string error;
        page.savePNG(pattern + "/bench.png", error);
        FileUtils::getInstance()->setSearchPaths({pattern});
        // Made before any label: the director's first construction drains the autorelease pool.
        Director::getInstance();
        return std::string("bench.fnt");
    }();
    return name;
}

// Runs body once per iteration after one warm-up call, and reports allocations per iteration.
template <typename Body> void measure(benchmark::State& state, Body body) {
    body(0);
    long before = allocation_counter::newCalls();
    int i = 1;
    for (auto _ : state) {
        body(i++);
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocation_counter::newCalls() - before) /
                           static_cast<double>(state.iterations()));
}

void BM_LabelNewNumberEveryFrame(benchmark::State& state) {
    Label* label = Label::createWithBMFont(benchFont(), "0");
    label->retain();
    RenderQueue queue;
    char buffer[32];
    std::string text;
    text.reserve(sizeof buffer);
    measure(state, [&](int i) {
        std::snprintf(buffer, sizeof buffer, "%d", i == 0 ? 99999 : (i * 37) % 100000);
        text.assign(buffer);
        label->setString(text);
        queue.clear();
        label->visit(queue, AffineTransform::kIdentity, 0);
        benchmark::DoNotOptimize(queue.size());
    });
    label->release();
    AutoreleasePool::current().drain();
}
BENCHMARK(BM_LabelNewNumberEveryFrame);

void BM_LabelSameTextEveryFrame(benchmark::State& state) {
    Label* label = Label::createWithBMFont(benchFont(), "12345");
    label->retain();
    const std::string text = "12345";
    measure(state, [&](int) {
        label->setString(text);
        benchmark::DoNotOptimize(label->getContentSize());
    });
    label->release();
    AutoreleasePool::current().drain();
}
BENCHMARK(BM_LabelSameTextEveryFrame);

void BM_LabelWrappedParagraph(benchmark::State& state) {
    Label* label = Label::createWithBMFont(benchFont(), "", TextHAlignment::CENTER, 600);
    label->retain();
    const std::string texts[2] = {
        "VANTU VIROR rides the motorbike taxi through the city: swipe up or down to change "
        "lanes, tap to jump, and collect coins for helmets, guns, grenades and super speed.",
        "The next district is now unlocked! Ride on to the bus stop, mind the potholes and the "
        "danfo buses, and keep your helmet on when the road gets rough out there."};
    measure(state, [&](int i) {
        label->setString(texts[i % 2]);
        benchmark::DoNotOptimize(label->getStringNumLines());
    });
    label->release();
    AutoreleasePool::current().drain();
}
BENCHMARK(BM_LabelWrappedParagraph);

void BM_BitmapFontParse(benchmark::State& state) {
    const std::string text = fontText();
    std::string error;
    for (auto _ : state) {
        std::shared_ptr<BitmapFont> font = BitmapFont::parse(text, "bench.fnt", error);
        benchmark::DoNotOptimize(font.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_BitmapFontParse)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
