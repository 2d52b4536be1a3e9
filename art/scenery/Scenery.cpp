#include "Generators.h"

namespace art {

void makeScenery(Output& /*out*/) {}

} // namespace art
