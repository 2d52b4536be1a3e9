// A bar that shows part of a sprite's picture: the rider's power bar. The visible part grows
// from the midpoint along the axes the change rate selects, in proportion to the percentage;
// texture coordinates are cut to match, so sheet frames (trimmed or rotated) work too. The
// sprite is drawn by the bar, not as a child; its own position and transform are ignored.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

class ProgressBar : public Node {
public:
    // BAR only: a rectangle that grows and shrinks.
    enum class Type { BAR };

    // A bar without a sprite draws nothing until one is set.
    static ProgressBar* create();
    // Retains the sprite; the bar takes its content size. Starts at 0 percent, midpoint
    // (0.5, 0.5), change rate (1, 1), anchor in the middle.
    static ProgressBar* create(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }
    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }

    // 0..100, clamped (NaN counts as 0).
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    // Where the bar grows from, normalised in the picture (0..1 each; clamped). (0,0) with
    // change rate (1,0) fills from the left edge.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    // How much each axis follows the percentage (0..1 each; clamped): (1,0) changes only the
    // width, the height stays whole.
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return changeRate_; }
    // Grows from the mirrored midpoint instead (from the right where it grew from the left).
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }

    void draw(RenderQueue& queue, const AffineTransform& worldTransform, float globalZ) override;

protected:
    ProgressBar();

private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::BAR;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 changeRate_{1, 1};
    bool reverse_ = false;
};

} // namespace engine
