/*
 * Pins the obstacle tables of districts 0 to 3 against values written out here. Selected patterns
 * are compared entry by entry through expectPattern, which looks the district's table up anew on
 * each call. The other tests walk whole tables, checking the number of patterns, the number of
 * entries in each, and the limits on kind, row and distance that hold for every entry. The tests
 * share no state, so their order does not matter.
 */
#include "obstacles/ObstaclePatterns.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The row is a float because it is compared with the y of an entry's position, which holds a row
// number here and not a height in pixels.
struct Expected {
    ObstacleType kind;
    float x;
    float row;
};

// Both size checks are ASSERTs because the lines after them index by position. A failed ASSERT
// returns from this helper only, so the calling test goes on to its next pattern.
void expectPattern(int district, size_t index, const std::vector<Expected>& expected) {
    // Names the pattern in each failure message, since all calls share the checks below.
    SCOPED_TRACE("district " + std::to_string(district) + " pattern " + std::to_string(index));
    const ObstaclePatterns::Table table = ObstaclePatterns::forDistrict(district);
    ASSERT_LT(index, table.size());
    const ObstaclePatterns::Pattern& pattern = table[index];
    ASSERT_EQ(pattern.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(pattern[i].getObstacleType(), expected[i].kind) << "entry " << i;
        // Exact: the tables are the values themselves, not approximations of them.
        EXPECT_EQ(pattern[i].getPosition().x, expected[i].x) << "entry " << i;
        EXPECT_EQ(pattern[i].getPosition().y, expected[i].row) << "entry " << i;
    }
}

} // namespace

// The valid districts are 0 to 3. The values just outside, -1 and 4, must give an empty table and
// not a neighbour's patterns.
TEST(ObstaclePatterns, EachDistrictHasItsNumberOfPatternsAndNoOtherHasAny) {
    EXPECT_EQ(ObstaclePatterns::forDistrict(0).size(), 14u);
    EXPECT_EQ(ObstaclePatterns::forDistrict(1).size(), 8u);
    EXPECT_EQ(ObstaclePatterns::forDistrict(2).size(), 8u);
    EXPECT_EQ(ObstaclePatterns::forDistrict(3).size(), 15u);
    EXPECT_TRUE(ObstaclePatterns::forDistrict(-1).empty());
    EXPECT_TRUE(ObstaclePatterns::forDistrict(4).empty());
}

// The last pattern of each district is among those checked, such as index 13 of 14 and index 14 of
// 15, so a table cut short or shifted by one shows up here.
TEST(ObstaclePatterns, EntriesKeepTheirKindDistanceAndRowInTableOrder) {
    expectPattern(0, 0,
                  {{OBSTACLE_BARREL, 451.67f, 4},
                   {OBSTACLE_TIRE, 1918.33f, 3},
                   {OBSTACLE_RAMP, 2624.95f, 4}});
    expectPattern(0, 10,
                  {{OBSTACLE_BLOCK, 1733.27f, 4},
                   {OBSTACLE_RAMP, 2986.98f, 4},
                   {OBSTACLE_BLOCK, 3722.99f, 4},
                   {OBSTACLE_POTHOLE, 4560, 4}});
    expectPattern(
        0, 13,
        {{OBSTACLE_TIRE, 970, 3}, {OBSTACLE_POTHOLE, 2271.97f, 4}, {OBSTACLE_BLOCK, 3553.32f, 3}});
    // The last two entries share the distance 4525.47 in rows 4 and 3, so distance alone does not
    // identify an entry.
    expectPattern(1, 0,
                  {{OBSTACLE_BLOCK, 1733.27f, 2},
                   {OBSTACLE_BARREL, 2776.92f, 3},
                   {OBSTACLE_BLOCK, 3722.98f, 4},
                   {OBSTACLE_TIRE, 4525.47f, 4},
                   {OBSTACLE_POTHOLE, 4525.47f, 3}});
    expectPattern(1, 1,
                  {{OBSTACLE_BLOCK, 1733.26f, 2},
                   {OBSTACLE_BLOCK, 2793.25f, 4},
                   {OBSTACLE_BLOCK, 3802.97f, 2}});
    // Not sorted by distance: the ramp comes after a tyre lying further out.
    expectPattern(1, 7,
                  {{OBSTACLE_BLOCK, 1447.5f, 2},
                   {OBSTACLE_POTHOLE, 2737.5f, 4},
                   {OBSTACLE_TIRE, 4467.49f, 4},
                   {OBSTACLE_RAMP, 3593.31f, 2}});
    // Two walls of ramps, at 2267.5 and 3617.48, each filling rows 1 to 4, which are all the rows
    // district 2 has.
    expectPattern(2, 5,
                  {{OBSTACLE_RAMP, 2267.5f, 1},
                   {OBSTACLE_RAMP, 2267.5f, 2},
                   {OBSTACLE_RAMP, 2267.5f, 3},
                   {OBSTACLE_RAMP, 2267.5f, 4},
                   {OBSTACLE_RAMP, 3617.48f, 1},
                   {OBSTACLE_RAMP, 3617.48f, 2},
                   {OBSTACLE_RAMP, 3617.48f, 3},
                   {OBSTACLE_RAMP, 3617.48f, 4}});
    expectPattern(2, 7,
                  {{OBSTACLE_BLOCK, 1750.5f, 3},
                   {OBSTACLE_RAMP, 2987.5f, 3},
                   {OBSTACLE_BLOCK, 2987.5f, 1},
                   {OBSTACLE_POTHOLE, 3707.49f, 4},
                   {OBSTACLE_BLOCK, 4166.5f, 3}});
    expectPattern(3, 1,
                  {{OBSTACLE_RAMP, 1447.5f, 1},
                   {OBSTACLE_POTHOLE, 2357.5f, 0},
                   {OBSTACLE_TIRE, 3133.31f, 2}});
    expectPattern(3, 8,
                  {{OBSTACLE_BARREL, 970, 3},
                   {OBSTACLE_BARREL, 1793.33f, 0},
                   {OBSTACLE_POTHOLE, 3021.98f, 0},
                   {OBSTACLE_RAMP, 4560, 4}});
    expectPattern(3, 12, {{OBSTACLE_CREVICE, 20, 1}, {OBSTACLE_POTHOLE, 20, 2}});
    expectPattern(3, 14, {{OBSTACLE_BLOCK, 20, 2}, {OBSTACLE_CREVICE, 50, 3}});
}

TEST(ObstaclePatterns, EveryDistrictsPatternsHaveTheirEntryCounts) {
    const std::vector<std::vector<size_t>> sizes = {
        {3, 3, 3, 3, 3, 3, 3, 4, 4, 3, 4, 4, 4, 3},
        {5, 3, 3, 5, 4, 4, 4, 4},
        {5, 5, 7, 7, 3, 8, 6, 5},
        {7, 3, 8, 4, 4, 4, 3, 3, 4, 4, 3, 2, 2, 2, 2},
    };
    for (int district = 0; district < 4; ++district) {
        const ObstaclePatterns::Table table = ObstaclePatterns::forDistrict(district);
        // Stops the test before the loop could index sizes past its end.
        ASSERT_EQ(table.size(), sizes[district].size());
        for (size_t i = 0; i < table.size(); ++i)
            EXPECT_EQ(table[i].size(), sizes[district][i])
                << "district " << district << " pattern " << i;
    }
}

TEST(ObstaclePatterns, UseOnlyKindsAndRowsTheirDistrictHas) {
    // Kinds each district pools; rows below 5 - lanes would be below the bottom lane.
    const std::vector<std::set<ObstacleType>> pooled = {
        {OBSTACLE_BARREL, OBSTACLE_TIRE, OBSTACLE_POTHOLE, OBSTACLE_BLOCK, OBSTACLE_RAMP},
        {OBSTACLE_BARREL, OBSTACLE_TIRE, OBSTACLE_POTHOLE, OBSTACLE_CREVICE, OBSTACLE_BLOCK,
         OBSTACLE_RAMP},
        {OBSTACLE_BARREL, OBSTACLE_TIRE, OBSTACLE_POTHOLE, OBSTACLE_CREVICE, OBSTACLE_BLOCK,
         OBSTACLE_RAMP, OBSTACLE_OVERHEAD},
        {OBSTACLE_BARREL, OBSTACLE_TIRE, OBSTACLE_POTHOLE, OBSTACLE_CREVICE, OBSTACLE_BLOCK,
         OBSTACLE_RAMP, OBSTACLE_OVERHEAD},
    };
    // Lanes by district. District 0 with 2 lanes uses rows 3 and 4, while district 3 with 5 lanes
    // goes down to row 5 - 5 = 0.
    const int lanes[] = {2, 3, 4, 5};
    for (int district = 0; district < 4; ++district) {
        for (const ObstaclePatterns::Pattern& pattern : ObstaclePatterns::forDistrict(district)) {
            for (const ObstaclePosition& entry : pattern) {
                EXPECT_TRUE(pooled[district].count(entry.getObstacleType()))
                    << "district " << district << " kind " << entry.getObstacleType();
                // Districts 2 and 3 pool the overhead obstacle, so the set above lets it through;
                // this check says that no pattern may place it.
                EXPECT_NE(entry.getObstacleType(), OBSTACLE_OVERHEAD);
                EXPECT_GE(entry.getPosition().y, 5 - lanes[district]);
                EXPECT_LE(entry.getPosition().y, 4);
                EXPECT_GT(entry.getPosition().x, 0);
            }
        }
    }
}
