/*
 * Turns the pattern checker's answers into text, either as a plain report or as Markdown tables.
 * Checking a district gathers its lane and stop counts, its patterns and its cases into one
 * District, and both writers work from a list of these without calling the checker's district
 * check again. A case names its pattern by number, which is also the index into that District's
 * patterns. Both writers lean on the order of the cases, pattern by pattern and stop by stop: the
 * report merges neighbours, and the Markdown fills its speed columns from left to right. No state
 * is kept between calls.
 */
#include "autopilot/FairnessTable.h"

#include "levels/Districts.h"

#include <charconv>
#include <cstdio>

namespace {

// The fewest digits that read back as the same float, as the tables are written.
std::string number(float value) {
    // The shortest form of a float takes far fewer than 32 characters. to_chars writes no
    // terminating zero, so the string is built from the start and end pointers.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string districtName(int district) {
    // The range is tested before the cast to size_t, so a negative or too large number becomes
    // text such as "district -1" instead of an index outside the table.
    return district >= 0 && district < kDistrictCount
               ? kDistrictTable[static_cast<size_t>(district)].name
               : "district " + std::to_string(district);
}

std::string lanesText(const std::vector<int>& lanes) {
    std::string out;
    for (int lane : lanes)
        out += (out.empty() ? "" : " ") + std::to_string(lane);
    return out;
}

const char* hitName(CollisionRules::Hit hit) {
    switch (hit) {
    case CollisionRules::Hit::CRASH:
        return "crash";
    case CollisionRules::Hit::FALL:
        return "fall";
    default:
        return "hit";
    }
}

// How the blocked lanes of a case end: "crash", "fall" or both.
std::string endings(const PatternFairness::Case& c) {
    // A blocked lane counts as a crash unless its hit is FALL. With no blocked lane at all the
    // result would still be "crash", so the report asks only for cases that have one.
    bool crash = false, fall = false;
    for (const PatternFairness::LaneResult& lane : c.lanes) {
        if (lane.clearable)
            continue;
        crash = crash || lane.hit != CollisionRules::Hit::FALL;
        fall = fall || lane.hit == CollisionRules::Hit::FALL;
    }
    if (crash && fall)
        return "crash, fall";
    return hitName(fall ? CollisionRules::Hit::FALL : CollisionRules::Hit::CRASH);
}

// A single speed passes the same float twice, so the exact comparison is enough to print it once.
std::string range(float first, float last) {
    return first == last ? number(first) : number(first) + "-" + number(last);
}

// "3" when every entry is on the road, "2 of 8" when some found no free instance or no lane.
std::string placedText(const FairnessTable::District& d, int pattern) {
    // The first case of the pattern answers for the whole row; a pattern without cases gives an
    // empty text.
    for (const PatternFairness::Case& c : d.cases) {
        if (c.pattern == pattern)
            return c.placed == c.entries
                       ? std::to_string(c.placed)
                       : std::to_string(c.placed) + " of " + std::to_string(c.entries);
    }
    return "";
}

} // namespace

FairnessTable::District FairnessTable::checkDistrict(PatternFairness& fairness, int district,
                                                     float slackFrames) {
    District out;
    out.district = district;
    out.lanes = PatternFairness::lanesOf(district);
    out.stops = PatternFairness::stopsOf(district);
    out.patterns = fairness.patternsOf(district);
    out.cases = fairness.checkDistrict(district, slackFrames);
    return out;
}

// One Case holds a result for each lane at one speed, so it adds lanes rather than one: with 5
// lanes of which 2 are blocked, cases grows by 5 and blocked by 2. The drawn counts are a subset
// of these.
FairnessTable::Counts FairnessTable::countsOf(const District& district) {
    Counts counts;
    for (const PatternFairness::Case& c : district.cases) {
        const int lanes = static_cast<int>(c.lanes.size());
        const int blocked = static_cast<int>(c.blockedLanes().size());
        counts.cases += lanes;
        counts.blocked += blocked;
        if (c.drawn) {
            counts.drawnCases += lanes;
            counts.drawnBlocked += blocked;
        }
    }
    return counts;
}

std::string FairnessTable::describe(const ObstaclePatterns::Pattern& pattern) {
    std::string out;
    for (const ObstaclePosition& entry : pattern) {
        out += (out.empty() ? "" : "; ") + std::string(obstacleTypeName(entry.getObstacleType())) +
               " " + number(entry.getPosition().x) + " " + number(entry.getPosition().y);
    }
    return out;
}

std::string FairnessTable::report(const std::vector<District>& districts) {
    std::string out;
    Counts all;
    for (const District& d : districts) {
        const Counts counts = countsOf(d);
        all.cases += counts.cases;
        all.blocked += counts.blocked;
        all.drawnCases += counts.drawnCases;
        all.drawnBlocked += counts.drawnBlocked;
        out += districtName(d.district) + ": " + std::to_string(d.lanes) + " lanes, " +
               std::to_string(d.stops) + " stops (speeds " +
               range(PatternFairness::speedAt(0), PatternFairness::speedAt(d.stops - 1)) +
               " points a frame), " + std::to_string(d.patterns.size()) + " patterns\n";
        for (size_t p = 0; p < d.patterns.size(); ++p) {
            // Runs of stops with the same blocked lanes (and the same drawn flag).
            std::string lines;
            size_t i = 0;
            while (i < d.cases.size()) {
                const PatternFairness::Case& first = d.cases[i];
                // Starting j one past i makes each pass use up at least one case, also when the
                // case belongs to another pattern, so the loop ends.
                size_t j = i + 1;
                if (first.pattern != static_cast<int>(p)) {
                    i = j;
                    continue;
                }
                const std::vector<int> blocked = first.blockedLanes();
                // Only neighbouring stops merge. If lane 2 is blocked at stops 0, 1, 3 and 4 but
                // not at 2, i steps 0, 2, 3, 5 and two lines come out, one on each side of the
                // clear stop. Testing the pattern first keeps a run from crossing into the next
                // one.
                while (j < d.cases.size() && d.cases[j].pattern == first.pattern &&
                       d.cases[j].blockedLanes() == blocked && d.cases[j].drawn == first.drawn)
                    ++j;
                // A clear run writes nothing, so a pattern that is clear at every speed leaves
                // lines empty and is left out of the report. The endings are taken from the run's
                // first speed.
                if (!blocked.empty()) {
                    lines += "    speed " + range(first.speed, d.cases[j - 1].speed) + ": from " +
                             (blocked.size() == 1 ? "lane " : "lanes ") + lanesText(blocked) +
                             " (" + endings(first) + ")" +
                             (first.drawn ? "" : ", never drawn from these stops") + "\n";
                }
                i = j;
            }
            if (!lines.empty())
                out += "  pattern " + std::to_string(p) + " [" + describe(d.patterns[p]) + "]\n" +
                       lines;
        }
        std::string partly;
        for (size_t p = 0; p < d.patterns.size(); ++p) {
            const std::string placed = placedText(d, static_cast<int>(p));
            // Partial placement is recognised by the " of " that placedText writes, so the two
            // wordings must change together.
            if (placed.find(" of ") != std::string::npos)
                partly += (partly.empty() ? "" : ", ") + std::to_string(p) + " (" + placed + ")";
        }
        if (!partly.empty())
            out += "  placed in part (no free instance or no lane for some entries): pattern " +
                   partly + "\n";
        out += "  not clearable: " + std::to_string(counts.blocked) + " of " +
               std::to_string(counts.cases) + " (pattern, speed, lane) cases; " +
               std::to_string(counts.drawnBlocked) + " of the " +
               std::to_string(counts.drawnCases) + " a run can draw\n\n";
    }
    out += "all districts: " + std::to_string(all.blocked) + " of " + std::to_string(all.cases) +
           " cases cannot be cleared; " + std::to_string(all.drawnBlocked) + " of the " +
           std::to_string(all.drawnCases) + " a run can draw\n";
    return out;
}

// The committed table is compared with this output, so a change to the wording, spacing or number
// format here means docs/fairness.md must be written again.
std::string FairnessTable::markdown(const std::vector<District>& districts) {
    std::string out = "| district | lanes | stops | speeds | patterns | cases | not clearable "
                      "| of the cases a run can draw |\n"
                      "|---|---|---|---|---|---|---|---|\n";
    for (const District& d : districts) {
        const Counts counts = countsOf(d);
        out += "| " + districtName(d.district) + " | " + std::to_string(d.lanes) + " | " +
               std::to_string(d.stops) + " | " +
               range(PatternFairness::speedAt(0), PatternFairness::speedAt(d.stops - 1)) + " | " +
               std::to_string(d.patterns.size()) + " | " + std::to_string(counts.cases) + " | " +
               std::to_string(counts.blocked) + " | " + std::to_string(counts.drawnBlocked) +
               " of " + std::to_string(counts.drawnCases) + " |\n";
    }
    for (const District& d : districts) {
        out += "\n### " + districtName(d.district) + " (" + std::to_string(d.lanes) +
               " lanes)\n\n| pattern | entries (kind, x, row) | placed |";
        std::string rule = "|---|---|---|";
        // The heading and the rule grow together, one column for each stop, because a Markdown
        // table needs the same number of cells in both.
        for (int stop = 0; stop < d.stops; ++stop) {
            out += " " + number(PatternFairness::speedAt(stop)) + " |";
            rule += "---|";
        }
        out += "\n" + rule + "\n";
        for (size_t p = 0; p < d.patterns.size(); ++p) {
            out += "| " + std::to_string(p) + " | " + describe(d.patterns[p]) + " | " +
                   placedText(d, static_cast<int>(p)) + " |";
            // Cells carry no stop number: each lands under its speed only because the cases hold
            // one entry per stop in stop order.
            for (const PatternFairness::Case& c : d.cases) {
                if (c.pattern != static_cast<int>(p))
                    continue;
                const std::vector<int> blocked = c.blockedLanes();
                const std::string cell = blocked.empty() ? "ok" : lanesText(blocked);
                // Parentheses mark a speed at which a run never draws the pattern: "(2 3)" means
                // lanes 2 and 3 are blocked there, "(ok)" that none is.
                out += " " + (c.drawn ? cell : "(" + cell + ")") + " |";
            }
            out += "\n";
        }
    }
    return out;
}
