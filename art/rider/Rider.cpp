#include "Generators.h"

namespace art {

void makeRider(Output& /*out*/) {}

} // namespace art
