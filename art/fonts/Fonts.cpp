#include "Generators.h"

namespace art {

void makeFonts(Output& /*out*/) {}

} // namespace art
