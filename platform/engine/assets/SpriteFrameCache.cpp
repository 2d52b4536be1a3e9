#include "engine/assets/SpriteFrameCache.h"

#include "engine/base/Log.h"

namespace engine {

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) {
        frames_[name] = frame;
        reportedMissing_.erase(name);
    }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it != frames_.end()) {
        return it->second.get();
    }
    if (reportedMissing_.insert(name).second) {
        ENGINE_ERROR("sprite frame '%s' not found (is its sheet loaded?)", name.c_str());
    }
    return nullptr;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    reportedMissing_.clear();
}

} // namespace engine
