/*
 * Holds the fixed obstacle layouts of four districts and turns the chosen district's list into the
 * table the obstacle manager places from. A switch yields the raw entries, and forDistrict
 * converts them one for one, keeping both the order of patterns and the order inside each. Both
 * orders matter: the manager picks a pattern by index from the front of the table, and within a
 * pattern earlier entries claim the free pooled instances first.
 */
#include "obstacles/ObstaclePatterns.h"

namespace {

// One obstacle of a pattern. x counts points beyond the right screen edge, so 970 on a
// 1000-point-wide screen starts at 1970. row becomes a lane as lanes + row - 5, which ties row 4
// to the top lane however many lanes there are: with three lanes row 4 is lane 2 and row 2 is lane
// 0, while row 1 gives -1 and the entry is skipped.
struct Entry {
    ObstacleType kind;
    float x;
    float row;
};

constexpr ObstacleType kBarrel = OBSTACLE_BARREL;
constexpr ObstacleType kTire = OBSTACLE_TIRE;
constexpr ObstacleType kPothole = OBSTACLE_POTHOLE;
constexpr ObstacleType kBlock = OBSTACLE_BLOCK;
constexpr ObstacleType kCrevice = OBSTACLE_CREVICE;
constexpr ObstacleType kRamp = OBSTACLE_RAMP;

// Entries are deliberately not sorted by x: a few patterns list an obstacle after one lying
// further out. Close x values (1733.26 and 1733.27) are distinct on purpose.
std::vector<std::vector<Entry>> entries(int district) {
    switch (district) {
    // Position in this list decides when a pattern can come up, since a pick is the draw modulo
    // limit - 1. At the starting limit of 5 only the first four are in reach, made of barrels,
    // tyres and ramps; potholes begin with the sixth pattern and blocks with the eleventh, so a
    // new pattern put at the front shifts what an early run meets.
    case 0:
        return {
            {{kBarrel, 451.67f, 4}, {kTire, 1918.33f, 3}, {kRamp, 2624.95f, 4}},
            {{kBarrel, 443.32f, 3}, {kRamp, 1939.94f, 4}, {kTire, 2636.66f, 3}},
            {{kTire, 970, 3}, {kBarrel, 1793.33f, 4}, {kRamp, 3021.98f, 3}},
            {{kRamp, 970, 3}, {kTire, 1793.33f, 4}, {kBarrel, 3021.98f, 3}},
            {{kRamp, 970, 3}, {kBarrel, 2271.97f, 4}, {kTire, 3553.32f, 3}},
            {{kPothole, 451.67f, 4}, {kBarrel, 1918.33f, 3}, {kRamp, 2624.95f, 4}},
            {{kRamp, 443.32f, 3}, {kPothole, 1939.94f, 4}, {kTire, 2636.66f, 3}},
            {{kBarrel, 970, 3}, {kBarrel, 1793.33f, 4}, {kPothole, 3021.98f, 3}, {kRamp, 4560, 4}},
            {{kRamp, 970, 3}, {kRamp, 1793.33f, 4}, {kPothole, 3021.98f, 3}, {kBarrel, 4560, 3}},
            {{kBarrel, 970, 3}, {kTire, 2271.97f, 4}, {kPothole, 3553.32f, 3}},
            {{kBlock, 1733.27f, 4},
             {kRamp, 2986.98f, 4},
             {kBlock, 3722.99f, 4},
             {kPothole, 4560, 4}},
            {{kBarrel, 970, 3}, {kBlock, 1793.33f, 4}, {kRamp, 3021.98f, 3}, {kBarrel, 4560, 4}},
            {{kRamp, 970, 3}, {kTire, 1793.33f, 4}, {kPothole, 3021.98f, 3}, {kBarrel, 4560, 3}},
            {{kTire, 970, 3}, {kPothole, 2271.97f, 4}, {kBlock, 3553.32f, 3}},
        };
    // Rows 2 to 4, so three lanes are enough to place every row. Blocks and potholes open the list
    // here, which puts them within reach at the starting limit.
    case 1:
        return {
            {{kBlock, 1733.27f, 2},
             {kBarrel, 2776.92f, 3},
             {kBlock, 3722.98f, 4},
             {kTire, 4525.47f, 4},
             {kPothole, 4525.47f, 3}},
            {{kBlock, 1733.26f, 2}, {kBlock, 2793.25f, 4}, {kBlock, 3802.97f, 2}},
            {{kBlock, 1733.26f, 2}, {kRamp, 2793.25f, 4}, {kBlock, 3802.97f, 2}},
            {{kPothole, 1537.5f, 2},
             {kPothole, 2527.49f, 3},
             {kTire, 3457.49f, 3},
             {kBarrel, 4097.5f, 4},
             {kPothole, 4117.5f, 2}},
            {{kPothole, 1537.5f, 2},
             {kPothole, 2527.49f, 3},
             {kPothole, 3597.48f, 3},
             {kPothole, 4567.47f, 4}},
            {{kBlock, 1417.5f, 3},
             {kPothole, 2587.5f, 4},
             {kBarrel, 3307.5f, 3},
             {kTire, 4557.5f, 2}},
            {{kBlock, 1417.5f, 3}, {kRamp, 3157.5f, 3}, {kTire, 4467.49f, 4}, {kTire, 4467.49f, 2}},
            {{kBlock, 1447.5f, 2},
             {kPothole, 2737.5f, 4},
             {kTire, 4467.49f, 4},
             {kRamp, 3593.31f, 2}},
        };
    // Rows 1 to 4 need four lanes. Entry order decides what appears when a kind runs short: with
    // two ramps pooled and both free, the pattern of eight ramps puts down rows 1 and 2 at 2267.5
    // and skips the rest.
    case 2:
        return {
            {{kBlock, 1447.5f, 1},
             {kPothole, 2357.5f, 2},
             {kTire, 3133.31f, 1},
             {kPothole, 3803.99f, 4},
             {kBarrel, 4177.48f, 3}},
            {{kRamp, 1447.5f, 1},
             {kPothole, 2357.5f, 2},
             {kBlock, 3133.31f, 1},
             {kPothole, 3803.99f, 4},
             {kBlock, 4177.48f, 3}},
            {{kRamp, 1447.5f, 1},
             {kRamp, 2357.5f, 3},
             {kRamp, 3133.31f, 1},
             {kRamp, 4237.5f, 1},
             {kRamp, 4237.5f, 4},
             {kRamp, 4757.5f, 2},
             {kRamp, 4757.5f, 3}},
            {{kRamp, 1447.5f, 1},
             {kPothole, 2357.5f, 3},
             {kBarrel, 3133.31f, 2},
             {kTire, 4137.48f, 4},
             {kRamp, 4237.5f, 1},
             {kBlock, 4797.49f, 1},
             {kBlock, 5327.49f, 3}},
            {{kRamp, 1447.5f, 1}, {kPothole, 2357.5f, 3}, {kTire, 3133.31f, 2}},
            {{kRamp, 2267.5f, 1},
             {kRamp, 2267.5f, 2},
             {kRamp, 2267.5f, 3},
             {kRamp, 2267.5f, 4},
             {kRamp, 3617.48f, 1},
             {kRamp, 3617.48f, 2},
             {kRamp, 3617.48f, 3},
             {kRamp, 3617.48f, 4}},
            {{kBlock, 1785.49f, 1},
             {kBlock, 1785.49f, 3},
             {kBlock, 3005.48f, 1},
             {kBlock, 3005.48f, 3},
             {kBlock, 4166.5f, 1},
             {kBlock, 4166.5f, 3}},
            {{kBlock, 1750.5f, 3},
             {kRamp, 2987.5f, 3},
             {kBlock, 2987.5f, 1},
             {kPothole, 3707.49f, 4},
             {kBlock, 4166.5f, 3}},
        };
    // Row 0 appears only in this district and needs five lanes; with four it maps to lane -1 and
    // the entry is skipped, leaving its instance free. The fourth to sixth patterns repeat the
    // last three of district 1 as separate copies, so an edit to one does not reach the other.
    // Crevices occur only in the last three patterns, and the first of those, at index 12, needs a
    // limit of at least 14.
    case 3:
        return {
            {{kRamp, 1447.5f, 1},
             {kPothole, 2357.5f, 3},
             {kBarrel, 3133.31f, 2},
             {kTire, 4137.48f, 4},
             {kRamp, 4237.5f, 1},
             {kBlock, 4797.49f, 1},
             {kBlock, 5327.49f, 3}},
            {{kRamp, 1447.5f, 1}, {kPothole, 2357.5f, 0}, {kTire, 3133.31f, 2}},
            {{kRamp, 2267.5f, 1},
             {kRamp, 2267.5f, 2},
             {kRamp, 2267.5f, 3},
             {kRamp, 2267.5f, 0},
             {kRamp, 3617.48f, 1},
             {kRamp, 3617.48f, 2},
             {kRamp, 3617.48f, 3},
             {kRamp, 3617.48f, 0}},
            {{kBlock, 1417.5f, 3},
             {kPothole, 2587.5f, 4},
             {kBarrel, 3307.5f, 3},
             {kTire, 4557.5f, 2}},
            {{kBlock, 1417.5f, 3}, {kRamp, 3157.5f, 3}, {kTire, 4467.49f, 4}, {kTire, 4467.49f, 2}},
            {{kBlock, 1447.5f, 2},
             {kPothole, 2737.5f, 4},
             {kTire, 4467.49f, 4},
             {kRamp, 3593.31f, 2}},
            {{kPothole, 451.67f, 4}, {kBarrel, 1918.33f, 3}, {kRamp, 2624.95f, 4}},
            {{kRamp, 443.32f, 3}, {kPothole, 1939.94f, 4}, {kTire, 2636.66f, 3}},
            {{kBarrel, 970, 3}, {kBarrel, 1793.33f, 0}, {kPothole, 3021.98f, 0}, {kRamp, 4560, 4}},
            {{kRamp, 970, 3}, {kRamp, 1793.33f, 4}, {kPothole, 3021.98f, 3}, {kBarrel, 4560, 0}},
            {{kBarrel, 970, 3}, {kTire, 2271.97f, 0}, {kPothole, 3553.32f, 3}},
            {{kPothole, 20, 3}, {kPothole, 20, 0}},
            {{kCrevice, 20, 1}, {kPothole, 20, 2}},
            {{kCrevice, 20, 4}, {kBarrel, 20, 1}},
            {{kBlock, 20, 2}, {kCrevice, 50, 3}},
        };

    // An unknown district gets an empty table, for which patternIndexFor gives -1 and
    // placeObstacles returns before it picks anything.
    default:
        return {};
    }
}

} // namespace

// Builds a new table on each call, so the caller may keep or replace its copy freely. Pattern n of
// the result is list n of the district, which keeps the manager's index limit meaningful.
ObstaclePatterns::Table ObstaclePatterns::forDistrict(int district) {
    Table table;
    for (const std::vector<Entry>& list : entries(district)) {
        // This reference is used only until the next emplace_back, which may move the patterns;
        // each turn of the loop takes a new one.
        Pattern& pattern = table.emplace_back();
        pattern.reserve(list.size());
        for (const Entry& entry : list)
            pattern.emplace_back(entry.kind, engine::Vec2(entry.x, entry.row));
    }
    return table;
}
