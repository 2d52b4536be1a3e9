// Follows the live rider through its movements: after each frame it names the RiderModel phase
// that explains the rider's state, lane, height and tilt, so the planner can start from where the
// rider really is. The rider's actions step by each frame's real length while the model's tables
// step frames of one length, so in a window (uneven frames, now and then a long one) the rider is
// seldom exactly on a table's pose: the tracker times the move going on by the frames' own
// lengths and names the frame of the move nearest to the rider's pose, in its state and lane (the
// clock picks among frames that look the same, as in the hang at the top of a jump; a pose held
// over frames like the hang is named only for a rider exactly on it). The clock is in seconds, so
// the tables may be made again for another frame length in the middle of a move. A rider it
// cannot place in any move of the model (moved by hand, crashing) is taken as driving straight
// and counted lost.
#pragma once

#include "autopilot/RiderModel.h"

class VantuMan;

class RiderTracker {
public:
    // Forget the past: the next observation is matched from scratch.
    void reset() { known_ = false; }
    // The phase after a frame that stepped the rider's actions by dt seconds (the director's
    // delta time).
    RiderModel::Phase observe(const RiderModel& model, const VantuMan& rider, float dt);
    // The same from the values the obstacles read.
    RiderModel::Phase observe(const RiderModel& model, int state, int lane, float y, float rotation,
                              float dt);
    // The last observation lay within no frame's movement of any phase of the model.
    bool isLost() const { return lost_; }

private:
    struct Observation {
        int state = 0;
        int lane = 0;
        float y = 0;
        float rotation = 0;
    };
    // A frame of one move that explains an observation.
    struct Match {
        int frame = 0; // 0: none
        float distance = 0;
        double offset = 0; // frames from the one the clock names
    };
    // The frame of the move from lane `from` nearest to the observation, time seconds into the
    // move (negative: unknown); none when no frame has the rider's state and lane within a
    // frame's movement of its pose.
    static Match place(const RiderModel& model, RiderModel::Move move, int from, double time,
                       const Observation& seen);
    // Takes the match as the phase after this frame.
    void accept(const RiderModel& model, RiderModel::Move move, int from, const Match& match,
                double time);

    RiderModel::Phase phase_;
    // The rider as the last observation saw it: the state and lane a new move starts from.
    Observation last_;
    // Seconds the actions of the move going on have stepped, by the frames' own lengths.
    double time_ = 0;
    bool known_ = false;
    bool lost_ = false;
};
