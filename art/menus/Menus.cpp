#include "Generators.h"

namespace art {

void makeMenus(Output& /*out*/) {}

} // namespace art
