// A picture uploaded to the renderer. Sizes are in pixels, which equal design points here.
// Made by the TextureCache (or the renderer directly); freed when the last reference goes.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Size.h"

#include <string>

namespace engine {

class Renderer;

class Texture2D : public Ref {
public:
    // Takes ownership of the backend handle; the renderer frees it when the texture dies.
    static Texture2D* create(Renderer* renderer, void* handle, int width, int height);
    ~Texture2D() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const {
        return {static_cast<float>(width_), static_cast<float>(height_)};
    }
    void* getHandle() const { return handle_; }
    // The file it came from, when it came from one (for diagnostics).
    const std::string& getPath() const { return path_; }
    void setPath(std::string path) { path_ = std::move(path); }

    // Textures alive right now (leak checks).
    static long liveCount();

private:
    Texture2D(Renderer* renderer, void* handle, int width, int height);

    Renderer* renderer_;
    void* handle_;
    int width_;
    int height_;
    std::string path_;
};

} // namespace engine
