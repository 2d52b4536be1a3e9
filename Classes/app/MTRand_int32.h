// The game's Mersenne Twister (MT19937, the reference 32-bit generator of Matsumoto and
// Nishimura). Its state is shared by every instance, so the whole game draws from one sequence;
// Rand is the facade the game calls and the only reader of the state.
#pragma once

#include <cstddef>
#include <cstdint>

class MTRand_int32 {
public:
    // Seeds the shared state only if nothing seeded it before.
    explicit MTRand_int32(uint32_t s = 5489);
    virtual ~MTRand_int32();

    // Reference initialisation from one word.
    void seed(uint32_t s);
    // Reference init_by_array initialisation from length words.
    void seed(const uint32_t* array, std::size_t length);

private:
    friend class Rand;

    static constexpr int n = 624;
    static constexpr int m = 397;

    // Regenerates all n words of the state and starts tempering again from word 0.
    void gen_state();

    static uint32_t state_[n];
    // The next word to temper; n when the state must be regenerated first.
    static int p_;
    static bool init_;
};
