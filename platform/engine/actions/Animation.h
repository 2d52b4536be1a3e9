// A frame animation's data: sprite frames shown one after another, each for the same delay,
// the whole played a number of times. Animate plays it on a sprite; one Animation may serve
// many Animates at once.
#pragma once

#include "engine/assets/SpriteFrame.h"
#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"

#include <vector>

namespace engine {

class Animation : public Ref {
public:
    // An animation with no frames yet, a delay of 0 and one loop.
    static Animation* create();
    // delay: seconds each frame shows; loops: times the whole animation plays (0 plays nothing;
    // negative is taken as 1). The frames are retained.
    static Animation* createWithSpriteFrames(const RefVector<SpriteFrame>& frames, float delay,
                                             int loops = 1);
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay,
                                             int loops = 1);

    // Null frames are skipped.
    void addSpriteFrame(SpriteFrame* frame);
    const RefVector<SpriteFrame>& getFrames() const { return frames_; }

    // Seconds each frame shows.
    float getDelayPerUnit() const { return delay_; }
    void setDelayPerUnit(float seconds);
    int getLoops() const { return loops_; }
    void setLoops(int loops);
    // Whether Animate puts the sprite's frame from before it started back when it ends or stops.
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }

    // Seconds of one loop: frames × delay.
    float getDuration() const;

protected:
    Animation() = default;

    RefVector<SpriteFrame> frames_;
    float delay_ = 0;
    int loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

} // namespace engine
