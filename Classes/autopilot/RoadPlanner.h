// Searches the rider's inputs over the next frames for a way through the road: which of lane
// up, lane down, jump or nothing to send at each frame so that no obstacle's test reports a hit,
// preferring (in this order) staying alive over the whole look-ahead, collecting coins and
// pickups, and sending fewer inputs.
//
// The search is exact over the rider's real movements: a state is the rider's phase (RiderModel:
// which move, from which lane, how many frames in) plus whether a ramp launched it in the frame
// before. States repeat across input sequences, so each frame keeps one best way into each state
// (a breadth-first dynamic programme); at most a few hundred states live per frame. Obstacles
// move speed points a frame, exactly as the obstacle manager moves them; each frame the rider's
// predicted pose is tested against every obstacle near it with CollisionRules, so a ramp's
// launch, a block's lane-blind ground test and the touch gate (input only while driving straight
// or hanging at the top of a jump) are all part of the search. Nothing new appears during the
// look-ahead: a caller that replans every frame sees new patterns as they are placed.
//
// Two users: the autopilot (plan() on a snapshot of the live run, every frame) and a pattern-
// fairness check ("can a rider starting in lane L clear this pattern?"): place the pattern in a
// headless run (or make the obstacles and set their positions), take a RoadSnapshot of them,
// call plan() from Phase{DRIVE, L} with margin 0 and a window long enough for the pattern to
// pass the rider, and read Plan::safe and Plan::inputs.
//
// Buffers are kept between calls: after the first plan of a given size, planning allocates
// nothing.
#pragma once

#include "autopilot/CollisionRules.h"
#include "autopilot/RiderModel.h"
#include "autopilot/RoadSnapshot.h"

#include <cstdint>
#include <vector>

class RoadPlanner {
public:
    struct Options {
        int window = 110;     // frames looked ahead
        float margin = 0;     // points every hit area (not a ramp) is widened by, left and right
        int coinValue = 16;   // per coin collected
        int pickupValue = 40; // per power-up pickup collected
        int inputCost = 1;    // per input sent
        // Frames the rider may run ahead of the plan when an input arrives: an input is planned
        // only where the rider would still take it that many frames later (a swipe at the top of
        // a jump that late in the hang, once frames are uneven, may find the rider falling).
        int inputLead = 0;
    };

    // One input, sent at the start of frame `frame` (1 = the next frame after the snapshot).
    struct Step {
        int frame = 0;
        RiderModel::Input input = RiderModel::Input::NONE;
    };

    struct Plan {
        // No obstacle reports a hit within the window.
        bool safe = false;
        // Frames passed without a hit: the window when safe, else the frame of the first hit
        // minus one on the longest-surviving sequence.
        int survivedFrames = 0;
        int coins = 0;
        int pickups = 0;
        // The inputs of the chosen sequence, in frame order.
        std::vector<Step> inputs;
        // The rider's phase after each frame of that sequence (index 0: after frame 1).
        std::vector<RiderModel::Phase> phases;
        // The hit that ends an unsafe plan.
        CollisionRules::Hit hit = CollisionRules::Hit::NONE;

        // What to send at the start of the next frame.
        RiderModel::Input next() const { return inputAt(1); }
        // What to send at the start of that frame of the plan.
        RiderModel::Input inputAt(int frame) const;
    };

    RoadPlanner() = default;
    explicit RoadPlanner(const Options& options) : options_(options) {}

    const Options& options() const { return options_; }
    void setOptions(const Options& options) { options_ = options; }

    // Plans from the rider's phase after the snapshot's frame. launchPending: a ramp called
    // jump() in that frame (the jump starts in the next frame); work it out with
    // rampLaunchPending() when the phase comes from a live run.
    void plan(const RiderModel& model, const RiderModel::Phase& start, const RoadSnapshot& road,
              Plan& out, bool launchPending = false);

    // Whether a ramp of the snapshot met the rider in the frame the snapshot was taken after
    // (the obstacles have moved on by speed since their tests).
    static bool rampLaunchPending(const RiderModel& model, const RiderModel::Phase& start,
                                  const RoadSnapshot& road);

private:
    struct Node {
        RiderModel::Phase phase;
        bool launch = false; // a ramp met the rider this frame
        RiderModel::Input input = RiderModel::Input::NONE;
        int parent = -1;
        int score = 0;
        int coins = 0;
        int pickups = 0;
        uint32_t touching = 0; // coins (bits 0-30) and the power-up (bit 31) touched this frame
    };

    static int keyOf(const RiderModel::Phase& phase, bool launch);
    // Hits, launches and touched pickups of a pose in frame t of the look-ahead.
    CollisionRules::Hit evaluate(const RiderPose& pose, int t, bool& launch, uint32_t& touching,
                                 const RoadSnapshot& road) const;
    void prepare(const RiderModel& model, const RoadSnapshot& road);

    Options options_;
    // Per frame of the look-ahead: the states, and the obstacles near enough to test.
    std::vector<std::vector<Node>> frames_;
    std::vector<int> nearStart_;
    std::vector<int> near_;
    std::vector<float> shift_; // per frame and obstacle: x moved since the snapshot
    std::vector<int> slotFrame_;
    std::vector<int> slotIndex_;
    // A pose's test in a frame is the same whatever led there: kept per frame and phase.
    struct Evaluation {
        int frame = -1;
        CollisionRules::Hit hit = CollisionRules::Hit::NONE;
        bool launch = false;
        uint32_t touching = 0;
    };
    std::vector<Evaluation> evaluations_;
};
