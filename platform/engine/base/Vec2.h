// A 2D point or vector in design points (origin bottom-left, y up).
#pragma once

#include <cmath>

namespace engine {

// Value type for position and offset arithmetic: the binary operators return new vectors, the
// compound ones change this one. Equality is exact, so computed results are better compared with
// fuzzyEquals.
struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // The caller must rule out s == 0, for which float division gives infinity or NaN.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Tests each axis on its own, a square rather than a circle: with tolerance 1, (0,0) and (1,1)
    // match although they are about 1.41 apart.
    bool fuzzyEquals(const Vec2& o, float tolerance) const {
        return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance;
    }

    static const Vec2 kZero;
    static const Vec2 kAnchorMiddle;
};

inline constexpr Vec2 Vec2::kZero{0, 0};
inline constexpr Vec2 Vec2::kAnchorMiddle{0.5f, 0.5f};

} // namespace engine
