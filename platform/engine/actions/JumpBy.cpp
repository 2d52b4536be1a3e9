/*
 * Moves a node along a straight offset and adds a parabolic lift, replacing Tween's update but
 * keeping its start_ and previous_ bookkeeping.
 */
#include "engine/actions/JumpBy.h"

#include <algorithm>
#include <cmath>

namespace engine {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* action = new JumpBy();
    action->initWithDuration(duration, delta, height, jumps);
    return autoreleased(action);
}

bool JumpBy::initWithDuration(float duration, const Vec2& delta, float height, int jumps) {
    Tween::initWithDuration(duration, delta);
    height_ = height;
    jumps_ = std::max(0, jumps);
    return true;
}

void JumpBy::update(float time) {
    if (!target_) {
        return;
    }
    // Progress through the current hop, 0..1; the hop's height is the parabola 4h·f·(1−f).
    float hop = std::fmod(time * static_cast<float>(jumps_), 1.0f);
    // With 2 jumps, time 0.25 gives hop 0.5 and the full height_; at time 1 hop wraps to 0, so the
    // node lands without lift.
    float lift = height_ * 4 * hop * (1 - hop);
    // Must run before previous_ is overwritten, as it compares the node's position with the last
    // one written.
    keepOtherChanges();
    previous_ = start_ + Vec2(goal_.x * time, goal_.y * time + lift);
    target_->setPosition(previous_);
}

} // namespace engine
