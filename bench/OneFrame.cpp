// One steady-state frame of the sprite scene (1,000 sprites unless given, 1920 x 1080, SDL's
// software renderer offscreen) drawn by the engine ("ours"), by raw SDL_RenderCopyExF calls
// ("raw") or by one raw SDL_RenderGeometry call ("raw-geometry"), for counting instructions:
// callgrind-frame.sh collects drawMeasuredFrame alone (--toggle-collect), after warm-up frames
// that fill every buffer.
#include "sprites/EngineScene.h"
#include "sprites/RawSdlScene.h"
#include "sprites/SdlTarget.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr int kDefaultSprites = 1000;
constexpr int kMaxSprites = 1000000;
constexpr int kWarmUpFrames = 3;

[[gnu::noinline]] void drawMeasuredFrame(const std::function<void()>& drawFrame) {
    drawFrame();
}

int run(const std::function<void()>& drawFrame) {
    for (int i = 0; i < kWarmUpFrames; ++i) {
        drawFrame();
    }
    drawMeasuredFrame(drawFrame);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const char* mode = argc >= 2 ? argv[1] : "";
    const bool geometry = std::strcmp(mode, "raw-geometry") == 0;
    int sprites = kDefaultSprites;
    if (argc == 3) {
        char* end = nullptr;
        long count = std::strtol(argv[2], &end, 10);
        sprites = *end == '\0' && count >= 0 && count <= kMaxSprites ? static_cast<int>(count) : -1;
    }
    if ((std::strcmp(mode, "ours") != 0 && std::strcmp(mode, "raw") != 0 && !geometry) ||
        argc > 3 || sprites < 0) {
        std::fprintf(stderr, "usage: OneFrame ours|raw|raw-geometry [SPRITES, 0 to %d]\n",
                     kMaxSprites);
        return 2;
    }
    std::string whyNot;
    std::unique_ptr<bench::SdlTarget> target =
        bench::SdlTarget::open(bench::SdlTarget::Kind::SOFTWARE, whyNot);
    if (std::strcmp(mode, "ours") == 0) {
        std::unique_ptr<engine::SdlRenderer> renderer = target->createEngineRenderer(whyNot);
        if (!renderer) {
            std::fprintf(stderr, "OneFrame: %s\n", whyNot.c_str());
            return 1;
        }
        bench::EngineScene scene(std::move(renderer), sprites);
        return run([&scene] { scene.drawFrame(); });
    }
    SDL_Renderer* renderer = target->createRawRenderer(whyNot);
    if (!renderer) {
        std::fprintf(stderr, "OneFrame: %s\n", whyNot.c_str());
        return 1;
    }
    bench::RawSdlScene scene(renderer, sprites,
                             geometry ? bench::RawSdlScene::Method::GEOMETRY
                                      : bench::RawSdlScene::Method::COPY_EX);
    return run([&scene] { scene.drawFrame(); });
}
