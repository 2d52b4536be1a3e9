// Sprite throughput of the engine's scene graph against raw SDL, drawing the same scene: a
// full-screen background and N turned, scaled, semi-transparent 64x64 sprites that drift every
// frame, at 1920 x 1080, on SDL's software renderer offscreen and on its accelerated renderer in
// a window. The window cases need a display (xvfb-run -a -s "-screen 0 1920x1080x24"); without
// one they are skipped. Time is wall time per frame; CPU is the whole process's (llvmpipe
// rasterises on threads of its own). Counters: heap allocations a frame once warm, the
// program's own (operator new) and SDL's (its malloc), and draw calls.
#include "sprites/EngineScene.h"
#include "sprites/RawSdlScene.h"
#include "sprites/SdlTarget.h"
#include "support/AllocationCounter.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <utility>

using bench::EngineScene;
using bench::RawSdlScene;
using bench::SdlTarget;
using Kind = SdlTarget::Kind;

// --- allocation counting ------------------------------------------------------------------------

namespace {

std::atomic<long> sdlAllocations{0};

#if SDL_VERSION_ATLEAST(2, 24, 0)
SDL_malloc_func sdlMalloc;
SDL_calloc_func sdlCalloc;
SDL_realloc_func sdlRealloc;
SDL_free_func sdlFree;

// SDL's own heap use, counted by wrapping its allocator before anything else calls SDL.
const bool sdlCounting = [] {
    SDL_GetOriginalMemoryFunctions(&sdlMalloc, &sdlCalloc, &sdlRealloc, &sdlFree);
    return SDL_SetMemoryFunctions(
               [](size_t size) {
                   sdlAllocations.fetch_add(1, std::memory_order_relaxed);
                   return sdlMalloc(size);
               },
               [](size_t count, size_t size) {
                   sdlAllocations.fetch_add(1, std::memory_order_relaxed);
                   return sdlCalloc(count, size);
               },
               [](void* memory, size_t size) {
                   sdlAllocations.fetch_add(1, std::memory_order_relaxed);
                   return sdlRealloc(memory, size);
               },
               [](void* memory) { sdlFree(memory); }) == 0;
}();
#else
const bool sdlCounting = false; // SDL before 2.24 cannot hand back its own allocator
#endif

} // namespace

// --- the cases
// ------------------------------------------------------------------------------------

namespace {

constexpr int kWarmUpFrames = 3;

// Runs drawFrame as the measured frame once warm, and reports allocations per frame.
template <typename DrawFrame> void measureFrames(benchmark::State& state, DrawFrame drawFrame) {
    for (int i = 0; i < kWarmUpFrames; ++i) {
        drawFrame();
    }
    long newBefore = allocation_counter::newCalls();
    long sdlBefore = sdlAllocations.load();
    for (auto _ : state) {
        drawFrame();
    }
    auto perFrame = [&state](long count) {
        return static_cast<double>(count) / static_cast<double>(state.iterations());
    };
    state.counters["allocs/frame"] = perFrame(allocation_counter::newCalls() - newBefore);
    if (sdlCounting) {
        state.counters["SDL allocs/frame"] = perFrame(sdlAllocations.load() - sdlBefore);
    }
    state.counters["sprites/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
}

void ours(benchmark::State& state, Kind kind) {
    std::string whyNot;
    std::unique_ptr<SdlTarget> target = SdlTarget::open(kind, whyNot);
    std::unique_ptr<engine::SdlRenderer> renderer =
        target ? target->createEngineRenderer(whyNot) : nullptr;
    if (!renderer) {
        state.SkipWithError(whyNot.c_str());
        return;
    }
    {
        EngineScene scene(std::move(renderer), static_cast<int>(state.range(0)));
        measureFrames(state, [&scene] { scene.drawFrame(); });
        state.counters["draw calls"] = static_cast<double>(scene.renderer().stats().drawCalls);
        state.SetLabel(scene.renderer().name());
    }
}

void raw(benchmark::State& state, Kind kind, RawSdlScene::Method method) {
    std::string whyNot;
    std::unique_ptr<SdlTarget> target = SdlTarget::open(kind, whyNot);
    SDL_Renderer* renderer = target ? target->createRawRenderer(whyNot) : nullptr;
    if (!renderer) {
        state.SkipWithError(whyNot.c_str());
        return;
    }
    RawSdlScene scene(renderer, static_cast<int>(state.range(0)), method);
    if (!scene.ok()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    measureFrames(state, [&scene] { scene.drawFrame(); });
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        state.SetLabel(info.name);
    }
}

void rawCopyEx(benchmark::State& state, Kind kind) {
    raw(state, kind, RawSdlScene::Method::COPY_EX);
}

void rawGeometry(benchmark::State& state, Kind kind) {
    raw(state, kind, RawSdlScene::Method::GEOMETRY);
}

// Renderer by renderer and count by count, the three drawings of one scene run next to each
// other, so a change in the machine's load between them skews their ratio least.
const bool registered = [] {
    for (auto [kind, renderer] :
         {std::pair{Kind::SOFTWARE, "software"}, std::pair{Kind::ACCELERATED, "accelerated"}}) {
        for (int sprites : {100, 1000, 10000}) {
            const std::string suffix = std::string("/") + renderer;
            for (benchmark::internal::Benchmark* b :
                 {benchmark::RegisterBenchmark(("ours" + suffix).c_str(), ours, kind),
                  benchmark::RegisterBenchmark(("rawCopyEx" + suffix).c_str(), rawCopyEx, kind),
                  benchmark::RegisterBenchmark(("rawGeometry" + suffix).c_str(), rawGeometry,
                                               kind)}) {
                b->Arg(sprites)
                    ->Unit(benchmark::kMillisecond)
                    ->MeasureProcessCPUTime()
                    ->UseRealTime();
            }
        }
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
