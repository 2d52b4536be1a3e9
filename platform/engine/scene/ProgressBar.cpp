/*
 * Draws part of a sprite's picture as one quad. The setters only store clamped settings; draw
 * reads them afresh, together with the sprite's texture, frame, flips and colour. It places the
 * picture in the content box, works out the visible rectangle, clips one to the other and cuts the
 * texture coordinates to match, so position and picture shrink together without stretching.
 */
#include "engine/scene/ProgressBar.h"

#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

float clamp01(float value) {
    // NaN is tested first because std::clamp hands it back unchanged, and it would then spread
    // into the corner positions.
    return std::isnan(value) ? 0 : std::clamp(value, 0.0f, 1.0f);
}

struct UV {
    float u, v;
};

} // namespace

ProgressBar::ProgressBar() {
    anchor_ = Vec2::kAnchorMiddle;
}

ProgressBar* ProgressBar::create() {
    auto* bar = new ProgressBar();
    bar->init();
    return autoreleased(bar);
}

ProgressBar* ProgressBar::create(Sprite* sprite) {
    ProgressBar* bar = create();
    bar->setSprite(sprite);
    return bar;
}

void ProgressBar::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    // The size is taken once, here; draw reads the sprite's own size each time.
    setContentSize(sprite ? sprite->getContentSize() : Size::kZero);
}

void ProgressBar::setPercentage(float percentage) {
    percentage_ = std::isnan(percentage) ? 0 : std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressBar::setMidpoint(const Vec2& midpoint) {
    midpoint_ = {clamp01(midpoint.x), clamp01(midpoint.y)};
}

void ProgressBar::setBarChangeRate(const Vec2& rate) {
    changeRate_ = {clamp01(rate.x), clamp01(rate.y)};
}

void ProgressBar::draw(RenderQueue& queue, const AffineTransform& world, float globalZ) {
    Sprite* sprite = sprite_.get();
    // Zero percent draws nothing even when the change rate is (0,0), which shows the whole picture
    // at 1 percent.
    if (!sprite || !sprite->getTexture() || percentage_ <= 0) {
        return;
    }
    Texture2D* texture = sprite->getTexture();
    SpriteFrame* frame = sprite->getSpriteFrame();
    const Rect& rect = sprite->getTextureRect();
    const Size& trimmed = rect.size;
    if (!frame || trimmed.width <= 0 || trimmed.height <= 0) {
        return;
    }

    // The picture's place in the content box and its corners' texture coordinates (BL, BR, TL,
    // TR), as the sprite draws them.
    const Size& box = sprite->getContentSize();
    // A 60 wide picture in a 100 wide box with offset 5 starts at (100 - 60) / 2 + 5 = 25.
    float left = (box.width - trimmed.width) / 2 + frame->getOffset().x;
    float bottom = (box.height - trimmed.height) / 2 + frame->getOffset().y;
    float texW = static_cast<float>(texture->getPixelsWide());
    float texH = static_cast<float>(texture->getPixelsHigh());
    float x = rect.origin.x, y = rect.origin.y;
    UV uv[4];
    if (!frame->isRotated()) {
        float u0 = x / texW, u1 = (x + trimmed.width) / texW;
        float v0 = y / texH, v1 = (y + trimmed.height) / texH;
        // Texture rows count downwards, so the bottom corners take the larger v.
        uv[0] = {u0, v1}, uv[1] = {u1, v1}, uv[2] = {u0, v0}, uv[3] = {u1, v0};
    } else {
        // Stored turned 90 degrees clockwise: trimmed.height wide, trimmed.width high.
        float u0 = x / texW, u1 = (x + trimmed.height) / texW;
        float v0 = y / texH, v1 = (y + trimmed.width) / texH;
        uv[0] = {u0, v0}, uv[1] = {u0, v1}, uv[2] = {u1, v0}, uv[3] = {u1, v1};
    }
    // Flips swap finished corners, so they mirror the picture as seen, whether or not it is stored
    // turned.
    if (sprite->isFlippedX()) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (sprite->isFlippedY()) {
        std::swap(uv[0], uv[2]);
        std::swap(uv[1], uv[3]);
    }

    // The visible fraction on each axis, placed so it grows out of the midpoint.
    float alpha = percentage_ / 100;
    Vec2 from = reverse_ ? Vec2(1 - midpoint_.x, 1 - midpoint_.y) : midpoint_;
    // An axis shows its fixed share (1 - rate) plus the part that follows the percentage. At 25
    // percent, rate 1 shows 0.25 and rate 0.5 shows 0.625. With 0.25 shown of a 200 wide box and
    // midpoint 0.5, minX is 0.5 * 0.75 * 200 = 75 and maxX is 125.
    float shownX = 1 - changeRate_.x + changeRate_.x * alpha;
    float shownY = 1 - changeRate_.y + changeRate_.y * alpha;
    float minX = from.x * (1 - shownX) * box.width, maxX = minX + shownX * box.width;
    float minY = from.y * (1 - shownY) * box.height, maxY = minY + shownY * box.height;

    // Clipped to the picture (a trimmed frame covers only part of the box).
    float x0 = std::max(minX, left), x1 = std::min(maxX, left + trimmed.width);
    float y0 = std::max(minY, bottom), y1 = std::min(maxY, bottom + trimmed.height);
    // Nothing is left when the visible part lies wholly in the trimmed margin.
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    // Texture coordinates are affine over the picture, rotated or flipped alike.
    auto uvAt = [&](float px, float py) {
        // Three corners fix the mapping: fx runs from BL to BR and fy from BL to TL, so uv[3] is
        // not read.
        float fx = (px - left) / trimmed.width, fy = (py - bottom) / trimmed.height;
        return UV{uv[0].u + (uv[1].u - uv[0].u) * fx + (uv[2].u - uv[0].u) * fy,
                  uv[0].v + (uv[1].v - uv[0].v) * fx + (uv[2].v - uv[0].v) * fy};
    };

    const Color3B& tint = sprite->getColor();
    // The product is computed as int, so it cannot overflow; 255 leaves the other value unchanged,
    // and 128 with 128 gives 64.
    auto mix = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * b / 255); };
    Color4B color{mix(displayedColor_.r, tint.r), mix(displayedColor_.g, tint.g),
                  mix(displayedColor_.b, tint.b), mix(displayedOpacity_, sprite->getOpacity())};
    Vec2 local[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    Quad quad;
    quad.texture = texture;
    for (int i = 0; i < 4; ++i) {
        UV at = uvAt(local[i].x, local[i].y);
        quad.corners[i].position = world.apply(local[i]);
        quad.corners[i].u = at.u;
        quad.corners[i].v = at.v;
        quad.corners[i].color = color;
    }
    queue.add(quad, globalZ);
}

} // namespace engine
