// How many times the kill-at-a-random-moment tests kill their child: the short run ctest does by
// default, or VV_KILL_TRIALS for a long one (`VV_KILL_TRIALS=1000 ctest -R AKillAtAnyMoment`).
// A value that is not a positive number gives the short run with one line on stderr.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

inline int killTrials(int shortRun) {
    const char* asked = std::getenv("VV_KILL_TRIALS");
    if (asked == nullptr || *asked == '\0') {
        return shortRun;
    }
    char* end = nullptr;
    const long trials = std::strtol(asked, &end, 10);
    if (*end != '\0' || trials <= 0 || trials > 1000000) {
        std::fprintf(stderr,
                     "VV_KILL_TRIALS=%s is not a number of trials (1 to 1000000); running %d\n",
                     asked, shortRun);
        return shortRun;
    }
    return static_cast<int>(trials);
}
