// What a frame pays for one stored write: a stored-setting write and a purchase, 10,000 each,
// timed one by one (median, p99, worst), back to back and in game-like bursts with pauses in
// which the background checkpoints run; beside them, the peer: a bare SQLite commit with the
// same pragmas and no store around it, so the machine's own noise shows in the same run.
// Files go to a fresh folder under $TMPDIR (or the folder given as the first argument): the
// figures are those of that disk.
#include "goods/Store.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/storage/StoredSettings.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

const int kSamples = 10000;

// The game's catalogue as far as the bench needs it.
class BenchAssets : public goods::StoreAssets {
public:
    BenchAssets() {
        currencies_.pushBack(goods::VirtualCurrency::create("Coins", "", "coins"));
        goods_.pushBack(goods::SingleUseVG::create(
            goods::PurchaseWithVirtualItem::create("coins", 1500), "Speed", "", "super_speed"));
    }
    int getVersion() override { return 0; }
    engine::RefVector<goods::VirtualCurrency> getCurrencies() override { return currencies_; }
    engine::RefVector<goods::SingleUseVG> getGoods() override { return goods_; }
    engine::RefVector<goods::VirtualCurrencyPack> getCurrencyPacks() override { return {}; }
    engine::RefVector<goods::VirtualCategory> getCategories() override { return {}; }

private:
    engine::RefVector<goods::VirtualCurrency> currencies_;
    engine::RefVector<goods::SingleUseVG> goods_;
};

struct Figures {
    double median = 0;
    double p99 = 0;
    double worst = 0;
};

// Times each call; between bursts of burstLength calls it sleeps pauseMs (0: back to back).
Figures measure(const std::function<bool()>& call, int burstLength, int pauseMs) {
    std::vector<double> times;
    times.reserve(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        if (pauseMs > 0 && i > 0 && i % burstLength == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        }
        auto start = std::chrono::steady_clock::now();
        bool ok = call();
        auto end = std::chrono::steady_clock::now();
        if (!ok) {
            std::fprintf(stderr, "a stored write failed at sample %d\n", i);
            std::exit(1);
        }
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[times.size() * 99 / 100], times.back()};
}

void print(const char* name, const Figures& figures, long checkpoints) {
    std::printf("| %-54s | %8.4f | %8.4f | %8.4f | %11ld |\n", name, figures.median, figures.p99,
                figures.worst, checkpoints);
}

} // namespace

int main(int argc, char** argv) {
    engine::Log::setLevel(engine::LogLevel::WARN);
    std::string folder;
    if (argc > 1) {
        folder = argv[1];
    } else {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vv-storage-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::fprintf(stderr, "cannot make a temporary folder\n");
            return 1;
        }
        folder = pattern;
    }
    std::printf("%d samples per case, files in %s, times in ms\n\n", kSamples, folder.c_str());
    std::printf("| %-54s | %8s | %8s | %8s | %11s |\n", "case", "median", "p99", "worst",
                "checkpoints");
    std::printf("|%s|%s|%s|%s|%s|\n", std::string(56, '-').c_str(), std::string(10, '-').c_str(),
                std::string(10, '-').c_str(), std::string(10, '-').c_str(),
                std::string(13, '-').c_str());

    struct Pace {
        const char* label;
        int burst;
        int pauseMs;
    };
    // Back to back no checkpoint can run (the writer is never quiet); in bursts of 500 with
    // 300 ms pauses they run in the pauses, as they would between a game's writes.
    const Pace paces[] = {{"back to back", kSamples, 0}, {"bursts of 500, 300 ms apart", 500, 300}};
    for (const Pace& pace : paces) {
        std::string file = folder + "/settings-" + std::to_string(pace.burst) + ".sqlite";
        engine::StoredSettings settings(file);
        int counter = settings.getInt("number_of_games_played", 0);
        Figures figures =
            measure([&] { return settings.setInt("number_of_games_played", ++counter); },
                    pace.burst, pace.pauseMs);
        std::string name = std::string("stored-setting write, ") + pace.label;
        print(name.c_str(), figures, settings.databaseForTests().backgroundCheckpointCount());
    }
    for (const Pace& pace : paces) {
        std::string file = folder + "/economy-" + std::to_string(pace.burst) + ".sqlite";
        goods::Store store(file);
        auto* assets = new BenchAssets();
        store.initialize("a secret of the bench, 38 characters..", assets, {});
        assets->release();
        goods::Error error;
        store.give("coins", kSamples * 1500, error);
        Figures figures =
            measure([&] { return store.buy("super_speed", error); }, pace.burst, pace.pauseMs);
        std::string name = std::string("purchase, ") + pace.label;
        print(name.c_str(), figures, store.databaseForTests().backgroundCheckpointCount());
    }
    {
        goods::Store store(folder + "/economy-read.sqlite");
        auto* assets = new BenchAssets();
        store.initialize("a secret of the bench, 38 characters..", assets, {});
        assets->release();
        goods::Error error;
        store.give("coins", 12345, error);
        Figures figures =
            measure([&] { return store.getBalance("coins", error) == 12345; }, kSamples, 0);
        print("balance read (the HUD's), back to back", figures, 0);
    }
    for (const Pace& pace : paces) {
        // The peer: what SQLite alone costs for the same commit on the same disk.
        std::string file = folder + "/bare-" + std::to_string(pace.burst) + ".sqlite";
        sqlite3* bare = nullptr;
        sqlite3_open(file.c_str(), &bare);
        sqlite3_exec(bare,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; "
                     "PRAGMA wal_autocheckpoint=0; CREATE TABLE settings (key TEXT PRIMARY KEY "
                     "NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* replace = nullptr;
        sqlite3_prepare_v2(bare, "INSERT OR REPLACE INTO settings VALUES (?1, 'int', ?2)", -1,
                           &replace, nullptr);
        int counter = 0;
        Figures figures = measure(
            [&] {
                sqlite3_bind_text(replace, 1, "number_of_games_played", -1, SQLITE_STATIC);
                sqlite3_bind_int(replace, 2, ++counter);
                int rc = sqlite3_step(replace);
                sqlite3_reset(replace);
                return rc == SQLITE_DONE;
            },
            pace.burst, pace.pauseMs);
        std::string name = std::string("peer: bare SQLite commit, ") + pace.label;
        print(name.c_str(), figures, 0);
        sqlite3_finalize(replace);
        sqlite3_close(bare);
    }
    engine::AutoreleasePool::current().drain();
    if (argc <= 1) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    return 0;
}
