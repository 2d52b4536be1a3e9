// Whether a player can clear each obstacle pattern: the pattern placed alone as the obstacle
// manager places it, and the road planner searching every way through with the rider's real
// movements and the obstacles' own rules, from each lane. The vv-fairness tool and its test use it.
#pragma once

#include "autopilot/CollisionRules.h"
#include "autopilot/RiderModel.h"
#include "autopilot/RoadPlanner.h"
#include "autopilot/RoadSnapshot.h"
#include "levels/Districts.h"
#include "obstacles/ObstaclePatterns.h"

#include "engine/base/Size.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class VantuMan;

class PatternFairness {
public:
    static constexpr int kDistricts = kDistrictCount;

    // What the model rider is made of: VantuMan's picture size and scale, its ground lane
    // changes' seconds, and the frame time the run scrolls at.
    struct Rider {
        engine::Size contentSize;
        float scale = 1;
        float laneUpTime = 0;
        float laneDownTime = 0;
        float frameTime = 1.0f / 60;
    };

    // The road a pattern is checked on.
    struct Road {
        int district = 0; // whose obstacle pools the placement takes instances from
        int lanes = 2;
        float speed = 20; // points per frame
        // Points every hit area is widened by on both sides: 0 is the game's own rule; more asks
        // whether the pattern leaves that much room for a late or early move.
        float margin = 0;
    };

    // The answer from one starting lane.
    struct LaneResult {
        int lane = 0;
        bool clearable = false;
        // Clearable: one way through (input and frame, 1 = the frame after placement).
        std::vector<RoadPlanner::Step> inputs;
        // Not clearable: how the longest-surviving way ends, and after how many frames.
        CollisionRules::Hit hit = CollisionRules::Hit::NONE;
        int survivedFrames = 0;
    };

    // One pattern at one speed.
    struct Case {
        int district = 0;
        int pattern = -1; // index in the district's table; -1 for a pattern of the caller's
        int stop = -1;    // the stop whose runs scroll at this speed
        float speed = 0;
        // A run from that stop can draw the pattern (the pick's limit grows with the stop).
        bool drawn = true;
        int entries = 0;
        // Entries on the road: the others found no free instance or no lane.
        int placed = 0;
        int window = 0; // frames searched: until the last obstacle is behind the rider
        std::vector<LaneResult> lanes;

        // Lanes from which the pattern cannot be cleared, bottom lane first.
        std::vector<int> blockedLanes() const;
    };

    // Takes the size, scale and lane-change times of a real rider, and the director's frame
    // time.
    static Rider riderOf(const VantuMan& rider);

    explicit PatternFairness(const Rider& rider);
    ~PatternFairness();
    PatternFairness(const PatternFairness&) = delete;
    PatternFairness& operator=(const PatternFairness&) = delete;

    // Worker threads checkDistrict() plans on (1 = the calling thread only).
    void setThreads(int threads);
    int threads() const { return threads_; }

    // The district's lanes and bus stops, from the district table (out of range: the nearest).
    static int lanesOf(int district);
    static int stopsOf(int district);
    // The road of a run started from that stop: the district's lanes at the run layer's speed.
    static Road roadAt(int district, int stop);
    // The run layer's scroll speed for a run started from the stop (points per frame).
    static float speedAt(int stop);
    // Whether a run started from the stop can draw the pattern of the district's table.
    bool drawnAt(int district, int pattern, int stop);

    // The district's table, as the obstacle manager builds it.
    const ObstaclePatterns::Table& patternsOf(int district);
    // The pattern on an empty road, just placed (before the next frame's tests); placed counts
    // the entries put on the road.
    RoadSnapshot place(const ObstaclePatterns::Pattern& pattern, const Road& road,
                       int* placed = nullptr);
    // The pattern checked from every lane of the road.
    Case check(const ObstaclePatterns::Pattern& pattern, const Road& road);
    // Every pattern of the district's table at the speed of every stop, pattern by pattern;
    // slackFrames > 0 widens the hit areas by that many frames of road (speed x frames points).
    std::vector<Case> checkDistrict(int district, float slackFrames = 0);

    // An empty text when the obstacles have their pictures; else what is missing (their areas
    // are shares of the pictures' sizes, so without them nothing can be checked).
    std::string missingPictures();

private:
    struct District; // the obstacle manager and its stand-in run layer

    District& district(int index);
    const RiderModel& modelFor(int lanes);
    // The planner's answer from each lane of an already placed road.
    void solve(const RoadSnapshot& road, const RiderModel& model, float margin, Case& out,
               RoadPlanner& planner) const;
    int windowFor(const RoadSnapshot& road, const RiderModel& model, float margin) const;

    Rider rider_;
    int threads_ = 1;
    std::array<std::unique_ptr<District>, kDistricts> districts_;
    std::array<std::unique_ptr<RiderModel>, RiderModel::kLaneTable + 1> models_;
};
