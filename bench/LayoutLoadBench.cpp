// What the game's layouts cost on the start path: every .csb in the build's Resources (or in the
// folder given as the first argument) read as text and checked (LayoutParser: the JSON reading
// and the format's rules), and loaded as the screens load them, a node tree and a timeline from
// the file, parse included (LayoutLoader with its cache purged). Pictures go through the texture
// cache, so after the first pass only the layouts themselves are measured.
#include "engine/assets/FileUtils.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/LayoutParser.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct LayoutFile {
    std::string name; // as the game asks for it ("hud.csb")
    std::string text;
};

std::filesystem::path& resourcesFolder() {
    static std::filesystem::path folder;
    return folder;
}

// Every layout below the folder, by name; read once.
const std::vector<LayoutFile>& layouts() {
    static const std::vector<LayoutFile> files = [] {
        std::vector<LayoutFile> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(resourcesFolder())) {
            if (entry.is_regular_file() && entry.path().extension() == ".csb") {
                std::ifstream in(entry.path(), std::ios::binary);
                std::ostringstream text;
                text << in.rdbuf();
                found.push_back({entry.path().filename().string(), text.str()});
            }
        }
        std::sort(found.begin(), found.end(),
                  [](const LayoutFile& a, const LayoutFile& b) { return a.name < b.name; });
        return found;
    }();
    return files;
}

size_t totalBytes() {
    size_t bytes = 0;
    for (const LayoutFile& file : layouts()) {
        bytes += file.text.size();
    }
    return bytes;
}

void prepareOnce() {
    static bool done = [] {
        Log::setLevel(LogLevel::WARN);
        FileUtils* files = FileUtils::getInstance();
        files->setSearchPaths({resourcesFolder().string()});
        files->setSearchResolutionsOrder({"scene3", "scene4", "sounds"});
        Director::getInstance()->reset();
        Director::getInstance()->setRenderer(std::make_unique<NullRenderer>());
        // One pass first: the pictures stay in the texture cache for the measured ones.
        for (const LayoutFile& file : layouts()) {
            LayoutLoader::createNode(file.name);
        }
        AutoreleasePool::current().drain();
        return true;
    }();
    (void)done;
}

void BM_ParseEveryLayout(benchmark::State& state) {
    const auto& files = layouts();
    std::string error;
    for (auto _ : state) {
        for (const LayoutFile& file : files) {
            auto data = LayoutParser::parse(file.text, file.name, error);
            if (!data) {
                state.SkipWithError((file.name + ": " + error).c_str());
                return;
            }
            benchmark::DoNotOptimize(data);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * totalBytes()));
    state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_ParseEveryLayout)->Unit(benchmark::kMicrosecond);

void BM_LoadEveryLayout(benchmark::State& state) {
    prepareOnce();
    const auto& files = layouts();
    for (auto _ : state) {
        LayoutLoader::purgeCache();
        for (const LayoutFile& file : files) {
            Node* root = LayoutLoader::createNode(file.name);
            ActionTimeline* timeline = LayoutLoader::createTimeline(file.name);
            if (!root || !timeline) {
                state.SkipWithError((file.name + " did not load").c_str());
                return;
            }
            benchmark::DoNotOptimize(root);
            benchmark::DoNotOptimize(timeline);
        }
        AutoreleasePool::current().drain();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * totalBytes()));
    state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_LoadEveryLayout)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc > 1) {
        resourcesFolder() = argv[1];
    } else {
        std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
        resourcesFolder() = exe.parent_path().parent_path() / "Resources";
    }
    if (layouts().empty()) {
        std::fprintf(stderr, "LayoutLoadBench: no .csb file under %s\n",
                     resourcesFolder().string().c_str());
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
