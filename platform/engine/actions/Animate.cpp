/*
 * Turns progress from 0 to 1 into a frame index counted through the loops, and touches the sprite
 * only when that index changes. Starting looks up the sprite and keeps its current frame; updates
 * rely on both the sprite and the animation; stopping puts the frame back if asked, then forgets
 * the sprite.
 */
#include "engine/actions/Animate.h"

#include "engine/actions/ActionTime.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

Animate* Animate::create(Animation* animation) {
    auto* animate = new Animate();
    animate->initWithAnimation(animation);
    return autoreleased(animate);
}

bool Animate::initWithAnimation(Animation* animation) {
    assert(animation && "Animate: the animation is null");
    animation_ = animation;
    float duration =
        animation ? animation->getDuration() * static_cast<float>(animation->getLoops()) : 0;
    return initWithDuration(duration);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    originalFrame_ = sprite_ ? sprite_->getSpriteFrame() : nullptr;
    shown_ = -1;
}

void Animate::update(float time) {
    if (!target_ || !sprite_ || !animation_) {
        return;
    }
    const RefVector<SpriteFrame>& frames = animation_->getFrames();
    const long count = static_cast<long>(frames.size());
    const long total = count * animation_->getLoops();
    if (total <= 0) {
        return;
    }
    // Progress of 1, or a zero duration, lands on the last frame of the last loop.
    long index = total - 1;
    if (time < 1 && duration_ > 0) {
        // Frames are counted in seconds so that rounding of the summed frame times does not
        // hold a frame back past its boundary.
        float delay = duration_ / static_cast<float>(total);
        float now = time * duration_ + actiontime::tolerance(duration_);
        // With 4 frames of 0.5 s and 2 loops, time 0.3125 is 1.25 s, so the index is 2. The clamp
        // catches eased times below 0 and slack that reaches past the end.
        index = std::clamp(static_cast<long>(std::floor(now / delay)), 0L, total - 1);
    }
    if (index != shown_) {
        shown_ = index;
        sprite_->setSpriteFrame(frames.at(static_cast<size_t>(index % count)));
    }
}

void Animate::stop() {
    if (target_ && sprite_ && originalFrame_ && animation_ &&
        animation_->getRestoreOriginalFrame()) {
        sprite_->setSpriteFrame(originalFrame_.get());
    }
    sprite_ = nullptr;
    originalFrame_.reset();
    ActionInterval::stop();
}

} // namespace engine
