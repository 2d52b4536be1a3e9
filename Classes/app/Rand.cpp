/*
 * Hands out one tempered word of the shared twister state per call, moving the index p_ forward
 * and having the whole state rebuilt once it is used up.
 */
#include "app/Rand.h"

#include <cassert>
#include <cmath>
#include <cstdlib>

MTRand_int32 Rand::mGenerator;

void Rand::seed(uint32_t s) {
    mGenerator.seed(s);
}

uint32_t Rand::generate() {
    // Seeding also leaves p_ at n, so the first draw rebuilds the state before reading it.
    if (MTRand_int32::p_ == MTRand_int32::n) {
        mGenerator.gen_state();
    }
    uint32_t x = MTRand_int32::state_[MTRand_int32::p_++];
    x ^= (x >> 11);
    x ^= (x << 7) & 0x9d2c5680U;
    x ^= (x << 15) & 0xefc60000U;
    return x ^ (x >> 18);
}

uint32_t Rand::generate(uint32_t lo, uint32_t hi) {
    uint32_t m = hi >= lo ? hi : lo;
    assert(m != 0 && "Rand::generate(lo, hi) needs max(lo, hi) >= 1");
    // Prevents a division by zero when assertions are compiled out.
    if (m == 0) {
        return lo;
    }
    return lo + generate() % m;
}

float fgRangeRand(float a, float b) {
    float r = a + (static_cast<float>(lrand48()) * 0x1p-31f) * (b - a);
    // The largest draws round up to 1.0 in single precision; keep b itself out of the range.
    if (a < b && r >= b) {
        r = std::nextafter(b, a);
    }
    return r;
}
