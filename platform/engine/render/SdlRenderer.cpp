#include "engine/render/SdlRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace engine {

namespace {

constexpr int kMaxOffscreenSide = 16384;

SDL_BlendMode toSdl(BlendMode mode) {
    return mode == BlendMode::ADDITIVE ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

SDL_Texture* handleOf(const Quad& quad) {
    return quad.texture ? static_cast<SDL_Texture*>(quad.texture->getHandle()) : nullptr;
}

// Textures whose every pixel is opaque carry this as their SDL user data. Drawn at full opacity
// with alpha blending they cover what is under them anyway, so they are drawn unblended: a
// full-screen background then costs a plain copy instead of reading and blending each pixel.
char opaqueMark;

bool isOpaque(SDL_Texture* texture) {
    return texture && SDL_GetTextureUserData(texture) == &opaqueMark;
}

bool allOpaque(const uint8_t* rgba, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i) {
        if (rgba[i * 4 + 3] != 255) {
            return false;
        }
    }
    return true;
}

// Which end of the texture's [min, max] range a coordinate sits on: 0, 1, or -1 for neither.
int rangeEnd(float value, float low, float high) {
    float tolerance = (high - low) * 1e-4f;
    if (std::fabs(value - low) <= tolerance) {
        return 0;
    }
    if (std::fabs(value - high) <= tolerance) {
        return 1;
    }
    return -1;
}

// A texture coordinate scaled to pixels, when it lands on a whole pixel (copy rectangles are
// in whole pixels).
bool wholePixel(float texel, int& pixel) {
    float rounded = std::round(texel);
    if (std::fabs(texel - rounded) > 0.01f) {
        return false;
    }
    pixel = static_cast<int>(rounded);
    return true;
}

double degreesOf(float y, float x) {
    double degrees = std::atan2(y, x) * (180.0 / std::numbers::pi);
    // Snap near-right angles so SDL can take its exact (unfiltered) rotation paths.
    double quarter = std::round(degrees / 90.0) * 90.0;
    if (std::fabs(degrees - quarter) < 1e-3) {
        degrees = quarter;
    }
    return degrees == -180.0 ? 180.0 : degrees;
}

// The picture with its last column and last row repeated once.
std::vector<uint8_t> paddedPixels(const Image& image) {
    const size_t width = static_cast<size_t>(image.width());
    const size_t height = static_cast<size_t>(image.height());
    const uint8_t* source = image.pixels().data();
    std::vector<uint8_t> padded((width + 1) * (height + 1) * 4);
    for (size_t y = 0; y <= height; ++y) {
        const uint8_t* from = source + std::min(y, height - 1) * width * 4;
        uint8_t* to = padded.data() + y * (width + 1) * 4;
        std::memcpy(to, from, width * 4);
        std::memcpy(to + width * 4, from + (width - 1) * 4, 4);
    }
    return padded;
}

} // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window) {
    if (!window) {
        ENGINE_ERROR("renderer: no window to draw into");
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) {
        ENGINE_WARN("renderer: no accelerated renderer (%s); using the software one",
                    SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        ENGINE_ERROR("renderer: cannot create a renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxOffscreenSide || height > kMaxOffscreenSide) {
        ENGINE_ERROR("renderer: offscreen size %dx%d must be 1 to %d pixels a side", width, height,
                     kMaxOffscreenSide);
        return nullptr;
    }
    // ARGB8888 is the layout SDL's blitters are fastest on: a turned copy with an alpha or
    // colour modulation blends onto it at half the cost it has onto RGBA32 (readPixels converts).
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        ENGINE_ERROR("renderer: cannot make a %dx%d offscreen surface: %s", width, height,
                     SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        ENGINE_ERROR("renderer: cannot create the software renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer), surface_(surface) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        name_ = info.name ? info.name : "";
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || name_ == "software";
    }
    readOutputSize();
    if (software_) {
        measureTriangles();
    }
    ENGINE_DEBUG("renderer: %s, %dx%d pixels%s%s", name_.c_str(), outputWidth_, outputHeight_,
                 padTextures_ ? ", textures padded for triangles" : "",
                 triangleShift_ != 0 ? ", triangle corners rounded" : "");
}

// SDL's software renderer draws triangles with two quirks that would make them disagree with
// its copies; both are measured here, not assumed, so an SDL without them is left alone.
// - Texture coordinates are scaled by (size - 1): the last column and row of a picture only
//   show on the far edge and the texels in between are drawn a little wide. Textures then get
//   one extra column and row (copies of the last ones), and the scaling by (size + 1 - 1) is
//   exact for the coordinates we already have.
// - Corner positions are truncated to whole pixels, which moves shapes up and left by half a
//   pixel on average; adding half a pixel makes that rounding to the nearest pixel.
void SdlRenderer::measureTriangles() {
    const int width = 16;
    const int height = 4;
    SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                            SDL_TEXTUREACCESS_TARGET, width, height);
    SDL_Texture* probe =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 2, 1);
    if (!target || !probe || SDL_SetRenderTarget(renderer_, target) != 0) {
        ENGINE_WARN("renderer: cannot measure how triangles are drawn: %s", SDL_GetError());
    } else {
        const uint8_t texels[8] = {0, 0, 0, 255, 255, 255, 255, 255}; // black, white
        SDL_UpdateTexture(probe, nullptr, texels, sizeof texels);
        SDL_SetTextureBlendMode(probe, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        const SDL_Color white{255, 255, 255, 255};
        const int quad[6] = {0, 1, 2, 1, 3, 2};
        // Whites in the second row after drawing the corners with the texture (or none).
        auto whitesDrawing = [&](const SDL_Vertex* corners, int count, const int* indices,
                                 int indexCount, SDL_Texture* texture) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
            SDL_RenderGeometry(renderer_, texture, corners, count, indices, indexCount);
            uint8_t pixels[width * height * 4] = {};
            int whites = 0;
            if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels,
                                     width * 4) == 0) {
                for (int x = 0; x < width; ++x) {
                    whites += pixels[(width + x) * 4] > 128 ? 1 : 0;
                }
            }
            return whites;
        };
        // Black then white across a trapezoid (no rectangle shortcut inside SDL can hide how
        // triangles sample): correct sampling shows about half the row white.
        const SDL_Vertex trapezoid[4] = {{{0, 0}, white, {0, 0}},
                                         {{width, 0}, white, {1, 0}},
                                         {{0, height}, white, {0, 1}},
                                         {{width - 1.5f, height}, white, {1, 1}}};
        padTextures_ = whitesDrawing(trapezoid, 4, quad, 6, probe) < 3;
        // A triangle whose right edge is at x = 5.6: pixel centres 0.5 to 5.5 lie inside it,
        // but truncating the edge to 5 leaves only five pixels.
        const SDL_Vertex wedge[3] = {
            {{0, 0}, white, {0, 0}}, {{5.6f, 0}, white, {0, 0}}, {{5.6f, 40}, white, {0, 0}}};
        triangleShift_ = whitesDrawing(wedge, 3, nullptr, 0, nullptr) == 5 ? 0.5f : 0.0f;
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    if (probe) {
        SDL_DestroyTexture(probe);
    }
    if (target) {
        SDL_DestroyTexture(target);
    }
}

SdlRenderer::~SdlRenderer() {
    if (liveTextures_ > 0) {
        ENGINE_WARN("renderer: %ld textures outlive their renderer; free the texture cache first",
                    liveTextures_);
    }
    SDL_DestroyRenderer(renderer_);
    if (surface_) {
        SDL_FreeSurface(surface_);
    }
}

void* SdlRenderer::createTexture(const Image& image) {
    if (image.width() <= 0 || image.height() <= 0) {
        ENGINE_ERROR("renderer: cannot make a texture from an empty picture");
        return nullptr;
    }
    const int pad = padTextures_ ? 1 : 0;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                          image.width() + pad, image.height() + pad);
    if (!texture) {
        ENGINE_ERROR("renderer: cannot make a %dx%d texture: %s", image.width(), image.height(),
                     SDL_GetError());
        return nullptr;
    }
    const uint8_t* pixels = image.pixels().data();
    int pitch = image.width() * 4;
    std::vector<uint8_t> padded;
    if (pad) {
        padded = paddedPixels(image);
        pixels = padded.data();
        pitch = (image.width() + 1) * 4;
    }
    if (SDL_UpdateTexture(texture, nullptr, pixels, pitch) != 0) {
        ENGINE_ERROR("renderer: cannot upload a %dx%d texture: %s", image.width(), image.height(),
                     SDL_GetError());
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (allOpaque(image.pixels().data(), static_cast<size_t>(image.width()) * image.height())) {
        SDL_SetTextureUserData(texture, &opaqueMark);
    }
    // The software renderer's triangles always sample the nearest texel; its copy call must do
    // the same or the two paths would disagree. Elsewhere filtering looks better when stretched.
    SDL_SetTextureScaleMode(texture, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    ++liveTextures_;
    return texture;
}

void SdlRenderer::destroyTexture(void* handle) {
    if (handle) {
        SDL_DestroyTexture(static_cast<SDL_Texture*>(handle));
        --liveTextures_;
    }
}

void SdlRenderer::setDesignSize(const Size& design) {
    if (design.width > 0 && design.height > 0) {
        design_ = design;
        readOutputSize();
    }
}

Size SdlRenderer::getOutputSize() const {
    return {static_cast<float>(outputWidth_), static_cast<float>(outputHeight_)};
}

void SdlRenderer::readOutputSize() {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) {
        return; // keep the last good size (a minimised window may report zero)
    }
    outputWidth_ = width;
    outputHeight_ = height;
    designHeight_ = design_.height;
    fit_ = ViewFit::of(design_, {static_cast<float>(width), static_cast<float>(height)}, policy_);
}

void SdlRenderer::setFitPolicy(FitPolicy policy) {
    policy_ = policy;
    readOutputSize();
}

void SdlRenderer::beginFrame(const Color4B& clear) {
    readOutputSize();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    clearBars(clear);
    frameQuads_ = 0;
    frameDrawCalls_ = 0;
    frameCopied_ = 0;
}

void SdlRenderer::clearBars(const Color4B& clear) {
    // The whole output is cleared whatever the clip (SDL_RenderClear ignores it).
    const SDL_Rect area{static_cast<int>(fit_.offsetX), static_cast<int>(fit_.offsetY),
                        outputWidth_ - 2 * static_cast<int>(fit_.offsetX),
                        outputHeight_ - 2 * static_cast<int>(fit_.offsetY)};
    const bool bars = area.x > 0 || area.y > 0;
    if (!bars) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(renderer_);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderFillRect(renderer_, &area);
    // Scenery wider than the screen must not show on the bars.
    SDL_RenderSetClipRect(renderer_, &area);
}

void SdlRenderer::drawQuads(const Quad* quads, size_t count) {
    // Unrotated rectangles are copies even when triangles are preferred: SDL's software
    // renderer turns such triangles into a copy itself, and would do so on the padded texture.
    bool copyAny = software_ && preferCopyPath_;
    bool copyUnrotated = software_ && padTextures_;
    for (size_t i = 0; i < count; ++i) {
        const Quad& quad = quads[i];
        if (leavesNoMark(quad)) {
            continue;
        }
        if ((copyAny || copyUnrotated) && handleOf(quad) && drawWithCopy(quad, !copyAny)) {
            continue;
        }
        appendToBatch(quad);
    }
    flushBatch();
    frameQuads_ += static_cast<long>(count);
}

void SdlRenderer::endFrame() {
    flushBatch();
    if (surface_) {
        SDL_RenderFlush(renderer_); // SDL queues commands until asked; the frame must land now
    } else {
        SDL_RenderPresent(renderer_);
    }
    ++stats_.frames;
    stats_.quads = frameQuads_;
    stats_.drawCalls = frameDrawCalls_;
    copiedQuads_ = frameCopied_;
}

// Fully transparent or wholly off the output: drawing it would change no pixel, and on the
// software renderer even an off-screen rotated copy costs its full rotation.
bool SdlRenderer::leavesNoMark(const Quad& quad) const {
    bool transparent = true;
    Vec2 first = toPixels(quad.corners[0].position);
    float left = first.x, right = first.x, top = first.y, bottom = first.y;
    for (const Vertex& corner : quad.corners) {
        transparent = transparent && corner.color.a == 0;
        Vec2 pixel = toPixels(corner.position);
        left = std::min(left, pixel.x);
        right = std::max(right, pixel.x);
        top = std::min(top, pixel.y);
        bottom = std::max(bottom, pixel.y);
    }
    return transparent || right <= 0 || bottom <= 0 || left >= static_cast<float>(outputWidth_) ||
           top >= static_cast<float>(outputHeight_);
}

// A textured quad that lands on screen as a rectangle (any rotation, either flip) with one
// colour is one SDL_RenderCopyExF. The texture corners give the source rectangle; the screen
// directions of the texture's +u and +v edges give the angle and whether it is mirrored.
bool SdlRenderer::drawWithCopy(const Quad& quad, bool onlyUnrotated) {
    const Vertex* corners = quad.corners;
    const Color4B& color = corners[0].color;
    for (int k = 1; k < 4; ++k) {
        if (!(corners[k].color == color)) {
            return false;
        }
    }
    float uLow = corners[0].u, uHigh = corners[0].u, vLow = corners[0].v, vHigh = corners[0].v;
    for (int k = 1; k < 4; ++k) {
        uLow = std::min(uLow, corners[k].u);
        uHigh = std::max(uHigh, corners[k].u);
        vLow = std::min(vLow, corners[k].v);
        vHigh = std::max(vHigh, corners[k].v);
    }
    if (!(uHigh > uLow && vHigh > vLow)) {
        return false;
    }
    // byTexel[s][t]: the corner showing texture corner (s, t), s along +u, t along +v.
    int byTexel[2][2] = {{-1, -1}, {-1, -1}};
    for (int k = 0; k < 4; ++k) {
        int s = rangeEnd(corners[k].u, uLow, uHigh);
        int t = rangeEnd(corners[k].v, vLow, vHigh);
        if (s < 0 || t < 0 || byTexel[s][t] >= 0) {
            return false;
        }
        byTexel[s][t] = k;
    }
    Vec2 origin = toPixels(corners[byTexel[0][0]].position);
    Vec2 alongU = toPixels(corners[byTexel[1][0]].position) - origin;
    Vec2 alongV = toPixels(corners[byTexel[0][1]].position) - origin;
    Vec2 far = toPixels(corners[byTexel[1][1]].position);
    float width = alongU.length();
    float height = alongV.length();
    if (width < 1e-3f || height < 1e-3f) {
        return false;
    }
    if (!far.fuzzyEquals(origin + alongU + alongV, 0.05f) ||
        std::fabs(alongU.dot(alongV)) > 1e-3f * width * height) {
        return false; // skewed or not a parallelogram: only triangles draw that
    }
    if (onlyUnrotated && (std::fabs(alongU.y) > 1e-3f || std::fabs(alongV.x) > 1e-3f)) {
        return false;
    }

    SDL_Texture* texture = handleOf(quad);
    int textureWidth = quad.texture->getPixelsWide();
    int textureHeight = quad.texture->getPixelsHigh();
    SDL_Rect source;
    int right = 0;
    int bottom = 0;
    if (!wholePixel(uLow * textureWidth, source.x) || !wholePixel(vLow * textureHeight, source.y) ||
        !wholePixel(uHigh * textureWidth, right) || !wholePixel(vHigh * textureHeight, bottom)) {
        return false;
    }
    source.w = right - source.x;
    source.h = bottom - source.y;

    SDL_RendererFlip flip = SDL_FLIP_NONE;
    double angle = 0;
    float cross = alongU.x * alongV.y - alongU.y * alongV.x;
    if (cross > 0) {
        angle = degreesOf(alongU.y, alongU.x);
    } else {
        // Mirrored: either flip works with its own angle; the smaller angle keeps the common
        // unrotated mirror on SDL's plain (unrotated) path.
        double horizontal = degreesOf(-alongU.y, -alongU.x);
        double vertical = degreesOf(alongU.y, alongU.x);
        if (std::fabs(horizontal) <= std::fabs(vertical)) {
            flip = SDL_FLIP_HORIZONTAL;
            angle = horizontal;
        } else {
            flip = SDL_FLIP_VERTICAL;
            angle = vertical;
        }
    }
    Vec2 centre = origin + (alongU + alongV) * 0.5f;
    SDL_FRect destination{centre.x - width / 2, centre.y - height / 2, width, height};

    // Only unturned: SDL's turned copies without blending go through a slower masked path.
    bool unblended = quad.blend == BlendMode::ALPHA && color.a == 255 && angle == 0 &&
                     flip == SDL_FLIP_NONE && isOpaque(texture);
    flushBatch();
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_SetTextureBlendMode(texture, unblended ? SDL_BLENDMODE_NONE : toSdl(quad.blend));
    if (SDL_RenderCopyExF(renderer_, texture, &source, &destination, angle, nullptr, flip) != 0) {
        reportDrawError("copy");
    }
    ++frameDrawCalls_;
    ++frameCopied_;
    return true;
}

void SdlRenderer::appendToBatch(const Quad& quad) {
    SDL_Texture* texture = handleOf(quad);
    if (!vertices_.empty() && (texture != batchTexture_ || quad.blend != batchBlend_)) {
        flushBatch();
    }
    batchTexture_ = texture;
    batchBlend_ = quad.blend;
    int base = static_cast<int>(vertices_.size());
    for (const Vertex& corner : quad.corners) {
        Vec2 pixel = toPixels(corner.position);
        vertices_.push_back(
            SDL_Vertex{{pixel.x + triangleShift_, pixel.y + triangleShift_},
                       {corner.color.r, corner.color.g, corner.color.b, corner.color.a},
                       {corner.u, corner.v}});
    }
    // Corners are bottom-left, bottom-right, top-left, top-right.
    const int triangles[6] = {0, 1, 2, 1, 3, 2};
    for (int index : triangles) {
        indices_.push_back(base + index);
    }
}

void SdlRenderer::flushBatch() {
    if (vertices_.empty()) {
        return;
    }
    if (batchTexture_) {
        bool unblended = batchBlend_ == BlendMode::ALPHA && isOpaque(batchTexture_) &&
                         std::all_of(vertices_.begin(), vertices_.end(),
                                     [](const SDL_Vertex& v) { return v.color.a == 255; });
        SDL_SetTextureBlendMode(batchTexture_, unblended ? SDL_BLENDMODE_NONE : toSdl(batchBlend_));
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, toSdl(batchBlend_));
    }
    if (SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(),
                           static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size())) != 0) {
        reportDrawError("geometry");
    }
    ++frameDrawCalls_;
    vertices_.clear();
    indices_.clear();
}

void SdlRenderer::reportDrawError(const char* what) {
    // Once: a failing draw fails every frame.
    if (!drawErrorReported_) {
        drawErrorReported_ = true;
        ENGINE_ERROR("renderer: %s draw failed: %s", what, SDL_GetError());
    }
}

bool SdlRenderer::readPixels(Image& image) {
    flushBatch();
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) {
        ENGINE_ERROR("renderer: cannot read pixels: no output size (%s)", SDL_GetError());
        return false;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                             width * 4) != 0) {
        ENGINE_ERROR("renderer: cannot read pixels: %s", SDL_GetError());
        return false;
    }
    image.assign(width, height, std::move(pixels));
    return true;
}

} // namespace engine
