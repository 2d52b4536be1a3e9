#include "engine/actions/Animation.h"

namespace engine {

Animation* Animation::create() {
    return autoreleased(new Animation());
}

Animation* Animation::createWithSpriteFrames(const RefVector<SpriteFrame>& frames, float delay,
                                             int loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames) {
        animation->addSpriteFrame(frame);
    }
    animation->setDelayPerUnit(delay);
    animation->setLoops(loops);
    return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay,
                                             int loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames) {
        animation->addSpriteFrame(frame);
    }
    animation->setDelayPerUnit(delay);
    animation->setLoops(loops);
    return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) {
        frames_.pushBack(frame);
    }
}

void Animation::setDelayPerUnit(float seconds) {
    delay_ = seconds > 0 ? seconds : 0;
}

void Animation::setLoops(int loops) {
    loops_ = loops < 0 ? 1 : loops;
}

float Animation::getDuration() const {
    return static_cast<float>(frames_.size()) * delay_;
}

} // namespace engine
