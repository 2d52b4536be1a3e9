// The drawing interface the scene graph talks to. Nodes emit textured quads in design points
// (y up) into a RenderQueue; the director sorts them by global z and hands them to a backend:
// SdlRenderer (window or offscreen) or NullRenderer (tests, counts only).
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/render/ViewFit.h"

#include <cstddef>

namespace engine {

class Image;
class Texture2D;

enum class BlendMode { ALPHA, ADDITIVE };

struct Vertex {
    Vec2 position; // design points, y up
    float u = 0;   // texture coordinates, 0..1, v = 0 at the picture's top row
    float v = 0;
    Color4B color; // multiplies the texture (straight alpha)
};

// Four corners: bottom-left, bottom-right, top-left, top-right (of the untransformed quad).
// A quad without a texture is filled with its vertex colours.
struct Quad {
    Texture2D* texture = nullptr;
    Vertex corners[4];
    BlendMode blend = BlendMode::ALPHA;
};

struct RenderStats {
    long frames = 0;
    long quads = 0;     // quads drawn in the last frame
    long drawCalls = 0; // backend draw calls in the last frame
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Uploads decoded pixels; returns a backend handle or null (and logs) on failure.
    virtual void* createTexture(const Image& image) = 0;
    virtual void destroyTexture(void* handle) = 0;

    // The design area (points) mapped onto the output (pixels), exact fit (stretched both ways)
    // until setFitPolicy says otherwise.
    virtual void setDesignSize(const Size& design) = 0;
    // SHOW_ALL keeps the design area's shape, centred between black bars, and draws nothing
    // on the bars. A backend that keeps no pixels may ignore it.
    virtual void setFitPolicy(FitPolicy) {}
    virtual Size getOutputSize() const = 0;

    virtual void beginFrame(const Color4B& clear) = 0;
    // Quads in drawing order (already sorted); consecutive quads may be batched.
    virtual void drawQuads(const Quad* quads, size_t count) = 0;
    virtual void endFrame() = 0;

    // Copies the last drawn frame (output pixels); false where the backend keeps no pixels.
    virtual bool readPixels(Image& image) = 0;

    const RenderStats& stats() const { return stats_; }

protected:
    RenderStats stats_;
};

} // namespace engine
