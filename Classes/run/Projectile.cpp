/*
 * Creates a projectile in two steps, the bare sprite and then its look and position, and returns
 * it autoreleased. A caller that keeps it must retain it, as VantuMan::throwGrenade does.
 */
#include "run/Projectile.h"

#include "engine/assets/TextureCache.h"
#include "engine/scene/Director.h"

Projectile* Projectile::createProjectile(const engine::Vec2& position, int kind) {
    auto* projectile = new Projectile();
    if (!projectile->init() || !projectile->initProjectile(position, kind)) {
        // Plain delete fits here, as the object isn't autoreleased yet.
        delete projectile;
        return nullptr;
    }
    return engine::autoreleased(projectile);
}

bool Projectile::initProjectile(const engine::Vec2& position, int kind) {
    kind_ = kind;
    if (kind == kKindGrenade) {
        // A missing picture leaves the grenade empty (the cache logs it); it still flies.
        setTexture(engine::Director::getInstance()->getTextureCache()->addImage("grenade.png"));
        setScale(0.6f);
        setRotation(2);
        setVisible(false);
    }
    setPosition(position);
    return true;
}

Projectile::~Projectile() = default;

void Projectile::update(float /*dt*/) {}
