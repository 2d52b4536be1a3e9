// Follows the live rider through its movements: after each frame it names the RiderModel phase
// that explains the rider's state, lane, height and tilt, so the planner can start from where the
// rider really is (a hang at the top of a jump looks the same on every frame; the tracker counts
// them). A move it cannot explain (another frame rate, a rider moved by hand) is matched against
// every phase of the model, and failing that taken as driving straight.
#pragma once

#include "autopilot/RiderModel.h"

class VantuMan;

class RiderTracker {
public:
    // Forget the past: the next observation is matched from scratch.
    void reset() { known_ = false; }
    // The phase after this frame.
    RiderModel::Phase observe(const RiderModel& model, const VantuMan& rider);
    // The same from the values the obstacles read.
    RiderModel::Phase observe(const RiderModel& model, int state, int lane, float y,
                              float rotation);
    // The last observation matched no phase of the model.
    bool isLost() const { return lost_; }

private:
    RiderModel::Phase phase_;
    bool known_ = false;
    bool lost_ = false;
};
