/*
 * Turns a texture, a part of one or a sprite frame into a single textured quad. The setters copy
 * the source into one set of fields (texture, rectangle, rotation, offset, content size), and draw
 * works from those fields alone, not from the frame object. The frame is kept beside them for
 * getSpriteFrame, which builds one on demand when the sprite was set up from a plain texture or
 * rectangle.
 */
#include "engine/scene/Sprite.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <utility>

namespace engine {

Sprite::Sprite() {
    anchor_ = Vec2::kAnchorMiddle;
}

bool Sprite::init() {
    return true;
}

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    sprite->init();
    return autoreleased(sprite);
}

Sprite* Sprite::create(const std::string& filename) {
    Sprite* sprite = create();
    // The cache logs a missing picture once; the sprite stays empty.
    if (Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename)) {
        sprite->setTexture(texture);
    }
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* sprite = create();
    sprite->setTexture(texture);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = create();
    sprite->setSpriteFrame(frame);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    Sprite* sprite = create();
    sprite->setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
    return sprite;
}

void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
    frame_.reset();
    if (texture) {
        Size size = texture->getContentSize();
        // Goes through setTextureRect so that the rotation and offset of an earlier frame are
        // reset as well.
        setTextureRect(Rect(0, 0, size.width, size.height));
    } else {
        setTextureRect(Rect::kZero);
    }
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    textureRect_ = rect;
    rectRotated_ = rotated;
    frameOffset_ = Vec2::kZero;
    // A frame held from before no longer describes the sprite; getSpriteFrame makes a new one when
    // asked.
    frame_.reset();
    // A zero untrimmed size, the default, means that nothing was trimmed. The rectangle's size is
    // that of the upright picture, even when it is stored turned.
    setContentSize(untrimmedSize == Size::kZero ? rect.size : untrimmedSize);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // A null frame leaves the sprite showing what it showed before.
    if (!frame) {
        return;
    }
    texture_ = frame->getTexture();
    textureRect_ = frame->getRect();
    rectRotated_ = frame->isRotated();
    frameOffset_ = frame->getOffset();
    setContentSize(frame->getOriginalSize());
    // Keeps the caller's frame, so getSpriteFrame returns this object instead of building an equal
    // one.
    frame_ = frame;
}

void Sprite::setSpriteFrame(const std::string& name) {
    setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

SpriteFrame* Sprite::getSpriteFrame() const {
    // Built once and cached, which is why frame_ is mutable; the current content size stands as
    // the untrimmed size. Without a texture the result is null.
    if (!frame_ && texture_) {
        frame_ = SpriteFrame::create(texture_.get(), textureRect_, rectRotated_, frameOffset_,
                                     contentSize_);
    }
    return frame_.get();
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    // Compares the texture and rectangle, not the pointer, so another frame object over the same
    // region also counts as displayed. Rotation and offset are not compared.
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == textureRect_;
}

void Sprite::draw(RenderQueue& queue, const AffineTransform& world, float globalZ) {
    if (!texture_ || textureRect_.size.width <= 0 || textureRect_.size.height <= 0) {
        return;
    }
    // The trimmed picture sits inside the untrimmed content box, moved by the frame's offset.
    const Size& trimmed = textureRect_.size;
    // A 40 by 50 picture in a 64 by 64 box with offset (2, -3) gets left 12 + 2 = 14 and bottom 7
    // - 3 = 4.
    float left = (contentSize_.width - trimmed.width) / 2 + frameOffset_.x;
    float bottom = (contentSize_.height - trimmed.height) / 2 + frameOffset_.y;
    Vec2 local[4] = {{left, bottom},
                     {left + trimmed.width, bottom},
                     {left, bottom + trimmed.height},
                     {left + trimmed.width, bottom + trimmed.height}};

    // Texture coordinates of the picture's corners: BL, BR, TL, TR.
    float texW = static_cast<float>(texture_->getPixelsWide());
    float texH = static_cast<float>(texture_->getPixelsHigh());
    float x = textureRect_.origin.x, y = textureRect_.origin.y;
    float uv[4][2];
    if (!rectRotated_) {
        float u0 = x / texW, u1 = (x + trimmed.width) / texW;
        float v0 = y / texH, v1 = (y + trimmed.height) / texH;
        // v0 is the upper row in the texture, so it goes to the top corners.
        float corners[4][2] = {{u0, v1}, {u1, v1}, {u0, v0}, {u1, v0}};
        std::copy(&corners[0][0], &corners[0][0] + 8, &uv[0][0]);
    } else {
        // Stored turned 90 degrees clockwise: trimmed.height wide, trimmed.width high.
        float u0 = x / texW, u1 = (x + trimmed.height) / texW;
        float v0 = y / texH, v1 = (y + trimmed.width) / texH;
        // A 40 by 20 picture stored at (100, 50) covers x 100 to 120 and y 50 to 90. Its bottom
        // edge runs down the left side of that area: BL is (100, 50), BR is (100, 90) and TL is
        // (120, 50).
        float corners[4][2] = {{u0, v0}, {u0, v1}, {u1, v0}, {u1, v1}};
        std::copy(&corners[0][0], &corners[0][0] + 8, &uv[0][0]);
    }
    // Only the texture coordinates are swapped; the quad stays where it is, and both flips
    // together turn the picture by 180 degrees.
    if (flippedX_) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (flippedY_) {
        std::swap(uv[0], uv[2]);
        std::swap(uv[1], uv[3]);
    }

    Quad quad;
    quad.texture = texture_.get();
    quad.blend = blend_;
    Color4B color{displayedColor_.r, displayedColor_.g, displayedColor_.b, displayedOpacity_};
    for (int i = 0; i < 4; ++i) {
        quad.corners[i].position = world.apply(local[i]);
        quad.corners[i].u = uv[i][0];
        quad.corners[i].v = uv[i][1];
        quad.corners[i].color = color;
    }
    queue.add(quad, globalZ);
}

} // namespace engine
