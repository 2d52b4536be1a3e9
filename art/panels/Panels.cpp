#include "Generators.h"

namespace art {

void makePanels(Output& /*out*/) {}

} // namespace art
