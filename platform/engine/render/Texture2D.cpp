/*
 * Pairs a backend texture handle with a reference-counted object: create returns it autoreleased,
 * and the destructor gives the handle back to the renderer, which must therefore outlive the
 * texture.
 */
#include "engine/render/Texture2D.h"

#include "engine/render/Renderer.h"

namespace engine {

namespace {
long live = 0;
}

Texture2D* Texture2D::create(Renderer* renderer, void* handle, int width, int height) {
    return autoreleased(new Texture2D(renderer, handle, width, height));
}

Texture2D::Texture2D(Renderer* renderer, void* handle, int width, int height)
    : renderer_(renderer), handle_(handle), width_(width), height_(height) {
    ++live;
}

Texture2D::~Texture2D() {
    --live;
    if (renderer_ && handle_) {
        renderer_->destroyTexture(handle_);
    }
}

long Texture2D::liveCount() {
    return live;
}

} // namespace engine
