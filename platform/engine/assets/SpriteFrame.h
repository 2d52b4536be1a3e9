// A named piece of a texture: the rectangle in the texture (pixels, y down from the top row),
// whether it is stored rotated 90 degrees clockwise, the trimmed offset and the untrimmed size.
#pragma once

#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    // rect: in the texture's pixels; offset: of the trimmed rect's centre from the original's
    // centre, y up; originalSize: the picture before trimming.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated = false,
                               const Vec2& offset = Vec2::kZero,
                               const Size& originalSize = Size::kZero);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

private:
    SpriteFrame() = default;

    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

} // namespace engine
