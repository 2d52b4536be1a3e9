// The far, unmoving backdrops of the districts and their small moving decorations (boats,
// birds, smoke, a flag), shared by the district layouts.
#pragma once

#include "core/Layout.h"
#include "core/Picture.h"
#include "scenery/SceneryKit.h"

#include <string>

namespace art::scenery {

// A skyline of towers standing on baseY, between x0 and x1, hazed into the distance.
void skyline(cairo_t* cr, double x0, double x1, double baseY, double tallest, uint32_t seed,
             bool lit);
// A fishing canoe with its paddler, and a yellow ferry, drawn facing left.
Picture canoe();
Picture ferry();
Picture sailingBoat();
// A green-white-green flag on its own, to wave from a pole in the backdrop.
Picture flag();
// A puff of smoke (a soft grey cloud).
Picture smokePuff();

// Tracks for a gull flying from (x0, y0) to (x1, y1) over frames [start, end], flapping.
void gullFlight(Layout& layout, const std::string& path, double x0, double y0, double x1, double y1,
                int start, int end, int duration);

} // namespace art::scenery
