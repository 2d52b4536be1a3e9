// vv-preview: renders layouts with the real engine, headless, into a PNG, so art can be judged
// as the game will show it.
//
//   vv-preview --assets DIR --out FILE.png [--sheet NAME.plist]... [--at FRAMES]
//              [--size WxH] LAYOUT.csb...
//
// The layouts are stacked in the order given over a black screen; each one's timeline plays
// from frame 0 for FRAMES frames (default 0: as the file sets them) before the shot.

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/render/Image.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace engine;

namespace {

int usage() {
    std::fprintf(stderr, "usage: vv-preview --assets DIR --out FILE.png [--sheet NAME.plist]... "
                         "[--at FRAMES] [--size WxH] LAYOUT.csb...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string assets, out;
    std::vector<std::string> sheets, layouts;
    int frames = 0, width = 1920, height = 1080;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--assets" && hasValue) {
            assets = argv[++i];
        } else if (arg == "--out" && hasValue) {
            out = argv[++i];
        } else if (arg == "--sheet" && hasValue) {
            sheets.push_back(argv[++i]);
        } else if (arg == "--at" && hasValue) {
            frames = std::atoi(argv[++i]);
        } else if (arg == "--size" && hasValue) {
            // sscanf returns how many numbers it read: "640x360" gives 2, while "640" gives 1 and
            // ends in the usage text.
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2)
                return usage();
        } else if (!arg.empty() && arg[0] != '-') {
            layouts.push_back(arg);
        } else {
            // A flag that stands last without its value ends up here too, since the tests above
            // also need hasValue.
            return usage();
        }
    }
    if (assets.empty() || out.empty() || layouts.empty())
        return usage();

    FileUtils::getInstance()->setSearchPaths({assets});
    FileUtils::getInstance()->setSearchResolutionsOrder({"scene3", "scene4", "sounds"});
    Director* director = Director::getInstance();
    director->getView().setFrameSize(float(width), float(height));
    // The design size stays 1920x1080 whatever --size says, so layouts keep their coordinates and
    // only the output size changes.
    director->getView().setDesignResolutionSize(1920, 1080, View::Policy::EXACT_FIT);
    director->setRenderer(SdlRenderer::createOffscreen(width, height));
    for (const std::string& sheet : sheets) {
        // Sheets are registered before any layout is built, so that the frames they hold are there
        // when the layouts load.
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }

    Scene* scene = Scene::create();
    for (const std::string& file : layouts) {
        Node* root = LayoutLoader::createNode(file);
        if (!root) {
            std::fprintf(stderr, "vv-preview: cannot load %s\n", file.c_str());
            // One layout that cannot be loaded ends the run before anything is drawn, so no PNG
            // with a layer missing is written.
            return 1;
        }
        scene->addChild(root);
        if (frames > 0) {
            ActionTimeline* timeline = LayoutLoader::createTimeline(file);
            // A layout without a timeline is not an error; it is shown as loaded.
            if (timeline) {
                root->runAction(timeline);
                timeline->gotoFrameAndPlay(0, false);
            }
        }
    }
    director->runWithScene(scene);
    bool saved = false;
    std::string error;
    // The hook refers to locals of main, which stay alive through the steps below. savePNG runs
    // only if readPixels succeeded, so error stays empty when the pixels could not be read.
    director->beforePresent = [&](Renderer& renderer) {
        Image image;
        saved = renderer.readPixels(image) && image.savePNG(out, error);
    };
    // Runs frames + 1 steps, and only the last takes the picture. With --at 2, steps 0 and 1
    // advance the timelines and step 2 is saved; with the default 0 the single step is the shot.
    for (int i = 0; i <= frames; ++i) {
        if (i < frames) {
            auto keep = director->beforePresent;
            // With the hook off, the steps on the way do not read back pixels or write a PNG; the
            // copy in keep puts it back for the final one.
            director->beforePresent = nullptr;
            director->stepDrivenFrame();
            director->beforePresent = keep;
        } else {
            director->stepDrivenFrame();
        }
    }
    director->reset();
    // saved also stays false if the hook was never called, so a missing picture is reported in
    // that case too.
    if (!saved) {
        std::fprintf(stderr, "vv-preview: could not save %s %s\n", out.c_str(), error.c_str());
        return 1;
    }
    // Errors logged along the way are only printed: the exit status stays 0 once the picture is
    // written.
    std::printf("vv-preview: %s (%ld errors logged)\n", out.c_str(), Log::errorCount());
    return 0;
}
