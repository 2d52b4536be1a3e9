// The soak: many autopilot runs one after another in one process, cycling over every district
// and every stop, each back to an empty scene afterwards. Between runs it records the live
// objects, textures, resident memory and error lines, and checks that none of them creeps up.
// VV_SOAK_RUNS sets the number of runs (50 by default), VV_SOAK_CSV a file for the per-run
// figures.
#include "autopilot/Autopilot.h"
#include "game/run/GamePlayTest.h"

#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/events/InputEvent.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr int kDistricts = 4;
constexpr int kDefaultRuns = 50;
// Three minutes of game time: longer than the longest segment with its overlay.
constexpr int kFrameCap = 3 * 60 * 60;
// Resident memory may grow this much from the baseline run to the last one.
constexpr long kRssGrowthLimitKb = 5 * 1024;
// Memory is compared from this run on (or from half the runs, when there are fewer).
constexpr int kRssBaselineRun = 50;

enum class Outcome { STOP, DISTRICT_END, CRASH, STOPPED, FRAME_CAP };

const char* outcomeName(Outcome outcome) {
    switch (outcome) {
    case Outcome::STOP:
        return "stop";
    case Outcome::DISTRICT_END:
        return "district end";
    case Outcome::CRASH:
        return "crash";
    case Outcome::STOPPED:
        return "autopilot stopped";
    case Outcome::FRAME_CAP:
        return "frame cap";
    }
    return "?";
}

// What one run did and what was alive after it, back on the empty scene.
struct RunRecord {
    int district = 0;
    int stop = 0;
    int frames = 0;
    int stopsReached = 0;
    Outcome outcome = Outcome::FRAME_CAP;
    int64_t refs = 0;
    long textures = 0;
    // Of those, the textures the cache keeps: it fills as pictures are first asked for.
    long cachedTextures = 0;
    long rssKb = 0;
    long errors = 0;
};

// VmRSS of this process in kB, 0 when /proc cannot tell.
long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

int soakRuns() {
    const char* text = std::getenv("VV_SOAK_RUNS");
    if (!text || !*text)
        return kDefaultRuns;
    char* end = nullptr;
    const long runs = std::strtol(text, &end, 10);
    if (*end != '\0' || runs < 1 || runs > 1000000) {
        engine::Log::write(engine::LogLevel::WARN, "soak",
                           "VV_SOAK_RUNS=\"%s\" is not a run count (1-1000000): running %d", text,
                           kDefaultRuns);
        return kDefaultRuns;
    }
    return static_cast<int>(runs);
}

class SoakTest : public GamePlayTest {
protected:
    void SetUp() override {
        GamePlayTest::SetUp();
        // The fixture's sink keeps every line: a thousand runs of them would be the growth.
        engine::Log::setLevel(engine::LogLevel::INFO);
        engine::Log::setSink(
            [this](engine::LogLevel level, const std::string& tag, const std::string& text) {
                if (level == engine::LogLevel::ERROR && errorLines_.size() < 20)
                    errorLines_.push_back("run " + std::to_string(currentRun_) + ": " + tag + ": " +
                                          text);
            });
        // The empty scene every run starts from and comes back to.
        director()->runWithScene(engine::Scene::create());
        stepFrames(2);
    }

    RunRecord ride(int run) {
        currentRun_ = run;
        RunRecord record;
        record.district = run % kDistricts;
        LevelManager* levels = LevelManager::getInstance();
        levels->setLevel(static_cast<LEVEL>(record.district));
        record.stop = (run / kDistricts) % levels->getNoOfBusStops();
        // Every board shown lengthens the district's segments for the life of the process;
        // each run rides the segment a fresh start would.
        auto [first, inserted] =
            segmentSeconds_.try_emplace(record.district, levels->getBustopDistance());
        if (!inserted)
            levels->setBustopDistance(first->second);

        // What pressing the stop's pin does.
        BustopManager::getInstance()->initBustops();
        levels->setCurrentBusstopCount(record.stop);
        director()->replaceScene(GamePlay::createScene());
        stepFrames(1);
        GamePlay* layer = nullptr;
        for (engine::Node* child : director()->getRunningScene()->getChildren()) {
            if (auto* found = dynamic_cast<GamePlay*>(child))
                layer = found;
        }
        if (!layer) {
            ADD_FAILURE() << "run " << run << ": no run layer for district " << record.district
                          << " stop " << record.stop;
            return record;
        }

        // Until the first overlay (the stop, the district's end or the failure after a crash),
        // or the autopilot gives up.
        Autopilot autopilot;
        std::vector<engine::InputEvent> events;
        while (record.frames < kFrameCap && layer->getShownResults().empty() &&
               !(autopilot.isStopped() && !layer->isRunEnding())) {
            events.clear();
            autopilot.afterFrame(events);
            for (const engine::InputEvent& event : events)
                director()->queueInput(event);
            stepFrames(1);
            ++record.frames;
        }
        // The autopilot counts the stop in the frame after its overlay.
        events.clear();
        autopilot.afterFrame(events);
        record.stopsReached = autopilot.getStopsReached();
        if (!layer->getShownResults().empty()) {
            switch (layer->getShownResults().back().overlay) {
            case GamePlay::ResultOverlay::FAILURE:
                record.outcome = Outcome::CRASH;
                break;
            case GamePlay::ResultOverlay::STOP_COMPLETE:
                record.outcome = Outcome::STOP;
                break;
            case GamePlay::ResultOverlay::DISTRICT_COMPLETE:
            case GamePlay::ResultOverlay::CREDITS:
                record.outcome = Outcome::DISTRICT_END;
                break;
            }
        } else if (autopilot.isStopped()) {
            record.outcome = Outcome::STOPPED;
        }

        // Back to an empty scene: the old one goes in the next frame, its autoreleased
        // objects at that frame's end.
        director()->replaceScene(engine::Scene::create());
        stepFrames(2);
        record.refs = engine::Ref::liveCount();
        record.textures = engine::Texture2D::liveCount();
        record.cachedTextures = static_cast<long>(director()->getTextureCache()->size());
        record.rssKb = residentKb();
        record.errors = engine::Log::errorCount();
        return record;
    }

    static void writeCsv(const std::vector<RunRecord>& records) {
        const char* path = std::getenv("VV_SOAK_CSV");
        if (!path || !*path)
            return;
        std::ofstream out(path);
        if (!out) {
            engine::Log::write(engine::LogLevel::WARN, "soak", "VV_SOAK_CSV: cannot write \"%s\"",
                               path);
            return;
        }
        out << "run,district,stop,frames,stops_reached,outcome,refs,textures,cached_textures,"
               "rss_kb,errors\n";
        for (size_t i = 0; i < records.size(); ++i) {
            const RunRecord& r = records[i];
            out << i << ',' << r.district << ',' << r.stop << ',' << r.frames << ','
                << r.stopsReached << ',' << outcomeName(r.outcome) << ',' << r.refs << ','
                << r.textures << ',' << r.cachedTextures << ',' << r.rssKb << ',' << r.errors
                << '\n';
        }
    }

    static void printSummary(const std::vector<RunRecord>& records, double seconds) {
        std::array<int, kDistricts> runs{};
        std::map<Outcome, int> outcomes;
        long frames = 0;
        int stops = 0;
        for (const RunRecord& r : records) {
            ++runs[static_cast<size_t>(r.district)];
            ++outcomes[r.outcome];
            frames += r.frames;
            stops += r.stopsReached;
        }
        const RunRecord& first = records.front();
        const RunRecord& last = records.back();
        std::printf("soak: %zu runs, %ld frames (%.1f min of game time) in %.1f s\n",
                    records.size(), frames, static_cast<double>(frames) / 3600.0, seconds);
        for (int d = 0; d < kDistricts; ++d)
            std::printf("soak:   %s: %d runs\n",
                        LevelManager::levelNames[static_cast<size_t>(d)].c_str(),
                        runs[static_cast<size_t>(d)]);
        for (const auto& [outcome, count] : outcomes)
            std::printf("soak:   ended at %s: %d\n", outcomeName(outcome), count);
        std::printf("soak:   stops reached: %d\n", stops);
        std::printf("soak:   live objects first/last run: %lld / %lld\n",
                    static_cast<long long>(first.refs), static_cast<long long>(last.refs));
        std::printf("soak:   textures first/last run: %ld / %ld (cached %ld / %ld)\n",
                    first.textures, last.textures, first.cachedTextures, last.cachedTextures);
        const size_t baseline = std::min<size_t>(kRssBaselineRun, records.size() / 2);
        std::printf("soak:   resident memory first / run %zu / last: %ld / %ld / %ld kB\n",
                    baseline + 1, first.rssKb, records[baseline].rssKb, last.rssKb);
        std::printf("soak:   error lines: %ld\n", last.errors);
    }

    std::vector<std::string> errorLines_;
    std::map<int, float> segmentSeconds_;
    int currentRun_ = 0;
};

TEST_F(SoakTest, RunAfterRunLeavesNoObjectsTexturesMemoryOrErrorsBehind) {
    const int runs = soakRuns();
    std::vector<RunRecord> records;
    records.reserve(static_cast<size_t>(runs));
    const long errorsBefore = engine::Log::errorCount();
    const auto start = std::chrono::steady_clock::now();
    for (int run = 0; run < runs; ++run) {
        records.push_back(ride(run));
        if (HasFatalFailure() || HasNonfatalFailure())
            break;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(records.size(), static_cast<size_t>(runs));
    writeCsv(records);
    printSummary(records, seconds);

    std::ostringstream errors;
    for (const std::string& line : errorLines_)
        errors << "\n  " << line;
    EXPECT_EQ(records.back().errors, errorsBefore) << "error lines:" << errors.str();

    // A run leaves exactly what the first run of its district left, besides the pictures the
    // texture cache keeps from their first use (a district's sheets, a power-up or overlay seen
    // for the first time, the credits). The district's pins stay with the pin manager until the
    // next map, so the counts differ by district, never by run.
    std::map<int, const RunRecord*> reference;
    for (size_t i = 0; i < records.size(); ++i) {
        const RunRecord& r = records[i];
        const RunRecord*& ref = reference[r.district];
        if (!ref) {
            ref = &r;
            continue;
        }
        const bool same = r.refs - r.cachedTextures == ref->refs - ref->cachedTextures &&
                          r.textures - r.cachedTextures == ref->textures - ref->cachedTextures;
        EXPECT_TRUE(same) << "after run " << i << " (district " << r.district << ", stop " << r.stop
                          << "): " << r.refs << " live objects, " << r.textures << " textures, "
                          << r.cachedTextures << " cached; after run " << ref - records.data()
                          << ": " << ref->refs << ", " << ref->textures << ", "
                          << ref->cachedTextures;
        if (!same)
            break;
    }
    // The cache holds each picture once: from the run that rode the last stop not ridden
    // before, it is full.
    size_t mostStops = 1;
    for (const std::vector<std::string>& stops : LevelManager::bustopNames)
        mostStops = std::max(mostStops, stops.size());
    const size_t everyStopRidden = kDistricts * mostStops - 1;
    for (size_t i = everyStopRidden + 1; i < records.size(); ++i)
        ASSERT_EQ(records[i].cachedTextures, records[everyStopRidden].cachedTextures)
            << "cached textures after run " << i;

    // The sanitizers keep freed memory in quarantine: resident memory says nothing there.
    if (!kSanitized && records.size() >= 2) {
        const size_t baseline = std::min<size_t>(kRssBaselineRun, records.size() / 2);
        EXPECT_LT(records.back().rssKb - records[baseline].rssKb, kRssGrowthLimitKb)
            << "resident memory from run " << baseline + 1 << " to the last";
    }
}

} // namespace
