#include "app/Rand.h"
#include "app/MTRand_int32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>

namespace {

// std::mt19937 is the standard's MT19937 with the same one-word seeding, so it is an
// independent reference for the whole output sequence.
TEST(Rand, FollowsReferenceMt19937ForEveryOneWordSeed) {
    for (uint32_t s : {5489U, 0U, 1U, 19650218U, 0xffffffffU}) {
        Rand::seed(s);
        std::mt19937 reference(s);
        // Well past the first two regenerations of the 624-word state.
        for (int i = 0; i < 2000; ++i) {
            ASSERT_EQ(Rand::generate(), reference()) << "seed " << s << ", output " << i;
        }
    }
}

TEST(Rand, MatchesKnownOutputsOfSeed5489) {
    Rand::seed(5489);
    EXPECT_EQ(Rand::generate(), 3499211612U);
    EXPECT_EQ(Rand::generate(), 581869302U);
    EXPECT_EQ(Rand::generate(), 3890346734U);
    for (int i = 4; i < 10000; ++i) {
        Rand::generate();
    }
    EXPECT_EQ(Rand::generate(), 4123659995U);
}

// Every other test in this process may have drawn already; a re-executed child has not.
TEST(RandLaunch, FirstDrawOfAFreshProcessIsTheFirstOutputOfSeed5489) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(Rand::generate() == 3499211612U ? 0 : 1), ::testing::ExitedWithCode(0),
                "");
}

TEST(Rand, InitByArrayMatchesTheReferenceTestVector) {
    const uint32_t key[] = {0x123, 0x234, 0x345, 0x456};
    // Seeding through any instance reseeds the one state that Rand draws from.
    MTRand_int32 other;
    other.seed(key, 4);
    for (uint32_t expected : {1067595299U, 955945823U, 477289528U, 4107218783U, 4228976476U}) {
        EXPECT_EQ(Rand::generate(), expected);
    }
}

TEST(Rand, ANewGeneratorDoesNotReseedTheSharedState) {
    Rand::seed(5489);
    std::mt19937 reference(5489);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(Rand::generate(), reference());
    }
    MTRand_int32 later(1234);
    EXPECT_EQ(Rand::generate(), reference());
}

struct BoundsCase {
    uint32_t lo, hi;
    uint32_t min, max; // every value in min..max is drawn, and nothing else
};

void PrintTo(const BoundsCase& c, std::ostream* os) {
    *os << "(" << c.lo << ", " << c.hi << ")";
}

class RandBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(RandBounds, DrawsLoPlusOutputModTheLargerBound) {
    const BoundsCase c = GetParam();
    Rand::seed(5489);
    std::mt19937 reference(5489);
    const uint32_t modulus = c.hi >= c.lo ? c.hi : c.lo;
    std::set<uint32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        uint32_t v = Rand::generate(c.lo, c.hi);
        ASSERT_EQ(v, c.lo + reference() % modulus);
        seen.insert(v);
    }
    EXPECT_EQ(*seen.begin(), c.min);
    EXPECT_EQ(*seen.rbegin(), c.max);
    EXPECT_EQ(seen.size(), c.max - c.min + 1);
}

INSTANTIATE_TEST_SUITE_P(Table, RandBounds,
                         ::testing::Values(BoundsCase{1, 0, 1, 1}, BoundsCase{1, 1, 1, 1},
                                           BoundsCase{1, 3, 1, 3}, BoundsCase{0, 9, 0, 8},
                                           BoundsCase{5, 2, 5, 9}),
                         [](const auto& c) {
                             return "Lo" + std::to_string(c.param.lo) + "Hi" +
                                    std::to_string(c.param.hi);
                         });

// lcong48 fixes what lrand48 returns next (multiplier 1, addend 0: the state itself); the
// fixture puts the standard generator back.
class FgRangeRand : public ::testing::Test {
protected:
    void TearDown() override { srand48(1); }

    static void nextLrand48Returns(long value) {
        const uint64_t x = static_cast<uint64_t>(value) << 17 | 0x1ffffU;
        unsigned short param[7] = {static_cast<unsigned short>(x),
                                   static_cast<unsigned short>(x >> 16),
                                   static_cast<unsigned short>(x >> 32),
                                   1,
                                   0,
                                   0,
                                   0};
        lcong48(param);
    }
};

TEST_F(FgRangeRand, LargestSystemDrawStaysBelowTheUpperBound) {
    // 2^31 - 1 rounds to 2^31 in single precision, which would give b itself.
    for (auto [a, b] : {std::pair{-30.f, 30.f}, std::pair{0.f, 1.f}, std::pair{-8.f, -2.f}}) {
        nextLrand48Returns(0x7fffffffL);
        const float r = fgRangeRand(a, b);
        EXPECT_LT(r, b) << a << ".." << b;
        EXPECT_GT(r, b - 1e-3f) << a << ".." << b;
    }
}

TEST_F(FgRangeRand, SmallestSystemDrawGivesTheLowerBound) {
    nextLrand48Returns(0);
    EXPECT_EQ(fgRangeRand(-30, 30), -30.f);
}

TEST_F(FgRangeRand, StaysInTheHalfOpenRange) {
    srand48(2024);
    float lowest = 30, highest = -30;
    for (int i = 0; i < 20000; ++i) {
        const float r = fgRangeRand(-30, 30);
        ASSERT_GE(r, -30.f);
        ASSERT_LT(r, 30.f);
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    // Spread over the whole range, not stuck near one end.
    EXPECT_LT(lowest, -29.f);
    EXPECT_GT(highest, 29.f);
}

TEST_F(FgRangeRand, EmptyRangeGivesItsBound) {
    for (float a : {-30.f, 0.f, 7.25f}) {
        EXPECT_EQ(fgRangeRand(a, a), a);
    }
}

TEST_F(FgRangeRand, DrawsFromTheSystemGeneratorAndLeavesRandAlone) {
    Rand::seed(5489);
    srand48(77);
    const float first = fgRangeRand(-30, 30);
    EXPECT_EQ(Rand::generate(), 3499211612U);
    srand48(77);
    EXPECT_EQ(fgRangeRand(-30, 30), first);
}

} // namespace
