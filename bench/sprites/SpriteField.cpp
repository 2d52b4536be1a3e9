#include "sprites/SpriteField.h"

namespace bench {

namespace {

// A linear congruential generator: the same field with every compiler and standard library
// (the std distributions may differ between them, and SFML's program is built apart).
class Uniform {
public:
    explicit Uniform(uint32_t seed) : seed_(seed) {}
    float next(float low, float high) {
        seed_ = seed_ * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
    }

private:
    uint32_t seed_;
};

float wrapped(float value, float limit) {
    if (value < 0) {
        return value + limit;
    }
    return value >= limit ? value - limit : value;
}

} // namespace

SpriteField::SpriteField(int count, uint32_t seed) {
    Uniform uniform(seed);
    sprites_.resize(static_cast<size_t>(count));
    for (SpriteState& s : sprites_) {
        s.x = uniform.next(0, kWidth);
        s.y = uniform.next(0, kHeight);
        s.degrees = uniform.next(0, 360);
        s.scale = uniform.next(0.5f, 1.5f);
        s.alpha = static_cast<uint8_t>(uniform.next(96, 224));
        s.dx = uniform.next(-2, 2);
        s.dy = uniform.next(-2, 2);
        s.spin = uniform.next(-3, 3);
    }
}

void SpriteField::step() {
    for (SpriteState& s : sprites_) {
        s.x = wrapped(s.x + s.dx, kWidth);
        s.y = wrapped(s.y + s.dy, kHeight);
        s.degrees = wrapped(s.degrees + s.spin, 360);
    }
}

} // namespace bench
