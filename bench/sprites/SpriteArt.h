// The pictures of the sprite-throughput benchmarks, made in memory so every program draws the
// same pixels: a soft-edged disc for the sprites and an opaque full-screen background.
// RGBA, 8 bits a channel, rows top to bottom (what engine::Image, SDL and SFML all take).
#pragma once

#include <cstdint>
#include <vector>

namespace bench {

struct SpriteArt {
    // A side x side disc whose edge fades out over a few pixels: the corners are transparent,
    // so every sprite really blends.
    static std::vector<uint8_t> sprite(int side);
    // Opaque bands of colour over the whole width x height.
    static std::vector<uint8_t> background(int width, int height);
};

} // namespace bench
