#include "panels/PanelMotion.h"

namespace art::panels {

std::vector<Key> popIn(int start, int length, double rest) {
    // With the defaults from frame 0 the peak falls on frame 10 at 1.15. A length under 2 would
    // put it on the start frame.
    int peak = start + length * 2 / 3;
    return {{start, 0.0, "out"}, {peak, rest * 1.15, "inOut"}, {start + length, rest}};
}

std::vector<Key> dropIn(double x, double y, int start, int length, double rise) {
    int land = start + length * 3 / 4;
    return {{start, numberPair(x, y + rise), "in"},
            {land, numberPair(x, y - 14), "out"},
            {start + length, numberPair(x, y)}};
}

std::vector<Key> slideThrough(double x, double y, int enter, int settle, int leave, int gone) {
    const double above = 1100, below = -1100;
    int land = enter + (settle - enter) * 3 / 4;
    int lift = leave + (gone - leave) / 4;
    return {{enter, numberPair(x, y + above), "in"},
            {land, numberPair(x, y - 16), "out"},
            {settle, numberPair(x, y)},
            {leave, numberPair(x, y), "out"},
            {lift, numberPair(x, y + 30), "in"},
            {gone, numberPair(x, y + below)}};
}

std::vector<Key> fadeThrough(int in, int out, int fade, int full) {
    return {{in, 0}, {in + fade, full}, {out, full}, {out + fade, 0}};
}

} // namespace art::panels
