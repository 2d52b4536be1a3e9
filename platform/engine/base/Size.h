// A width and height in design points.
#pragma once

namespace engine {

// Plain value type whose equality is exact, so rounding in operator* can make two sizes unequal.
struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr bool operator==(const Size& o) const {
        return width == o.width && height == o.height;
    }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }

    // Defined below the struct, since a constexpr member needs the complete type.
    static const Size kZero;
};

inline constexpr Size Size::kZero{0, 0};

} // namespace engine
