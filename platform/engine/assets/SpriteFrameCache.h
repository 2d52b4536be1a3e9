// Sprite frames by name, shared by the whole game. Sprite sheets (a property list naming the
// frames of one picture) add theirs when loaded; sprites and frame animations look them up.
#pragma once

#include "engine/assets/SpriteFrame.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {

class TextureCache;

class SpriteFrameCache {
public:
    // The engine context's (core/Engine).
    static SpriteFrameCache* getInstance();

    // Sheets' pictures go into the texture cache the source gives at the time of loading (the
    // engine context gives its director's, which changes with the renderer).
    explicit SpriteFrameCache(std::function<TextureCache*()> textures);
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // Loads a sheet found through the file search, with its picture (metadata.textureFileName,
    // looked for beside the sheet first, then through the file search) and adds every frame.
    // Anything wrong (a malformed file or "{...}" string, a frame outside the picture, a missing
    // picture) adds nothing: false and one error line naming the file and the frame. A file
    // already loaded is not read again.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same for a sheet already parsed, on the given texture; source names it in errors.
    bool addSpriteFramesWithDictionary(const ValueMap& sheet, Texture2D* texture,
                                       const std::string& source);
    // Reads a sheet's frames without adding them: false and an error text when it is wrong.
    static bool parseSheet(const ValueMap& sheet, Texture2D* texture, const std::string& source,
                           std::vector<std::pair<std::string, RefPtr<SpriteFrame>>>& frames,
                           std::string& error);
    // Removes the frames the file added (those since replaced by another sheet stay).
    void removeSpriteFramesFromFile(const std::string& plist);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    // Retains the frame; a frame of the same name is replaced.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null (and one log line per name) when unknown.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }
    void removeSpriteFrameByName(const std::string& name);
    // Every frame and the memory of loaded sheets (their textures are released with them).
    void removeSpriteFrames();
    size_t size() const { return frames_.size(); }

private:
    struct LoadedSheet {
        // The frames it added; the pointers only tell whether the cache still holds them.
        std::vector<std::pair<std::string, const SpriteFrame*>> frames;
    };
    void addFrames(std::vector<std::pair<std::string, RefPtr<SpriteFrame>>>& frames,
                   LoadedSheet* sheet);

    std::function<TextureCache*()> textures_;
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::unordered_set<std::string> reportedMissing_;
    std::unordered_map<std::string, LoadedSheet> loadedSheets_; // by full path
};

} // namespace engine
