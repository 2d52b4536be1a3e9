// The game's random numbers for obstacle patterns, power-up kinds and coin layouts: one MT19937
// seeded with 5489 when the module loads and never reseeded by the game, so every launch draws
// the same sequence. fgRangeRand is the shake's uniform draw from the system generator instead.
#pragma once

#include "app/MTRand_int32.h"

#include <cstdint>

class Rand {
public:
    Rand() = delete;

    static void seed(uint32_t s);
    // The next output of the generator.
    static uint32_t generate();
    // lo + next output mod max(lo, hi): 1..hi for lo = 1 (always 1 for hi 0 or 1), 0..8 for
    // (0, 9). The larger bound must be at least 1.
    static uint32_t generate(uint32_t lo, uint32_t hi);

private:
    static MTRand_int32 mGenerator;
};

// Uniform in [a, b), in single precision, from lrand48() (not Rand); a when a == b.
float fgRangeRand(float a, float b);
