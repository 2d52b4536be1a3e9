// The scene every sprite-throughput benchmark draws, engine or not: N sprites scattered over a
// 1920 x 1080 screen from a fixed seed, each turned, scaled 0.5..1.5 and semi-transparent,
// drifting and turning a little every frame so no backend can reuse the last frame's work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench {

// One sprite, in output pixels with y down (the engine's scene flips y).
struct SpriteState {
    float x = 0; // centre
    float y = 0;
    float degrees = 0; // clockwise on screen
    float scale = 1;
    uint8_t alpha = 255;
    float dx = 0; // drift, pixels a frame
    float dy = 0;
    float spin = 0; // degrees a frame
};

class SpriteField {
public:
    static constexpr int kWidth = 1920;
    static constexpr int kHeight = 1080;
    static constexpr int kSide = 64; // the sprite picture, pixels

    explicit SpriteField(int count, uint32_t seed = 2024);

    // One frame of drift; a sprite leaving one edge comes back at the other.
    void step();
    const std::vector<SpriteState>& sprites() const { return sprites_; }

private:
    std::vector<SpriteState> sprites_;
};

} // namespace bench
