#include "engine/render/NullRenderer.h"

namespace engine {

namespace {
// Distinct non-null handles; the null renderer never dereferences them.
char handleToken;
} // namespace

void* NullRenderer::createTexture(const Image&) {
    ++liveTextures_;
    return &handleToken;
}

void NullRenderer::destroyTexture(void*) {
    --liveTextures_;
}

void NullRenderer::beginFrame(const Color4B&) {
    frameQuads_ = 0;
}

void NullRenderer::drawQuads(const Quad*, size_t count) {
    frameQuads_ += static_cast<long>(count);
}

void NullRenderer::endFrame() {
    ++stats_.frames;
    stats_.quads = frameQuads_;
    stats_.drawCalls = frameQuads_ > 0 ? 1 : 0;
}

} // namespace engine
