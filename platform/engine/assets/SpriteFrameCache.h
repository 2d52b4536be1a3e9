// Sprite frames by name, shared by the whole game (sheets add theirs when loaded).
#pragma once

#include "engine/assets/SpriteFrame.h"
#include "engine/base/RefPtr.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Retains the frame; a frame of the same name is replaced.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null (and one log line per name) when unknown.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    size_t size() const { return frames_.size(); }

private:
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::unordered_set<std::string> reportedMissing_;
};

} // namespace engine
