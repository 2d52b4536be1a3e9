// Loads pictures once and keeps them as textures, keyed by their full path: the second request
// for a file returns the same texture. The director owns one; free it before its renderer.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {

class Image;
class Renderer;

class TextureCache {
public:
    explicit TextureCache(Renderer& renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Finds the file through FileUtils, decodes and uploads it, and retains the texture. Null
    // when the file is missing or not a picture, with one error line per name (not per call).
    Texture2D* addImage(const std::string& filename);
    // Uploads pixels made in memory under a key of the caller's choosing; a texture already
    // cached under the key is returned as it is.
    Texture2D* addImage(const Image& image, const std::string& key);

    // The cached texture for a file name, full path or key; null when not loaded (never loads).
    Texture2D* getTextureForKey(const std::string& key) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops the textures nobody but the cache holds (reference count 1).
    void removeUnusedTextures();
    void removeAllTextures();
    size_t size() const { return textures_.size(); }

private:
    Renderer& renderer_;
    std::unordered_map<std::string, RefPtr<Texture2D>> textures_; // by full path or key
    std::unordered_set<std::string> missing_;                     // names already reported
    std::unordered_set<std::string> undecodable_;                 // full paths that failed
};

} // namespace engine
