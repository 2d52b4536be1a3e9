/*
 * Builds an animation from a list of frames and keeps its values in range. Both public creators go
 * through one template that uses the ordinary setters, so their rules hold however the animation
 * is made.
 */
#include "engine/actions/Animation.h"

namespace engine {

Animation* Animation::create() {
    return autoreleased(new Animation());
}

namespace {

// Either list of frames, in order.
template <typename Frames> Animation* withFrames(const Frames& frames, float delay, int loops) {
    Animation* animation = Animation::create();
    for (SpriteFrame* frame : frames) {
        animation->addSpriteFrame(frame);
    }
    animation->setDelayPerUnit(delay);
    animation->setLoops(loops);
    return animation;
}

} // namespace

Animation* Animation::createWithSpriteFrames(const RefVector<SpriteFrame>& frames, float delay,
                                             int loops) {
    return withFrames(frames, delay, loops);
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay,
                                             int loops) {
    return withFrames(frames, delay, loops);
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) {
        frames_.pushBack(frame);
    }
}

void Animation::setDelayPerUnit(float seconds) {
    // Written so that NaN, which compares false, also becomes 0.
    delay_ = seconds > 0 ? seconds : 0;
}

void Animation::setLoops(int loops) {
    // Zero is kept: it makes Animate's frame total 0, so no frame is shown.
    loops_ = loops < 0 ? 1 : loops;
}

float Animation::getDuration() const {
    // Loops are left out; Animate multiplies by them itself.
    return static_cast<float>(frames_.size()) * delay_;
}

} // namespace engine
