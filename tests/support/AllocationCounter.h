// Counts every heap allocation made through operator new in the program that links it (the
// engine test program and the benchmarks that report allocations per frame): the counting
// operator new and delete replace the global ones, passing through to malloc and free.
#pragma once

namespace allocation_counter {

// operator new calls (every form) since the program started.
long newCalls();

} // namespace allocation_counter
