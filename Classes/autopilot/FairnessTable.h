// The pattern-fairness answers written out: the vv-fairness tool's plain report and the
// designers' table of docs/fairness.md, whose test compares the committed table with a fresh one.
#pragma once

#include "autopilot/PatternFairness.h"

#include <string>
#include <vector>

class FairnessTable {
public:
    // One district's answers: every pattern of its table at every stop's speed.
    struct District {
        int district = 0;
        int lanes = 0;
        int stops = 0;
        ObstaclePatterns::Table patterns;
        std::vector<PatternFairness::Case> cases; // pattern by pattern, stop by stop
    };

    // (pattern, speed, lane) cases, and those a player cannot clear; the same among the
    // (pattern, speed) pairs a run can draw.
    struct Counts {
        int cases = 0;
        int blocked = 0;
        int drawnCases = 0;
        int drawnBlocked = 0;
    };

    FairnessTable() = delete;

    // Checks the whole district with the checker (slackFrames: PatternFairness::checkDistrict).
    static District checkDistrict(PatternFairness& fairness, int district, float slackFrames = 0);
    static Counts countsOf(const District& district);

    // "barrel 451.67 4; tyre 1918.33 3": kind, distance beyond the edge and row of each entry.
    static std::string describe(const ObstaclePatterns::Pattern& pattern);
    // The unclearable cases per district, pattern by pattern, and a summary.
    static std::string report(const std::vector<District>& districts);
    // The summary and one table per district (patterns down, speeds across), as docs/fairness.md
    // carries them.
    static std::string markdown(const std::vector<District>& districts);
};
