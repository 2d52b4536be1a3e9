/*
 * Turns picture files or ready pixels into renderer textures and hands out shared ones. A file
 * request passes through path lookup, the cache, the set of failed paths, decoding and upload, and
 * ends at the first step that settles it. Returned pointers are borrowed: the cache holds its
 * reference until the entry is removed. What is remembered about failures lasts until
 * removeAllTextures.
 */
#include "engine/assets/TextureCache.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace engine {

TextureCache::TextureCache(Renderer& renderer) : renderer_(renderer) {}

TextureCache::~TextureCache() {
    removeAllTextures();
}

Texture2D* TextureCache::addImage(const std::string& filename) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(filename);
    if (path.empty()) {
        // A missing name is searched for again on every call, so a file that appears later is
        // found; only the error line is held back.
        if (missing_.insert(filename).second) {
            ENGINE_ERROR("texture: cannot find picture '%s'", filename.c_str());
        }
        return nullptr;
    }
    auto cached = textures_.find(path);
    if (cached != textures_.end()) {
        return cached->second.get();
    }
    // A broken file is not read and decoded again on every request.
    if (undecodable_.count(path) != 0) {
        return nullptr;
    }
    bool ok = false;
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(path, &ok);
    Image image;
    std::string error;
    if (!ok) {
        error = "cannot read the file";
    } else {
        image.decode(bytes, error);
    }
    // The error text alone tells success from failure here, for reading and decoding alike.
    if (!error.empty()) {
        undecodable_.insert(path);
        ENGINE_ERROR("texture: %s: %s", path.c_str(), error.c_str());
        return nullptr;
    }
    void* handle = renderer_.createTexture(image);
    if (!handle) {
        undecodable_.insert(path);
        ENGINE_ERROR("texture: %s: the renderer refused the picture", path.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::create(&renderer_, handle, image.width(), image.height());
    texture->setPath(path);
    textures_.emplace(path, texture);
    return texture;
}

// A cached key wins over new pixels, so changed content needs removeTextureForKey first. A refused
// upload is not remembered, and the next call tries again.
Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    auto cached = textures_.find(key);
    if (cached != textures_.end()) {
        return cached->second.get();
    }
    void* handle = renderer_.createTexture(image);
    if (!handle) {
        ENGINE_ERROR("texture: '%s': the renderer refused the picture", key.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::create(&renderer_, handle, image.width(), image.height());
    texture->setPath(key);
    textures_.emplace(key, texture);
    return texture;
}

// The exact key comes first, since a key chosen for pixels made in memory need not name a file;
// only then is it resolved as a file name.
Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto found = textures_.find(key);
    if (found == textures_.end()) {
        std::string path = FileUtils::getInstance()->fullPathForFilename(key);
        found = path.empty() ? textures_.end() : textures_.find(path);
    }
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (textures_.erase(key) == 0) {
        std::string path = FileUtils::getInstance()->fullPathForFilename(key);
        if (!path.empty()) {
            textures_.erase(path);
        }
    }
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1) {
            // erase returns the next entry, as the erased iterator can no longer be advanced.
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    // Forgetting the failures too means broken files are read, and missing ones reported, afresh.
    undecodable_.clear();
    missing_.clear();
}

} // namespace engine
