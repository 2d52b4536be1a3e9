// Plays an Animation on a sprite: switches the sprite's frame at each frame boundary (the first
// frame at once), lasting frames × delay × loops seconds, and puts the original frame back when
// it ends or is stopped if the animation asks. On a node that is not a sprite it only waits; an
// animation with no frames ends at once and changes nothing.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animation.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Sprite;

class Animate : public ActionInterval {
public:
    // Retains the animation; its duration is fixed here, from the animation as it is now.
    static Animate* create(Animation* animation);
    bool initWithAnimation(Animation* animation);

    void startWithTarget(Node* target) override;
    void update(float time) override;
    void stop() override;

    Animation* getAnimation() const { return animation_.get(); }

protected:
    Animate() = default;

    RefPtr<Animation> animation_;
    Sprite* sprite_ = nullptr; // the target, when it is a sprite
    RefPtr<SpriteFrame> originalFrame_;
    long shown_ = -1; // the frame shown last, counting through the loops; -1 before the first
};

} // namespace engine
