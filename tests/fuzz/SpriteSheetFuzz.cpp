// Sprite sheets are property lists naming rectangles of a picture: any parsed sheet must give
// frames that lie inside the picture, or an error, and the frames must draw without fault.
#include "engine/assets/PlistReader.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace engine;

namespace {

Texture2D* picture() {
    static NullRenderer renderer;
    static Texture2D* texture = [] {
        // The director (made on first use, by the first sprite's destruction) must exist before
        // this texture: it refuses to start while textures of another renderer are alive.
        Director::getInstance();
        Image image;
        image.assign(128, 128, std::vector<uint8_t>(128 * 128 * 4, 255));
        Texture2D* made = Texture2D::create(&renderer, renderer.createTexture(image), 128, 128);
        made->retain();
        return made;
    }();
    return texture;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Value root;
    std::string error;
    if (!PlistReader::parse(reinterpret_cast<const char*>(data), size, "fuzz", root, error) ||
        root.getType() != Value::Type::MAP) {
        return 0;
    }
    std::vector<std::pair<std::string, RefPtr<SpriteFrame>>> frames;
    Texture2D* texture = picture();
    if (SpriteFrameCache::parseSheet(root.asValueMap(), texture, "fuzz", frames, error)) {
        RenderQueue queue;
        for (const auto& [name, frame] : frames) {
            const Rect& rect = frame->getRect();
            float wide = frame->isRotated() ? rect.size.height : rect.size.width;
            float high = frame->isRotated() ? rect.size.width : rect.size.height;
            if (rect.origin.x < 0 || rect.origin.y < 0 || rect.origin.x + wide > 128 ||
                rect.origin.y + high > 128) {
                __builtin_trap(); // a frame accepted outside its picture
            }
            Sprite* sprite = Sprite::createWithSpriteFrame(frame.get());
            sprite->setFlippedX(name.size() % 2 == 1);
            sprite->draw(queue, AffineTransform::kIdentity, 0);
        }
    } else if (!frames.empty()) {
        __builtin_trap(); // a rejected sheet hands back nothing
    }
    frames.clear();
    AutoreleasePool::current().drain();
    return 0;
}
