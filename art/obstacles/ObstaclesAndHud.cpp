#include "Generators.h"

namespace art {

void makeObstaclesAndHud(Output& /*out*/) {}

} // namespace art
