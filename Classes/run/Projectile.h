// A grenade in flight: the rider makes one hidden, shows it when it throws, and the run layer's
// impact test spends it. Its motion is the rider's jump action; its own step does nothing.
#pragma once

#include "engine/base/Vec2.h"
#include "engine/scene/Sprite.h"

class Projectile : public engine::Sprite {
public:
    // The only kind there is.
    static constexpr int kKindGrenade = 1;

    // Autoreleased; null when initProjectile fails.
    static Projectile* createProjectile(const engine::Vec2& position, int kind);
    // A grenade ("grenade.png", scale 0.6, turned 2 degrees, hidden) for kind 1; any other kind
    // stays an empty sprite. Either is placed at position.
    bool initProjectile(const engine::Vec2& position, int kind);

    ~Projectile() override;

    int getKind() const { return kind_; }
    void update(float dt) override;

protected:
    Projectile() = default;

private:
    int kind_ = 0;
};
