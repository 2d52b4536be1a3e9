// The one clock of the engine: the frame's delta time and the wall clock. In real mode it reads
// the system clock; in driven mode (tests, --headless) time moves only when advance() is called,
// from a fixed start, so runs are reproducible. The game's time(), srand48 seeds and millisecond
// reads go through here.
#pragma once

#include <cstdint>

namespace engine {

class Clock {
public:
    // Switches to driven time starting at the given wall-clock second (default: a fixed date).
    static void useDrivenTime(int64_t startSeconds = 1767225600);
    static void useRealTime();
    static bool isDriven();

    // Driven mode only: moves the wall clock forward by seconds.
    static void advance(double seconds);

    // Wall clock in microseconds since the epoch.
    static int64_t nowMicroseconds();
    // Whole seconds since the epoch (what time(nullptr) would give).
    static int64_t nowSeconds();
    // Microseconds of the current second (0..999999), as gettimeofday's tv_usec.
    static int64_t nowMicrosecondsPart();
    // A monotonic reading in seconds for measuring frame times (driven: same as the wall clock).
    static double monotonicSeconds();
};

} // namespace engine
