// A node that draws a picture, a part of one, or a sprite frame. Its content size is the
// frame's untrimmed size; anchor defaults to the middle.
#pragma once

#include "engine/assets/SpriteFrame.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

class Sprite : public Node {
public:
    // An empty sprite draws nothing.
    static Sprite* create();
    // From a picture file found through the file search; a missing or unreadable picture gives
    // an empty sprite and one log line.
    static Sprite* create(const std::string& filename);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // From the sprite-frame cache; an unknown name gives an empty sprite and one log line.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;

    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    // The part of the texture to draw, in pixels (y down from the top row).
    void setTextureRect(const Rect& rect, bool rotated = false, const Size& untrimmedSize = {});
    const Rect& getTextureRect() const { return textureRect_; }
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& name);
    // The frame currently shown (made on demand for a plain texture).
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }
    void setBlendMode(BlendMode mode) { blend_ = mode; }

    void draw(RenderQueue& queue, const AffineTransform& worldTransform, float globalZ) override;

protected:
    Sprite();

    RefPtr<Texture2D> texture_;
    mutable RefPtr<SpriteFrame> frame_;
    Rect textureRect_;
    bool rectRotated_ = false;
    Vec2 frameOffset_;
    bool flippedX_ = false, flippedY_ = false;
    BlendMode blend_ = BlendMode::ALPHA;
};

} // namespace engine
