// A node that emits particles from a particle file and draws each live one as a textured quad
// (explosions, sparks). It updates while it is in the running scene, draws its particles under
// its own transform (so its scale and rotation apply), and uses its own fixed-seed random
// numbers, so the same frames give the same particles. Storage is made once, for maxParticles.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/fx/ParticleConfig.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class ParticleSystem : public Node {
public:
    using PositionType = ParticleConfig::PositionType;

    // From a particle file (read once per process, see ParticleCache); emitting at once. Null,
    // with one error line, when the file or its picture is missing or wrong. The node starts
    // at the file's source position.
    static ParticleSystem* create(const std::string& plist);
    // From settings already read; a null texture draws plain squares.
    static ParticleSystem* createWithConfig(const ParticleConfig& config, Texture2D* texture);

    // Emits again from time 0; live particles are cleared.
    void resetSystem();
    // Stops emitting; live particles finish their lives.
    void stopSystem();
    // Whether it is emitting.
    bool isActive() const { return active_; }
    int getParticleCount() const { return count_; }
    bool isFull() const { return count_ == static_cast<int>(particles_.size()); }

    // Removes itself from its parent once it has stopped and its last particle died.
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    // Seconds of emission from the last reset; negative: forever.
    void setDuration(float seconds) { config_.duration = seconds; }
    float getDuration() const { return config_.duration; }
    // Remakes the storage (not for every frame); particles beyond the new total are dropped.
    void setTotalParticles(int count);
    int getTotalParticles() const { return static_cast<int>(particles_.size()); }
    // Particles per second.
    void setEmissionRate(float perSecond) { config_.emissionRate = perSecond; }
    float getEmissionRate() const { return config_.emissionRate; }
    void setPositionType(PositionType type) { config_.positionType = type; }
    PositionType getPositionType() const { return config_.positionType; }
    void setTexture(Texture2D* texture) { texture_ = texture; }
    Texture2D* getTexture() const { return texture_.get(); }
    void setBlendMode(BlendMode mode) { config_.blend = mode; }
    // Restarts the random sequence (every system starts from the same seed).
    void setRandomSeed(uint32_t seed);
    const ParticleConfig& getConfig() const { return config_; }

    void onEnter() override;
    void onExit() override;
    // Seconds since the last update: emits, moves and ages the particles.
    void update(float dt) override;
    void draw(RenderQueue& queue, const AffineTransform& worldTransform, float globalZ) override;

protected:
    ParticleSystem() = default;
    bool initWithConfig(const ParticleConfig& config, Texture2D* texture);

private:
    struct Particle {
        Vec2 position;   // from the emitter's origin, in its own units
        Vec2 birthWorld; // the emitter's origin in the world at birth (free particles)
        Vec2 velocity;
        float radialAcceleration, tangentialAcceleration;
        float size, sizePerSecond;
        float rotation, rotationPerSecond; // degrees, clockwise
        ParticleConfig::Color color, colorPerSecond;
        float timeToLive;
    };

    void emitParticle(const Vec2& emitterWorld);
    // Uniform in [-1, 1].
    float random();

    ParticleConfig config_;
    RefPtr<Texture2D> texture_;
    std::vector<Particle> particles_; // sized once; the first count_ are alive
    int count_ = 0;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    uint32_t randomState_ = kDefaultSeed;

    static constexpr uint32_t kDefaultSeed = 0x2545F491u;
};

} // namespace engine
