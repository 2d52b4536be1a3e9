// The hand-made obstacle patterns of the four districts, as data: each pattern a short list of
// (kind, distance beyond the right screen edge, row) entries, placed in the order listed. The
// obstacle manager builds its district's table from here.
#pragma once

#include "obstacles/ObstaclePosition.h"

#include <vector>

class ObstaclePatterns {
public:
    using Pattern = std::vector<ObstaclePosition>;
    using Table = std::vector<Pattern>;

    ObstaclePatterns() = delete;

    // A fresh copy of the district's table (0-3: 14, 8, 8 and 15 patterns); empty for any other
    // district.
    static Table forDistrict(int district);
};
