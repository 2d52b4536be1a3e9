// The run's own per-frame work in LEKKI, the busiest district (five lanes): one
// Director::stepDrivenFrame on the null renderer, which runs GamePlay's scheduled callbacks
// (scroller, obstacle and coin placement and their collision tests, the rider's update). Frames
// are measured only once the pools are busy, and the heap allocations per such frame are
// counted. In the first case nobody steers, so when the rider crashes the run is started again
// outside the measurement; in the second the autopilot rides (lane changes, jumps, coins,
// pickups and their sounds), its own planning outside the measured frame, and the frames are
// counted by what the rider did in them.
#include "autopilot/Autopilot.h"
#include "economy/StorePlugin.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Config.h"
#include "engine/base/Log.h"
#include "engine/events/InputEvent.h"
#include "engine/events/KeyCode.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/StoredSettings.h"
#include "levels/BustopManager.h"
#include "levels/LevelManager.h"
#include "obstacles/BaseObstacle.h"
#include "obstacles/Coin.h"
#include "obstacles/CoinManager.h"
#include "obstacles/ObstacleManager.h"
#include "run/GamePlay.h"

#include <benchmark/benchmark.h>

// The counter comes with the allocation_counter library (bench/CMakeLists.txt links it to the
// benchmarks that report allocations); without it the frames are still timed.
#if __has_include("support/AllocationCounter.h")
#include "support/AllocationCounter.h"
#define VV_COUNT_ALLOCATIONS 1
#endif

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kDistrict = 3; // LEKKI
constexpr int kStop = 12;    // a late stop: the widest pattern pick
constexpr int kWarmFrames = 150;
constexpr int kBusyObjects = 6; // obstacles and coins on screen before a frame counts

// The game's Resources next to the benchmark's build folder, a fresh data folder, the
// launch's settings; once per program.
void prepareOnce() {
    static bool done = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        Log::setLevel(LogLevel::WARN);
        Clock::useDrivenTime();
        std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
        std::string resources = (exe.parent_path().parent_path() / "Resources").string();
        std::string data = (std::filesystem::temp_directory_path() / "vv-runbench-XXXXXX").string();
        if (!mkdtemp(data.data()))
            std::abort();
        FileUtils* files = FileUtils::getInstance();
        files->setWritablePath(data);
        files->setSearchPaths({resources});
        files->setSearchResolutionsOrder({"scene3", "scene4", "sounds"});
        StoredSettings::getInstance()->reopenForTests();
        Config::getInstance().set(kEconomySecretKey, "run-frame-bench:5Jq9#Lw2!Vz7$Rn");
        initializeStorePlugin();
        AudioEngine::getInstance()->end();
        // Before any texture: the renderer stays for every run.
        Director::getInstance()->reset();
        Director::getInstance()->setRenderer(std::make_unique<NullRenderer>());
        return true;
    }();
    (void)done;
}

long newCalls() {
#ifdef VV_COUNT_ALLOCATIONS
    return allocation_counter::newCalls();
#else
    return 0;
#endif
}

// Obstacles and coins visible now.
int objectsOnScreen() {
    int count = 0;
    if (obstacleManager)
        for (const auto& obstacle : obstacleManager->getAllObstacles())
            count += obstacle->isVisible() ? 1 : 0;
    if (coinManager)
        for (const auto& coin : coinManager->getCoins())
            count += coin->isVisible() ? 1 : 0;
    return count;
}

GamePlay* runLayer() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene)
        return nullptr;
    for (Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<GamePlay*>(child))
            return layer;
    return nullptr;
}

// A new run of the district from the stop, as its pin on the map starts one, stepped until the
// road is busy. False when the rider crashed on the way (the caller starts another).
bool startBusyRun() {
    Director* director = Director::getInstance();
    director->reset();
    director->getView().setDesignResolutionSize(1920, 1080, View::Policy::EXACT_FIT);
    director->setAnimationInterval(1.0 / 60.0);
    LevelManager* levels = LevelManager::getInstance();
    levels->setLevel(static_cast<LEVEL>(kDistrict));
    BustopManager::getInstance()->initBustops();
    levels->setCurrentBusstopCount(kStop);
    levels->setShowBustopBoard(false);
    director->runWithScene(GamePlay::createScene());
    for (int i = 0; i < kWarmFrames || objectsOnScreen() < kBusyObjects; ++i) {
        director->stepDrivenFrame();
        GamePlay* layer = runLayer();
        if (!layer || layer->isRunEnding() || i > 20 * kWarmFrames)
            return false;
    }
    return true;
}

void BM_LekkiRunFrame(benchmark::State& state) {
    prepareOnce();
    Director* director = Director::getInstance();
    long allocations = 0, allocatingFrames = 0, onScreen = 0, frames = 0, restarts = 0;
    while (!startBusyRun())
        ++restarts;
    for (auto _ : state) {
        long before = newCalls();
        director->stepDrivenFrame();
        long made = newCalls() - before;
        GamePlay* layer = runLayer();
        if (layer && !layer->isRunEnding()) {
            // The crash frame starts the crash and its overlay: not a steady-state frame.
            allocations += made;
            allocatingFrames += made > 0 ? 1 : 0;
            onScreen += objectsOnScreen();
            ++frames;
            continue;
        }
        state.PauseTiming();
        ++restarts;
        while (!startBusyRun())
            ++restarts;
        state.ResumeTiming();
    }
    const double counted = frames > 0 ? static_cast<double>(frames) : 1.0;
#ifdef VV_COUNT_ALLOCATIONS
    state.counters["allocs/frame"] = static_cast<double>(allocations) / counted;
    // Steady frames are meant to allocate nothing: the share that still does, in percent.
    state.counters["allocating %"] = 100.0 * static_cast<double>(allocatingFrames) / counted;
#else
    (void)allocations;
    (void)allocatingFrames;
#endif
    state.counters["on screen"] = static_cast<double>(onScreen) / counted;
    state.counters["runs"] = static_cast<double>(restarts + 1);
    director->reset();
}
BENCHMARK(BM_LekkiRunFrame)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// What a frame's input was, for counting allocations by cause.
enum FrameKind { DRIVING, LANE_CHANGE, JUMP, KINDS };

void BM_LekkiSteeredRunFrame(benchmark::State& state) {
    prepareOnce();
    Director* director = Director::getInstance();
    long allocations[KINDS] = {}, frames[KINDS] = {}, allocatingFrames = 0, restarts = 0;
    auto autopilot = std::make_unique<Autopilot>();
    std::vector<InputEvent> input;
    while (!startBusyRun())
        ++restarts;
    for (auto _ : state) {
        FrameKind kind = DRIVING;
        for (const InputEvent& event : input) {
            if (event.type == InputEvent::Type::KEY_DOWN)
                kind = event.key == KeyCode::SPACE ? JUMP : LANE_CHANGE;
            director->queueInput(event);
        }
        input.clear();
        long before = newCalls();
        director->stepDrivenFrame();
        long made = newCalls() - before;
        GamePlay* layer = runLayer();
        if (layer && !layer->isRunEnding()) {
            allocations[kind] += made;
            allocatingFrames += made > 0 ? 1 : 0;
            ++frames[kind];
            state.PauseTiming();
            autopilot->afterFrame(input);
            state.ResumeTiming();
            continue;
        }
        // A crash (the autopilot seldom meets one) or the stop reached: a new run.
        state.PauseTiming();
        ++restarts;
        input.clear();
        autopilot = std::make_unique<Autopilot>();
        while (!startBusyRun())
            ++restarts;
        state.ResumeTiming();
    }
    const long counted = frames[DRIVING] + frames[LANE_CHANGE] + frames[JUMP];
    const auto per = [](long made, long over) {
        return over > 0 ? static_cast<double>(made) / static_cast<double>(over) : 0.0;
    };
#ifdef VV_COUNT_ALLOCATIONS
    state.counters["allocs/frame"] =
        per(allocations[DRIVING] + allocations[LANE_CHANGE] + allocations[JUMP], counted);
    state.counters["allocating %"] = 100.0 * per(allocatingFrames, counted);
    state.counters["allocs/lane change"] = per(allocations[LANE_CHANGE], frames[LANE_CHANGE]);
    state.counters["allocs/jump"] = per(allocations[JUMP], frames[JUMP]);
    state.counters["allocs/other frame"] = per(allocations[DRIVING], frames[DRIVING]);
#else
    (void)allocatingFrames;
    (void)per;
#endif
    state.counters["inputs"] = static_cast<double>(frames[LANE_CHANGE] + frames[JUMP]);
    state.counters["runs"] = static_cast<double>(restarts + 1);
    director->reset();
}
BENCHMARK(BM_LekkiSteeredRunFrame)->Unit(benchmark::kMicrosecond)->Iterations(20000);

} // namespace

BENCHMARK_MAIN();
