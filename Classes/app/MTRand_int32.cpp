#include "app/MTRand_int32.h"

#include <cassert>

// Constant-initialised, so the state is valid before any constructor runs at module load.
constinit uint32_t MTRand_int32::state_[n] = {};
constinit int MTRand_int32::p_ = 0;
constinit bool MTRand_int32::init_ = false;

namespace {

constexpr uint32_t kMatrixA = 0x9908b0dfU;
constexpr uint32_t kUpperMask = 0x80000000U;
constexpr uint32_t kLowerMask = 0x7fffffffU;

// The upper bit of u and the lower 31 bits of v, shifted and mixed with the twist matrix.
constexpr uint32_t twiddle(uint32_t u, uint32_t v) {
    return (((u & kUpperMask) | (v & kLowerMask)) >> 1) ^ ((v & 1U) ? kMatrixA : 0U);
}

} // namespace

MTRand_int32::MTRand_int32(uint32_t s) {
    if (!init_) {
        seed(s);
    }
    init_ = true;
}

MTRand_int32::~MTRand_int32() = default;

void MTRand_int32::seed(uint32_t s) {
    state_[0] = s;
    for (int i = 1; i < n; ++i) {
        state_[i] =
            1812433253U * (state_[i - 1] ^ (state_[i - 1] >> 30)) + static_cast<uint32_t>(i);
    }
    p_ = n;
}

void MTRand_int32::seed(const uint32_t* array, std::size_t length) {
    assert(array != nullptr && length > 0 && "seed(array, length) needs at least one key word");
    seed(19650218U);
    int i = 1;
    std::size_t j = 0;
    for (std::size_t k = (static_cast<std::size_t>(n) > length ? n : length); k; --k) {
        state_[i] = (state_[i] ^ ((state_[i - 1] ^ (state_[i - 1] >> 30)) * 1664525U)) +
                    (length > 0 ? array[j] : 0U) + static_cast<uint32_t>(j);
        ++i;
        ++j;
        if (i >= n) {
            state_[0] = state_[n - 1];
            i = 1;
        }
        if (j >= length) {
            j = 0;
        }
    }
    for (int k = n - 1; k; --k) {
        state_[i] = (state_[i] ^ ((state_[i - 1] ^ (state_[i - 1] >> 30)) * 1566083941U)) -
                    static_cast<uint32_t>(i);
        ++i;
        if (i >= n) {
            state_[0] = state_[n - 1];
            i = 1;
        }
    }
    // Only the top bit of word 0 takes part in the twist; setting it keeps the state non-zero.
    state_[0] = kUpperMask;
    p_ = n;
}

void MTRand_int32::gen_state() {
    for (int i = 0; i < n - m; ++i) {
        state_[i] = state_[i + m] ^ twiddle(state_[i], state_[i + 1]);
    }
    for (int i = n - m; i < n - 1; ++i) {
        state_[i] = state_[i + m - n] ^ twiddle(state_[i], state_[i + 1]);
    }
    state_[n - 1] = state_[m - 1] ^ twiddle(state_[n - 1], state_[0]);
    p_ = 0;
}
