// A power-up pickup lying on the road: the run layer places one per segment and the rider
// collects it by riding into it. Its node tag is its POWERUP, which is what the run reads.
#pragma once

#include "run/PowerUps.h"

#include "engine/scene/Sprite.h"

#include <string>

class PowerUpManager : public engine::Sprite {
public:
    // Autoreleased; null only when init fails.
    static PowerUpManager* create(const std::string& filename, POWERUP id);

    ~PowerUpManager() override;

    using engine::Sprite::init;
    // Loads the picture and tags the node with id. A missing picture leaves the sprite empty
    // (logged once) and still succeeds; false only when loading throws.
    virtual bool init(const std::string& filename, POWERUP id);
    virtual POWERUP getPowerupID() const { return powerupID_; }
    virtual const std::string& getFilename() const { return filename_; }

protected:
    PowerUpManager() = default;

private:
    std::string filename_;
    POWERUP powerupID_ = POWERUP_NONE;
};
