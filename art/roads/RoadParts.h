// The pieces of the roads part: the road tiles the run scrolls, the bus-stop map pictures and
// the map pins. RoadsAndMaps.cpp runs them in turn.
#pragma once

#include "core/Output.h"
#include "core/Picture.h"

namespace art::roads {

// "2lanes.png", "3lanes.png", "4lanes.png" and "5lanes": one per district.
void makeRoadTiles(Output& out);
// "bus_stop_pin.png" (enabled) and "bus_stop_pin2.png" (disabled).
void makePins(Output& out);
Picture drawPin(bool enabled);
// "marina.jpg", "mushin.jpg", "lere_bridge.jpg", "lekki.jpg".
void makeMaps(Output& out);

} // namespace art::roads
