// A renderer that draws nothing: it hands out dummy texture handles and counts frames and quads.
// Used by tests and by headless runs that need no pictures.
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
public:
    void* createTexture(const Image& image) override;
    void destroyTexture(void* handle) override;
    void setDesignSize(const Size& design) override { output_ = design; }
    Size getOutputSize() const override { return output_; }
    void beginFrame(const Color4B& clear) override;
    void drawQuads(const Quad* quads, size_t count) override;
    void endFrame() override;
    bool readPixels(Image&) override { return false; }

    long liveTextures() const { return liveTextures_; }

private:
    Size output_{1920, 1080};
    long liveTextures_ = 0;
    long frameQuads_ = 0;
};

} // namespace engine
