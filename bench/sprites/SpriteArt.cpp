/*
 * Computes both pictures pixel by pixel from coordinates alone, so equal sizes give equal bytes.
 * Each is appended row by row into a buffer reserved at its full size.
 */
#include "sprites/SpriteArt.h"

#include <algorithm>
#include <cmath>

namespace bench {

std::vector<uint8_t> SpriteArt::sprite(int side) {
    std::vector<uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(side) * side * 4);
    const float half = side / 2.0f;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Measures from the pixel's centre, which keeps the disc symmetric: with side 64, dx
            // runs from -31.5 to 31.5.
            float dx = x - half + 0.5f;
            float dy = y - half + 0.5f;
            float edge = half - std::sqrt(dx * dx + dy * dy);
            // Alpha rises by 48 for each pixel inward from the rim and is full after about 5.3;
            // outside the disc edge is negative and clamps to 0.
            auto alpha = static_cast<uint8_t>(std::clamp(edge * 48.0f, 0.0f, 255.0f));
            rgba.insert(rgba.end(), {static_cast<uint8_t>(x * 255 / side),
                                     static_cast<uint8_t>(y * 255 / side), 160, alpha});
        }
    }
    return rgba;
}

std::vector<uint8_t> SpriteArt::background(int width, int height) {
    std::vector<uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Red alternates between 40 and 70 every 60 columns, green climbs from 60 towards 180
            // down the picture, and blue repeats diagonally over 90..153.
            rgba.insert(rgba.end(), {static_cast<uint8_t>(40 + (x / 60) % 2 * 30),
                                     static_cast<uint8_t>(60 + y * 120 / height),
                                     static_cast<uint8_t>(90 + (x + y) % 256 / 4), 255});
        }
    }
    return rgba;
}

} // namespace bench
