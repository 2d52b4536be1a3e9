/*
 * Builds a frame from its parts and returns it autoreleased; when the original size is
 * Size::kZero, the rectangle's own size stands in for it.
 */
#include "engine/assets/SpriteFrame.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated,
                                 const Vec2& offset, const Size& originalSize) {
    auto* frame = new SpriteFrame();
    frame->texture_ = texture;
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    frame->originalSize_ = originalSize == Size::kZero ? rect.size : originalSize;
    return autoreleased(frame);
}

} // namespace engine
