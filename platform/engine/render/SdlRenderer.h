// The SDL2 drawing backend: quads are transformed on the CPU from design points to output
// pixels and drawn as batched triangles, into a window or into an offscreen RGBA surface (for
// --headless runs, screenshots, tests and benchmarks). On SDL's software renderer plain
// rectangles (rotated or not) go through the much faster copy call instead.
#pragma once

#include "engine/render/Renderer.h"

#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Window;

namespace engine {

class SdlRenderer : public Renderer {
public:
    // Prefers an accelerated renderer and falls back to the software one; no vsync (the main
    // loop paces frames). Null, with an error line, when neither can be made.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window);
    // Draws into a width x height RGBA surface with the software renderer; needs no window and
    // no video driver.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);

    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void* createTexture(const Image& image) override;
    void destroyTexture(void* handle) override;

    void setDesignSize(const Size& design) override;
    void setFitPolicy(FitPolicy policy) override;
    // Pixels. A window's drawable size is read again at every beginFrame.
    Size getOutputSize() const override;

    void beginFrame(const Color4B& clear) override;
    void drawQuads(const Quad* quads, size_t count) override;
    // Presents a window's frame; nothing for an offscreen surface.
    void endFrame() override;

    // The pixels drawn so far. For a window call it before endFrame: after presenting, the
    // back buffer's content is undefined. An offscreen surface keeps its frame until the next
    // beginFrame.
    bool readPixels(Image& image) override;

    // Whether this is SDL's software renderer (where rectangles take the copy path).
    bool isSoftware() const { return software_; }
    // SDL's name for the renderer ("software", "opengl", ...).
    const std::string& name() const { return name_; }
    // With false, rotated rectangles go through triangles too on the software renderer (which
    // draws unrotated ones as copies either way).
    void setPreferCopyPath(bool prefer) { preferCopyPath_ = prefer; }
    bool prefersCopyPath() const { return preferCopyPath_; }
    // Quads of the last frame that went through the copy call.
    long copiedQuads() const { return copiedQuads_; }

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);

    void readOutputSize();
    bool leavesNoMark(const Quad& quad) const;
    void measureTriangles();
    // Draws the quad with one copy call if it is a plain rectangle; false leaves it to triangles.
    bool drawWithCopy(const Quad& quad, bool onlyUnrotated);
    void appendToBatch(const Quad& quad);
    void flushBatch();
    void reportDrawError(const char* what);
    Vec2 toPixels(const Vec2& point) const { return fit_.toOutput(point, designHeight_); }
    // The bars and the design area's clip for a SHOW_ALL output.
    void clearBars(const Color4B& clear);

    SDL_Renderer* renderer_;
    SDL_Surface* surface_; // the offscreen target, owned; null for a window
    bool software_ = false;
    bool preferCopyPath_ = true;
    // How SDL's software triangles are corrected; see measureTriangles.
    bool padTextures_ = false;
    float triangleShift_ = 0; // pixels added to triangle corners
    std::string name_;

    Size design_{1920, 1080};
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    float designHeight_ = 1080;
    FitPolicy policy_ = FitPolicy::EXACT_FIT;
    ViewFit fit_;

    // The batch being gathered: consecutive quads sharing a texture and blend mode. Both
    // buffers keep their capacity across frames.
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    SDL_Texture* batchTexture_ = nullptr;
    BlendMode batchBlend_ = BlendMode::ALPHA;
    long frameQuads_ = 0;
    long frameDrawCalls_ = 0;
    long frameCopied_ = 0;
    long copiedQuads_ = 0;
    long liveTextures_ = 0;
    bool drawErrorReported_ = false;
};

} // namespace engine
