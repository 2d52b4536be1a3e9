/*
 * Turns the pattern lists written out below into the table the obstacle manager picks from.
 * entries() chooses the lists by district number, and forDistrict() copies them, in the same
 * order, into a new Table of ObstaclePosition, the row becoming the y of the position. Nothing is
 * kept between calls, so a caller may change its table freely. The order of the patterns matters:
 * a pick uses only the first limit - 1 of them, so a pattern's index decides how high the limit
 * must be before it can appear.
 */
#include "obstacles/ObstaclePatterns.h"

namespace {

// One obstacle of a pattern in plain numbers, which keeps the lists below short; forDistrict()
// converts it.
struct Entry {
    ObstacleType kind;
    float x;
    // Counted down from the top lane: lane = lanes + row - 5. With three lanes, row 4 is lane 2
    // and row 2 is lane 0, while row 1 gives -1 and is skipped when placed.
    float row;
};

// Short names for the lists. The overhead kind has none because no pattern here places it.
constexpr ObstacleType BARREL = OBSTACLE_BARREL;
constexpr ObstacleType TIRE = OBSTACLE_TIRE;
constexpr ObstacleType POTHOLE = OBSTACLE_POTHOLE;
constexpr ObstacleType BLOCK = OBSTACLE_BLOCK;
constexpr ObstacleType CREVICE = OBSTACLE_CREVICE;
constexpr ObstacleType RAMP = OBSTACLE_RAMP;

// Entries are deliberately not sorted by x: a few patterns list an obstacle after one lying
// further out. Close x values (1733.26 and 1733.27) are distinct on purpose.
std::vector<std::vector<Entry>> entries(int district) {
    // Each call builds the chosen district's lists anew.
    switch (district) {
    // Only rows 3 and 4 occur, so two lanes hold everything (2 + 3 - 5 = 0). The first five
    // patterns use barrels, tyres and ramps alone; potholes start with the sixth, which needs a
    // limit of 7, and blocks with the eleventh, which needs 12.
    case 0:
        return {
            {{BARREL, 451.67f, 4}, {TIRE, 1918.33f, 3}, {RAMP, 2624.95f, 4}},
            {{BARREL, 443.32f, 3}, {RAMP, 1939.94f, 4}, {TIRE, 2636.66f, 3}},
            {{TIRE, 970, 3}, {BARREL, 1793.33f, 4}, {RAMP, 3021.98f, 3}},
            {{RAMP, 970, 3}, {TIRE, 1793.33f, 4}, {BARREL, 3021.98f, 3}},
            {{RAMP, 970, 3}, {BARREL, 2271.97f, 4}, {TIRE, 3553.32f, 3}},
            {{POTHOLE, 451.67f, 4}, {BARREL, 1918.33f, 3}, {RAMP, 2624.95f, 4}},
            {{RAMP, 443.32f, 3}, {POTHOLE, 1939.94f, 4}, {TIRE, 2636.66f, 3}},
            {{BARREL, 970, 3}, {BARREL, 1793.33f, 4}, {POTHOLE, 3021.98f, 3}, {RAMP, 4560, 4}},
            {{RAMP, 970, 3}, {RAMP, 1793.33f, 4}, {POTHOLE, 3021.98f, 3}, {BARREL, 4560, 3}},
            {{BARREL, 970, 3}, {TIRE, 2271.97f, 4}, {POTHOLE, 3553.32f, 3}},
            {{BLOCK, 1733.27f, 4}, {RAMP, 2986.98f, 4}, {BLOCK, 3722.99f, 4}, {POTHOLE, 4560, 4}},
            {{BARREL, 970, 3}, {BLOCK, 1793.33f, 4}, {RAMP, 3021.98f, 3}, {BARREL, 4560, 4}},
            {{RAMP, 970, 3}, {TIRE, 1793.33f, 4}, {POTHOLE, 3021.98f, 3}, {BARREL, 4560, 3}},
            {{TIRE, 970, 3}, {POTHOLE, 2271.97f, 4}, {BLOCK, 3553.32f, 3}},
        };
    // Rows 2 to 4, for three lanes. The fifth pattern takes four potholes at once, so a smaller
    // pothole pool would leave its last ones out.
    case 1:
        return {
            {{BLOCK, 1733.27f, 2},
             {BARREL, 2776.92f, 3},
             {BLOCK, 3722.98f, 4},
             {TIRE, 4525.47f, 4},
             {POTHOLE, 4525.47f, 3}},
            {{BLOCK, 1733.26f, 2}, {BLOCK, 2793.25f, 4}, {BLOCK, 3802.97f, 2}},
            {{BLOCK, 1733.26f, 2}, {RAMP, 2793.25f, 4}, {BLOCK, 3802.97f, 2}},
            {{POTHOLE, 1537.5f, 2},
             {POTHOLE, 2527.49f, 3},
             {TIRE, 3457.49f, 3},
             {BARREL, 4097.5f, 4},
             {POTHOLE, 4117.5f, 2}},
            {{POTHOLE, 1537.5f, 2},
             {POTHOLE, 2527.49f, 3},
             {POTHOLE, 3597.48f, 3},
             {POTHOLE, 4567.47f, 4}},
            {{BLOCK, 1417.5f, 3}, {POTHOLE, 2587.5f, 4}, {BARREL, 3307.5f, 3}, {TIRE, 4557.5f, 2}},
            {{BLOCK, 1417.5f, 3}, {RAMP, 3157.5f, 3}, {TIRE, 4467.49f, 4}, {TIRE, 4467.49f, 2}},
            {{BLOCK, 1447.5f, 2}, {POTHOLE, 2737.5f, 4}, {TIRE, 4467.49f, 4}, {RAMP, 3593.31f, 2}},
        };
    // Rows 1 to 4, for four lanes. Several patterns lean on one kind: the third takes seven ramps
    // and the sixth eight. With only five hidden ramps the sixth would get its full row at 2267.5
    // but just the row 1 ramp at 3617.48, so the pool size has to match these lists.
    case 2:
        return {
            {{BLOCK, 1447.5f, 1},
             {POTHOLE, 2357.5f, 2},
             {TIRE, 3133.31f, 1},
             {POTHOLE, 3803.99f, 4},
             {BARREL, 4177.48f, 3}},
            {{RAMP, 1447.5f, 1},
             {POTHOLE, 2357.5f, 2},
             {BLOCK, 3133.31f, 1},
             {POTHOLE, 3803.99f, 4},
             {BLOCK, 4177.48f, 3}},
            {{RAMP, 1447.5f, 1},
             {RAMP, 2357.5f, 3},
             {RAMP, 3133.31f, 1},
             {RAMP, 4237.5f, 1},
             {RAMP, 4237.5f, 4},
             {RAMP, 4757.5f, 2},
             {RAMP, 4757.5f, 3}},
            {{RAMP, 1447.5f, 1},
             {POTHOLE, 2357.5f, 3},
             {BARREL, 3133.31f, 2},
             {TIRE, 4137.48f, 4},
             {RAMP, 4237.5f, 1},
             {BLOCK, 4797.49f, 1},
             {BLOCK, 5327.49f, 3}},
            {{RAMP, 1447.5f, 1}, {POTHOLE, 2357.5f, 3}, {TIRE, 3133.31f, 2}},
            {{RAMP, 2267.5f, 1},
             {RAMP, 2267.5f, 2},
             {RAMP, 2267.5f, 3},
             {RAMP, 2267.5f, 4},
             {RAMP, 3617.48f, 1},
             {RAMP, 3617.48f, 2},
             {RAMP, 3617.48f, 3},
             {RAMP, 3617.48f, 4}},
            {{BLOCK, 1785.49f, 1},
             {BLOCK, 1785.49f, 3},
             {BLOCK, 3005.48f, 1},
             {BLOCK, 3005.48f, 3},
             {BLOCK, 4166.5f, 1},
             {BLOCK, 4166.5f, 3}},
            {{BLOCK, 1750.5f, 3},
             {RAMP, 2987.5f, 3},
             {BLOCK, 2987.5f, 1},
             {POTHOLE, 3707.49f, 4},
             {BLOCK, 4166.5f, 3}},
        };
    // The only lists with row 0, which needs five lanes (5 + 0 - 5 = 0), and the only ones with
    // crevices. The last four patterns begin 20 points beyond the edge, so they arrive almost at
    // once; a limit of 13 admits the first of them and 16 all fifteen.
    case 3:
        return {
            {{RAMP, 1447.5f, 1},
             {POTHOLE, 2357.5f, 3},
             {BARREL, 3133.31f, 2},
             {TIRE, 4137.48f, 4},
             {RAMP, 4237.5f, 1},
             {BLOCK, 4797.49f, 1},
             {BLOCK, 5327.49f, 3}},
            {{RAMP, 1447.5f, 1}, {POTHOLE, 2357.5f, 0}, {TIRE, 3133.31f, 2}},
            {{RAMP, 2267.5f, 1},
             {RAMP, 2267.5f, 2},
             {RAMP, 2267.5f, 3},
             {RAMP, 2267.5f, 0},
             {RAMP, 3617.48f, 1},
             {RAMP, 3617.48f, 2},
             {RAMP, 3617.48f, 3},
             {RAMP, 3617.48f, 0}},
            {{BLOCK, 1417.5f, 3}, {POTHOLE, 2587.5f, 4}, {BARREL, 3307.5f, 3}, {TIRE, 4557.5f, 2}},
            {{BLOCK, 1417.5f, 3}, {RAMP, 3157.5f, 3}, {TIRE, 4467.49f, 4}, {TIRE, 4467.49f, 2}},
            {{BLOCK, 1447.5f, 2}, {POTHOLE, 2737.5f, 4}, {TIRE, 4467.49f, 4}, {RAMP, 3593.31f, 2}},
            {{POTHOLE, 451.67f, 4}, {BARREL, 1918.33f, 3}, {RAMP, 2624.95f, 4}},
            {{RAMP, 443.32f, 3}, {POTHOLE, 1939.94f, 4}, {TIRE, 2636.66f, 3}},
            {{BARREL, 970, 3}, {BARREL, 1793.33f, 0}, {POTHOLE, 3021.98f, 0}, {RAMP, 4560, 4}},
            {{RAMP, 970, 3}, {RAMP, 1793.33f, 4}, {POTHOLE, 3021.98f, 3}, {BARREL, 4560, 0}},
            {{BARREL, 970, 3}, {TIRE, 2271.97f, 0}, {POTHOLE, 3553.32f, 3}},
            {{POTHOLE, 20, 3}, {POTHOLE, 20, 0}},
            {{CREVICE, 20, 1}, {POTHOLE, 20, 2}},
            {{CREVICE, 20, 4}, {BARREL, 20, 1}},
            {{BLOCK, 20, 2}, {CREVICE, 50, 3}},
        };

    // No lists means an empty table, for which the manager's patternIndexFor() gives -1.
    default:
        return {};
    }
}

} // namespace

// Keeps pattern and entry order, since the index drives the pick and the entry order drives the
// placement.
ObstaclePatterns::Table ObstaclePatterns::forDistrict(int district) {
    Table table;
    // The temporary returned by entries() lives until the loop ends, so these references stay
    // valid.
    for (const std::vector<Entry>& list : entries(district)) {
        // Valid only until the next emplace_back, which may move the table's storage; it must not
        // be kept beyond this pass.
        Pattern& pattern = table.emplace_back();
        pattern.reserve(list.size());
        for (const Entry& entry : list)
            pattern.emplace_back(entry.kind, engine::Vec2(entry.x, entry.row));
    }
    return table;
}
