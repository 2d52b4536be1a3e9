// The screen shake run on the run layer when a grenade destroys an obstacle: every frame of its
// duration the target jumps to a fresh random offset from rest, and it goes back to where it
// started when the shake ends or is stopped.
#pragma once

#include "engine/actions/ActionInterval.h"

class Shake : public engine::ActionInterval {
public:
    // Seconds and half-widths of the random offset in points; the shake is autoreleased.
    static Shake* actionWithDuration(float duration, float strength);
    static Shake* actionWithDuration(float duration, float strengthX, float strengthY);

    ~Shake() override;
    void startWithTarget(engine::Node* target) override;
    void stop() override;
    // Ignores the elapsed fraction: each step draws a new offset.
    void update(float time) override;

protected:
    Shake() = default;

private:
    float startX_ = 0;
    float startY_ = 0;
    float strengthX_ = 0;
    float strengthY_ = 0;
};
