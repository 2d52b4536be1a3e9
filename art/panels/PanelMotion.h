// Keyframe recipes shared by the panels' timelines: pop in, drop in, slide through a range.
// Every recipe returns the keys of one track; callers pick the frames.
#pragma once

#include "core/Layout.h"

#include <vector>

namespace art::panels {

// Scale from 0 at `start` to an overshoot and back to `rest`, over `length` frames.
std::vector<Key> popIn(int start, int length = 16, double rest = 1.0);
// Position from `rise` points above (x, y) at `start`, landing with a small bounce.
std::vector<Key> dropIn(double x, double y, int start, int length = 30, double rise = 1100);
// A card piece held off screen above, dropping in over [enter, settle], resting until `leave`
// and falling away below by `gone`: the question panels' positions.
std::vector<Key> slideThrough(double x, double y, int enter, int settle, int leave, int gone);
// Opacity 0 at `in`, full by `in + fade`, full until `out`, 0 at `out + fade`.
std::vector<Key> fadeThrough(int in, int out, int fade, int full = 255);

} // namespace art::panels
