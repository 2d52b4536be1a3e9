/*
 * Draws the benchmark field with plain SDL calls, by one of two methods chosen at construction.
 * The constructor makes the two textures and sizes the vertex buffers; each frame then steps the
 * field, clears, copies the background, draws the sprites and presents or flushes. A failed
 * texture leaves a null pointer, so callers check ok() before drawing the first frame.
 */
#include "sprites/RawSdlScene.h"

#include "sprites/SpriteArt.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace bench {

namespace {

SDL_Texture* makeTexture(SDL_Renderer* renderer, const std::vector<uint8_t>& rgba, int width,
                         int height, bool software) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) {
        return nullptr;
    }
    // The pitch is in bytes, four per RGBA pixel: a 64-wide picture has rows of 256.
    SDL_UpdateTexture(texture, nullptr, rgba.data(), width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return texture;
}

} // namespace

RawSdlScene::RawSdlScene(SDL_Renderer* renderer, int count, Method method)
    : renderer_(renderer), method_(method), field_(count) {
    SDL_RendererInfo info;
    // If the renderer cannot be queried it counts as software and gets nearest sampling.
    bool software = true;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        software =
            (info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::strcmp(info.name, "software") == 0;
    }
    // A renderer made on a surface has no window, and this later decides between presenting and
    // flushing.
    window_ = SDL_RenderGetWindow(renderer_) != nullptr;
    background_ =
        makeTexture(renderer_, SpriteArt::background(SpriteField::kWidth, SpriteField::kHeight),
                    SpriteField::kWidth, SpriteField::kHeight, software);
    sprite_ = makeTexture(renderer_, SpriteArt::sprite(SpriteField::kSide), SpriteField::kSide,
                          SpriteField::kSide, software);
    // Four corners and six indices per sprite: 10,000 sprites take 40,000 vertices and 60,000
    // indices, reserved here so that frames need not grow the buffers.
    vertices_.reserve(static_cast<size_t>(count) * 4);
    indices_.reserve(static_cast<size_t>(count) * 6);
}

// The textures go first, since destroying a renderer also frees its textures and their pointers
// would then dangle.
RawSdlScene::~RawSdlScene() {
    if (background_) {
        SDL_DestroyTexture(background_);
    }
    if (sprite_) {
        SDL_DestroyTexture(sprite_);
    }
    SDL_DestroyRenderer(renderer_);
}

void RawSdlScene::drawFrame() {
    field_.step();
    drawCurrent();
}

void RawSdlScene::drawCurrent() {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, background_, nullptr, nullptr);
    if (method_ == Method::COPY_EX) {
        drawWithCopies();
    } else {
        drawWithGeometry();
    }
    if (window_) {
        SDL_RenderPresent(renderer_);
    } else {
        // SDL may queue draw calls; without a flush an offscreen frame could end before its pixels
        // are drawn.
        SDL_RenderFlush(renderer_);
    }
}

void RawSdlScene::drawWithCopies() {
    const float side = SpriteField::kSide;
    for (const SpriteState& s : field_.sprites()) {
        float size = side * s.scale;
        // The state's position is the sprite's centre: at scale 0.5 a 64-pixel side becomes 32, so
        // the corner lies 16 left of and above it. The null centre below makes SDL turn it about
        // that same point.
        SDL_FRect destination{s.x - size / 2, s.y - size / 2, size, size};
        // Alpha is a property of the shared texture, so it has to be set before each copy.
        SDL_SetTextureAlphaMod(sprite_, s.alpha);
        SDL_RenderCopyExF(renderer_, sprite_, nullptr, &destination, s.degrees, nullptr,
                          SDL_FLIP_NONE);
    }
}

void RawSdlScene::drawWithGeometry() {
    vertices_.clear();
    indices_.clear();
    const float half = SpriteField::kSide / 2.0f;
    // Corners top-left, top-right, bottom-left, bottom-right in screen pixels (y down).
    const float xs[4] = {-1, 1, -1, 1};
    const float ys[4] = {-1, -1, 1, 1};
    const float us[4] = {0, 1, 0, 1};
    const float vs[4] = {0, 0, 1, 1};
    for (const SpriteState& s : field_.sprites()) {
        float radians = s.degrees * (std::numbers::pi_v<float> / 180);
        // Half the scaled side is folded into the cosine and sine. At 90 degrees and scale 1, c is
        // about 0 and n is 32, so the top-left corner lands at x + 32, y - 32, where the top-right
        // one was.
        float c = std::cos(radians) * half * s.scale;
        float n = std::sin(radians) * half * s.scale;
        const SDL_Color color{255, 255, 255, s.alpha};
        int base = static_cast<int>(vertices_.size());
        for (int k = 0; k < 4; ++k) {
            // Turning clockwise on a y-down screen.
            vertices_.push_back({{s.x + xs[k] * c - ys[k] * n, s.y + xs[k] * n + ys[k] * c},
                                 color,
                                 {us[k], vs[k]}});
        }
        // Two triangles share the edge between corners 1 and 2. The third sprite has base 8 and
        // gets 8, 9, 10 and 9, 11, 10.
        for (int index : {0, 1, 2, 1, 3, 2}) {
            indices_.push_back(base + index);
        }
    }
    SDL_RenderGeometry(renderer_, sprite_, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
}

} // namespace bench
