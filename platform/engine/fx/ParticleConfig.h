// The settings of a particle effect as a particle file states them (the common particle-designer
// keys of a property list), read and checked once; ParticleSystem runs them. Units: seconds,
// design points, degrees, colours 0..1. Each "Variance" widens a value by ± that much.
#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "engine/render/Renderer.h"

#include <string>

namespace engine {

struct ParticleConfig {
    // More than this many particles in one system is refused as a broken file.
    static constexpr int kMaxParticles = 10000;

    // Where live particles stay when the emitter moves: FREE where they were born in the world;
    // RELATIVE and GROUPED move with the emitter.
    enum class PositionType { FREE = 0, RELATIVE = 1, GROUPED = 2 };

    struct Color {
        float r = 1, g = 1, b = 1, a = 1;
    };

    int maxParticles = 0;   // required, 1..kMaxParticles
    float duration = -1;    // seconds of emission; negative: forever
    float emissionRate = 0; // particles per second (default maxParticles / life)
    float life = 1, lifeVariance = 0;
    float speed = 0, speedVariance = 0; // points per second
    float angle = 0, angleVariance = 0; // degrees, 0 = +x, counter-clockwise
    Vec2 gravity;                       // points per second²
    float radialAcceleration = 0, radialAccelerationVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
    float startSize = 16, startSizeVariance = 0;        // points across
    float finishSize = -1, finishSizeVariance = 0;      // negative: keeps its start size
    float rotationStart = 0, rotationStartVariance = 0; // degrees, clockwise
    float rotationEnd = 0, rotationEndVariance = 0;
    Color startColor, startColorVariance{0, 0, 0, 0};
    Color finishColor, finishColorVariance{0, 0, 0, 0}; // finish defaults to the start colour
    Vec2 sourcePosition;                                // the emitter node's first position
    Vec2 sourcePositionVariance; // particles are born within ± this of the emitter's origin
    PositionType positionType = PositionType::FREE;
    BlendMode blend = BlendMode::ALPHA;
    std::string textureFileName; // as written; empty: particles are plain squares of colour

    // Reads the keys of a particle file's top dictionary. Missing optional keys keep the
    // defaults above. On failure returns false, leaves out untouched and sets error to one line
    // beginning with source.
    static bool parse(const ValueMap& map, const std::string& source, ParticleConfig& out,
                      std::string& error);
};

} // namespace engine
