/*
 * Answers time queries either from the system clocks or from a microsecond counter that advance()
 * moves, with one flag choosing between them. Seconds and their microsecond part are both cut from
 * nowMicroseconds().
 */
#include "engine/base/Clock.h"

#include <atomic>
#include <chrono>

namespace engine {

namespace {
std::atomic<bool> driven{false};
std::atomic<int64_t> drivenMicros{0};
// Fractions of a microsecond left over by advance(), so 60 steps of 1/60 s make exactly 1 s.
double drivenRemainder = 0;
} // namespace

void Clock::useDrivenTime(int64_t startSeconds) {
    drivenMicros = startSeconds * 1000000;
    drivenRemainder = 0;
    // Set last, so a thread that sees the flag also sees the start time.
    driven = true;
}

void Clock::useRealTime() {
    driven = false;
}

bool Clock::isDriven() {
    return driven;
}

void Clock::advance(double seconds) {
    double micros = seconds * 1e6 + drivenRemainder;
    // Rounds to nearest, so the remainder may be negative: steps of 1/60 s add 16667, 16666 and
    // 16667, exactly 50000 after three.
    auto whole = static_cast<int64_t>(micros + 0.5);
    drivenRemainder = micros - static_cast<double>(whole);
    drivenMicros += whole;
}

int64_t Clock::nowMicroseconds() {
    if (driven) {
        return drivenMicros;
    }
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t Clock::nowSeconds() {
    return nowMicroseconds() / 1000000;
}

int64_t Clock::nowMicrosecondsPart() {
    return nowMicroseconds() % 1000000;
}

double Clock::monotonicSeconds() {
    if (driven) {
        return static_cast<double>(drivenMicros.load()) / 1e6;
    }
    using namespace std::chrono;
    // The steady clock's epoch is arbitrary, so only differences between readings mean anything.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace engine
