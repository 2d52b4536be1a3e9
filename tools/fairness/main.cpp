// vv-fairness: which obstacle patterns a player cannot clear. Every pattern of every district,
// at the scroll speed of every bus stop a run starts from, placed alone as the obstacle manager
// places it; the road planner searches every way through from a rider driving straight in each
// lane (docs/fairness.md explains the method).
//
//   vv-fairness [--assets DIR] [--district N] [--slack FRAMES] [--jobs N] [--markdown]
//
// --assets: the generated Resources (default: this build's); the obstacles' and the rider's
// pictures set their collision areas. --slack asks for that many frames of road to spare on each
// side of every hit area. --markdown prints the summary and tables of docs/fairness.md instead
// of the report.

#include "autopilot/FairnessTable.h"
#include "autopilot/PatternFairness.h"
#include "levels/LevelManager.h"
#include "run/VantuMan.h"

#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/storage/StoredSettings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

int usage() {
    std::fprintf(stderr, "usage: vv-fairness [--assets DIR] [--district 0-3] [--slack FRAMES] "
                         "[--jobs N] [--markdown]\n");
    return 2;
}

bool parseInt(const std::string& text, int lo, int hi, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < lo || value > hi)
        return false;
    out = static_cast<int>(value);
    return true;
}

// The settings store the rider reads (its sound setting) opens in a scratch folder, not in the
// player's data.
class ScratchData {
public:
    ScratchData() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vv-fairness-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~ScratchData() {
        StoredSettings::getInstance()->shutdown();
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    ScratchData(const ScratchData&) = delete;
    ScratchData& operator=(const ScratchData&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace

int main(int argc, char** argv) {
    std::string assets = std::string(VV_BINARY_DIR) + "/Resources";
    bool markdown = false;
    int only = -1;
    int slack = 0;
    int jobs = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--assets" && hasValue) {
            assets = argv[++i];
        } else if (arg == "--markdown") {
            markdown = true;
        } else if (arg == "--district" && hasValue) {
            if (!parseInt(argv[++i], 0, PatternFairness::kDistricts - 1, only)) {
                Log::write(LogLevel::ERROR, "fairness", "--district wants 0-%d, got \"%s\"",
                           PatternFairness::kDistricts - 1, argv[i]);
                return usage();
            }
        } else if (arg == "--slack" && hasValue) {
            if (!parseInt(argv[++i], 0, 30, slack)) {
                Log::write(LogLevel::ERROR, "fairness", "--slack wants 0-30 frames, got \"%s\"",
                           argv[i]);
                return usage();
            }
        } else if (arg == "--jobs" && hasValue) {
            if (!parseInt(argv[++i], 1, 64, jobs)) {
                Log::write(LogLevel::ERROR, "fairness", "--jobs wants 1-64, got \"%s\"", argv[i]);
                return usage();
            }
        } else {
            Log::write(LogLevel::ERROR, "fairness", "unknown or incomplete flag \"%s\"",
                       arg.c_str());
            return usage();
        }
    }
    std::error_code error;
    if (!std::filesystem::is_directory(assets, error)) {
        Log::write(LogLevel::ERROR, "fairness",
                   "no Resources folder at %s: build the resources target or pass --assets DIR",
                   assets.c_str());
        return 1;
    }

    // The catalogue and the obstacle manager chat at INFO on every district they set up.
    Log::setLevel(LogLevel::WARN);
    ScratchData scratch;
    if (scratch.path().empty()) {
        Log::write(LogLevel::ERROR, "fairness", "cannot make a scratch folder in %s",
                   std::filesystem::temp_directory_path().c_str());
        return 1;
    }
    FileUtils::getInstance()->setWritablePath(scratch.path());
    FileUtils::getInstance()->setSearchPaths({assets});
    FileUtils::getInstance()->setSearchResolutionsOrder({"scene3", "scene4", "sounds"});
    AudioEngine::getInstance()->useNullDevice();
    Director::getInstance()->setAnimationInterval(1.0 / 60.0);

    // The rider's first sheet stands for the whole art: without it every load would log.
    if (!FileUtils::getInstance()->isFileExist("withoutpowerups.plist")) {
        Log::write(LogLevel::ERROR, "fairness",
                   "no game art under %s (withoutpowerups.plist): build the resources target or "
                   "pass --assets DIR",
                   assets.c_str());
        return 1;
    }

    int status = 0;
    {
        RefPtr<VantuMan> rider(VantuMan::createVantuMan(0));
        if (!rider || rider->getContentSize().width <= 0) {
            Log::write(LogLevel::ERROR, "fairness",
                       "the rider has no picture under %s (withoutpowerups.plist)", assets.c_str());
            return 1;
        }
        PatternFairness fairness(PatternFairness::riderOf(*rider));
        fairness.setThreads(jobs);
        const std::string missing = fairness.missingPictures();
        if (!missing.empty()) {
            Log::write(LogLevel::ERROR, "fairness", "obstacles under %s: %s", assets.c_str(),
                       missing.c_str());
            return 1;
        }
        std::vector<FairnessTable::District> districts;
        for (int d = 0; d < PatternFairness::kDistricts; ++d) {
            if (only < 0 || only == d)
                districts.push_back(
                    FairnessTable::checkDistrict(fairness, d, static_cast<float>(slack)));
        }
        std::string text =
            markdown ? FairnessTable::markdown(districts) : FairnessTable::report(districts);
        if (slack > 0)
            text = "With " + std::to_string(slack) +
                   " frames of road to spare on each side of every hit area.\n\n" + text;
        std::fputs(text.c_str(), stdout);
        if (Log::errorCount() > 0) {
            std::fprintf(stderr, "vv-fairness: %ld errors logged\n", Log::errorCount());
            status = 1;
        }
    }
    Director::getInstance()->reset();
    return status;
}
