/*
 * Runs a particle effect: makes particles from the settings, moves and ages them, and draws each
 * as a textured or plain quad. Being in the scene schedules update(), which emits, then ages and
 * moves; draw() only reads the result. Live particles fill the first count_ slots of particles_,
 * in no lasting order, and the array is sized when the system is made, so emitting allocates
 * nothing. Positions are offsets from the emitter, turned into world coordinates at drawing.
 */
#include "engine/fx/ParticleSystem.h"

#include "engine/assets/TextureCache.h"
#include "engine/fx/ParticleCache.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180;
// Particles flung this far (a broken or extreme file) are not handed to the renderer.
constexpr float kFarthest = 1e7f;

float clamp01(float value) {
    return value > 1 ? 1 : value > 0 ? value : 0; // NaN gives 0
}

// Adding a half before the cut rounds to the nearest step: 0.5 gives 127.5 + 0.5, so 128.
uint8_t toByte(float unit) {
    return static_cast<uint8_t>(clamp01(unit) * 255 + 0.5f);
}

} // namespace

ParticleSystem* ParticleSystem::create(const std::string& plist) {
    std::shared_ptr<const ParticleCache::Entry> entry = ParticleCache::getInstance()->get(plist);
    if (!entry) {
        return nullptr;
    }
    Texture2D* texture = nullptr;
    if (!entry->texturePath.empty()) {
        // The texture cache logs a picture it cannot decode (once).
        texture = Director::getInstance()->getTextureCache()->addImage(entry->texturePath);
        if (!texture) {
            return nullptr;
        }
    }
    return createWithConfig(entry->config, texture);
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config, Texture2D* texture) {
    auto* system = new ParticleSystem();
    if (!system->initWithConfig(config, texture)) {
        // Not yet autoreleased at this point, so a failed system is deleted directly.
        delete system;
        return nullptr;
    }
    return autoreleased(system);
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config, Texture2D* texture) {
    if (!Node::init()) {
        return false;
    }
    config_ = config;
    texture_ = texture;
    // Clamped because settings built by hand may come here without having passed
    // ParticleConfig::parse.
    particles_.assign(
        static_cast<size_t>(std::clamp(config.maxParticles, 0, ParticleConfig::kMaxParticles)),
        Particle{});
    setPosition(config.sourcePosition);
    return true;
}

void ParticleSystem::setTotalParticles(int count) {
    count = std::clamp(count, 0, ParticleConfig::kMaxParticles);
    particles_.resize(static_cast<size_t>(count));
    // Shrinking drops the highest slots, so the live count must follow or update() and draw()
    // would read past the end. Going from 100 to 40 with 60 alive leaves 40. The emission rate
    // stays as it was.
    count_ = std::min(count_, count);
    config_.maxParticles = count;
}

void ParticleSystem::setRandomSeed(uint32_t seed) {
    randomState_ = seed != 0 ? seed : kDefaultSeed; // xorshift never leaves 0
}

// Gives a value from -1 up to, but not including, 1, ready to be multiplied by a variance. The top
// 24 bits are used because a float holds them exactly: 0 gives -1 and 8388608 gives 0.
float ParticleSystem::random() {
    uint32_t x = randomState_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    randomState_ = x;
    return static_cast<float>(x >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

// Starts the emission over and drops the live particles at once. The random state runs on, so a
// second run differs from the first unless the seed is set again.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    count_ = 0;
}

// Ends the emission only: particles already alive are still aged and drawn until they die.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

// The timer is tied to being in the scene rather than made once, so a system removed with
// cleanup and added again still runs.
void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// The caller must make sure that a slot is free (count_ below the size of particles_). The order
// of the random() calls is part of the result: adding, dropping or moving one changes how an
// effect looks for a given seed.
void ParticleSystem::emitParticle(const Vec2& emitterWorld) {
    const ParticleConfig& c = config_;
    float life = c.life + c.lifeVariance * random();
    // A large variance can bring the life to 0 or below. Such a particle takes no slot, which also
    // keeps the divisions by life below valid.
    if (!(life > 0)) {
        return;
    }
    // The slot may still hold a dead particle's values, so they are overwritten below.
    Particle& p = particles_[static_cast<size_t>(count_++)];
    p.timeToLive = life;
    p.position = {c.sourcePositionVariance.x * random(), c.sourcePositionVariance.y * random()};
    p.birthWorld = emitterWorld;

    // An angle of 90 with a variance of 10 gives directions from 80 to 100 degrees.
    float angle = (c.angle + c.angleVariance * random()) * kDegrees;
    float speed = c.speed + c.speedVariance * random();
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.radialAcceleration = c.radialAcceleration + c.radialAccelerationVariance * random();
    p.tangentialAcceleration =
        c.tangentialAcceleration + c.tangentialAccelerationVariance * random();

    float startSize = std::max(0.0f, c.startSize + c.startSizeVariance * random());
    // A negative finish size keeps this particle's own varied start size, so its size never
    // changes.
    float finishSize = c.finishSize < 0
                           ? startSize
                           : std::max(0.0f, c.finishSize + c.finishSizeVariance * random());
    p.size = startSize;
    p.sizePerSecond = (finishSize - startSize) / life;

    float startRotation = c.rotationStart + c.rotationStartVariance * random();
    float endRotation = c.rotationEnd + c.rotationEndVariance * random();
    p.rotation = startRotation;
    p.rotationPerSecond = (endRotation - startRotation) / life;

    // Both ends are clamped before the rate is taken, so the colour runs evenly between two valid
    // values: from 1 to 0 over 2 seconds is -0.5 per second.
    auto channel = [&](float start, float startVar, float finish, float finishVar, float& now,
                       float& perSecond) {
        float from = clamp01(start + startVar * random());
        float to = clamp01(finish + finishVar * random());
        now = from;
        perSecond = (to - from) / life;
    };
    channel(c.startColor.r, c.startColorVariance.r, c.finishColor.r, c.finishColorVariance.r,
            p.color.r, p.colorPerSecond.r);
    channel(c.startColor.g, c.startColorVariance.g, c.finishColor.g, c.finishColorVariance.g,
            p.color.g, p.colorPerSecond.g);
    channel(c.startColor.b, c.startColorVariance.b, c.finishColor.b, c.finishColorVariance.b,
            p.color.b, p.colorPerSecond.b);
    channel(c.startColor.a, c.startColorVariance.a, c.finishColor.a, c.finishColorVariance.a,
            p.color.a, p.colorPerSecond.a);
}

void ParticleSystem::update(float dt) {
    if (active_ && config_.emissionRate > 0) {
        const float interval = 1.0f / config_.emissionRate;
        const int total = static_cast<int>(particles_.size());
        // While the pool is full no time is added to the counter; otherwise a burst would build up
        // and come out when slots free up.
        if (count_ < total) {
            emitCounter_ += dt;
            // Free particles remember where the emitter was when they were born.
            Vec2 emitterWorld = config_.positionType == PositionType::FREE
                                    ? getNodeToWorldTransform().apply(Vec2::kZero)
                                    : Vec2::kZero;
            // The remainder is carried over, so the rate holds at any frame rate: at 50 per second
            // the interval is 0.02, and a dt of 0.05 emits 2 and keeps 0.01.
            while (count_ < total && emitCounter_ >= interval) {
                emitParticle(emitterWorld);
                // Spent even when emitParticle() made nothing, so the loop always comes to an end.
                emitCounter_ -= interval;
            }
        }
        elapsed_ += dt;
        // Tested after emitting, so a duration of 0 still gets the emission of its first update. A
        // negative duration never stops by itself.
        if (config_.duration >= 0 && elapsed_ > config_.duration) {
            stopSystem();
        }
    }

    const Vec2 gravity = config_.gravity;
    // Particles born above are aged and moved by the full dt here as well.
    for (int i = 0; i < count_;) {
        Particle& p = particles_[static_cast<size_t>(i)];
        p.timeToLive -= dt;
        if (!(p.timeToLive > 0)) {
            // The last live particle takes the dead one's place.
            p = particles_[static_cast<size_t>(--count_)];
            // i stays where it is, because the particle moved into this slot has not been aged
            // yet. If the dead one was the last, the smaller count_ ends the loop.
            continue;
        }
        // Radial pushes away from the emitter's origin, tangential turns counter-clockwise.
        Vec2 radial;
        float distance = p.position.length();
        // A particle exactly on the origin has no outward direction, and dividing by its distance
        // would give NaN.
        if (distance > 0) {
            radial = p.position / distance;
        }
        // A quarter turn of radial: (1, 0) becomes (0, 1).
        Vec2 tangential(-radial.y, radial.x);
        Vec2 acceleration =
            radial * p.radialAcceleration + tangential * p.tangentialAcceleration + gravity;
        // The velocity is updated first and the position then uses the new one; swapping the two
        // lines changes the paths.
        p.velocity += acceleration * dt;
        p.position += p.velocity * dt;
        // Steps can overshoot the end value, so the size is held at 0 or more. Colours need no
        // such limit here, as toByte() clamps them when drawn.
        p.size = std::max(0.0f, p.size + p.sizePerSecond * dt);
        p.rotation += p.rotationPerSecond * dt;
        p.color.r += p.colorPerSecond.r * dt;
        p.color.g += p.colorPerSecond.g * dt;
        p.color.b += p.colorPerSecond.b * dt;
        p.color.a += p.colorPerSecond.a * dt;
        ++i;
    }

    // Waits for the last particle to die after the emission has stopped. Removal may release the
    // last reference to this system, so it has to stay the final step.
    if (autoRemoveOnFinish_ && !active_ && count_ == 0 && parent_) {
        removeFromParent();
    }
}

void ParticleSystem::draw(RenderQueue& queue, const AffineTransform& world, float globalZ) {
    if (count_ == 0) {
        return;
    }
    Quad quad;
    quad.texture = texture_.get();
    quad.blend = config_.blend;
    // Texture corners BL, BR, TL, TR (v = 0 is the picture's top row).
    const float uv[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    const float corner[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    // The texture corners are the same for all particles, so they are set once; the loop below
    // changes only positions and colours.
    for (int i = 0; i < 4; ++i) {
        quad.corners[i].u = uv[i][0];
        quad.corners[i].v = uv[i][1];
    }
    // The node's own colour and opacity multiply those of the particles, so fading the node fades
    // the effect.
    const float tint[4] = {displayedColor_.r / 255.0f, displayedColor_.g / 255.0f,
                           displayedColor_.b / 255.0f, displayedOpacity_ / 255.0f};
    const bool freeParticles = config_.positionType == PositionType::FREE;
    // Only the emitter's scale and rotation apply to the particles' own motion and shape.
    auto linear = [&](const Vec2& v) {
        return Vec2(world.a * v.x + world.c * v.y, world.b * v.x + world.d * v.y);
    };
    const Vec2 origin(world.tx, world.ty);

    for (int n = 0; n < count_; ++n) {
        const Particle& p = particles_[static_cast<size_t>(n)];
        // If the emitter moved from x = 100 to 300 without scale or rotation, a particle with
        // offset 10 is drawn at 110 when free and at 310 otherwise. Free particles still follow
        // the emitter's present scale and rotation through linear().
        Vec2 centre = (freeParticles ? p.birthWorld : origin) + linear(p.position);
        // Written as a negated "less than" so that NaN, which fails each comparison, is skipped
        // too.
        if (!(std::fabs(centre.x) < kFarthest && std::fabs(centre.y) < kFarthest)) {
            continue;
        }
        float half = p.size / 2;
        // Clockwise by the particle's rotation.
        float radians = p.rotation * kDegrees;
        // Half the size is folded in here, so the unit corners below are turned and scaled in one
        // step.
        float cosine = std::cos(radians) * half, sine = std::sin(radians) * half;
        Color4B color{toByte(p.color.r * tint[0]), toByte(p.color.g * tint[1]),
                      toByte(p.color.b * tint[2]), toByte(p.color.a * tint[3])};
        for (int i = 0; i < 4; ++i) {
            float x = corner[i][0], y = corner[i][1];
            // At 90 degrees the top right corner (1, 1) goes to (half, -half), the bottom right,
            // which is a clockwise turn with y up.
            Vec2 offset(x * cosine + y * sine, -x * sine + y * cosine);
            quad.corners[i].position = centre + linear(offset);
            quad.corners[i].color = color;
        }
        queue.add(quad, globalZ);
    }
}

} // namespace engine
