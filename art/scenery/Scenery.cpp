// The scenery part of the generator: the shared sky and clouds, then each district's layout.

#include "Generators.h"

#include "scenery/Districts.h"

namespace art {

void makeScenery(Output& out) {
    scenery::makeSkyAndClouds(out);
    scenery::makeMarina(out);
    scenery::makeMushin(out);
    scenery::makeLere(out);
    scenery::makeLekki(out);
}

} // namespace art
