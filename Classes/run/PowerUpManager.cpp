/*
 * Builds a road pickup in two steps, the plain sprite first and then its picture and tag, and
 * hands it out autoreleased.
 */
#include "run/PowerUpManager.h"

#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

#include <exception>

PowerUpManager* PowerUpManager::create(const std::string& filename, POWERUP id) {
    auto* pickup = new PowerUpManager();
    pickup->filename_ = filename;
    pickup->powerupID_ = id;
    // The base init must succeed before the texture is set. A failed pickup has no other owner
    // yet, so it is deleted directly.
    if (!pickup->engine::Sprite::init() || !pickup->init(filename, id)) {
        delete pickup;
        return nullptr;
    }
    return engine::autoreleased(pickup);
}

PowerUpManager::~PowerUpManager() = default;

bool PowerUpManager::init(const std::string& filename, POWERUP id) {
    try {
        setTexture(engine::Director::getInstance()->getTextureCache()->addImage(filename));
    } catch (const std::exception& e) {
        engine::Log::write(engine::LogLevel::ERROR, "main", "power-up picture %s: %s",
                           filename.c_str(), e.what());
        return false;
    }
    setTag(id);
    return true;
}
