/*
 * Hands one Output to the three road picture makers in turn.
 */
#include "Generators.h"

#include "roads/RoadParts.h"

namespace art {

void makeRoadsAndMaps(Output& out) {
    roads::makeRoadTiles(out);
    roads::makePins(out);
    roads::makeMaps(out);
}

} // namespace art
