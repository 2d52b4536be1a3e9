#include "Generators.h"

namespace art {

void makeRoadsAndMaps(Output& /*out*/) {}

} // namespace art
