/*
 * Explains one frame's rider values as a model phase by testing candidates from the narrowest to
 * the widest: the stored phase advanced, a move begun this frame, straight driving, then the whole
 * table of moves. The first fit is stored and is the base for the next call, so observe has to run
 * once per frame to stay in step.
 */
#include "autopilot/RiderTracker.h"

#include "run/VantuMan.h"

#include <cmath>

namespace {

using Move = RiderModel::Move;
using Phase = RiderModel::Phase;

// Well below a point: the model replays the rider's own arithmetic.
constexpr float kTolerance = 0.01f;

bool matches(const RiderPose& pose, int state, int lane, float y, float rotation) {
    return pose.state == state && pose.lane == lane &&
           std::fabs(pose.position.y - y) < kTolerance &&
           std::fabs(pose.rotation - rotation) < kTolerance;
}

} // namespace

Phase RiderTracker::observe(const RiderModel& model, const VantuMan& rider) {
    return observe(model, rider.getState(), rider.getCurrentLane(), rider.getPositionY(),
                   rider.getRotation());
}

Phase RiderTracker::observe(const RiderModel& model, int state, int lane, float y, float rotation) {
    auto accept = [&](const Phase& phase) {
        if (!matches(model.pose(phase), state, lane, y, rotation))
            return false;
        phase_ = phase;
        known_ = true;
        lost_ = false;
        return true;
    };
    if (known_) {
        // The move going on, or one that started in this frame from where the rider was.
        if (accept(model.advance(phase_)))
            return phase_;
        // phase_ still holds the previous frame here, since accept writes it only on a match, so
        // this is the lane the rider set out from.
        const auto from = static_cast<int8_t>(model.pose(phase_).lane);
        for (Move move :
             {Move::JUMP, Move::LANE_UP, Move::LANE_DOWN, Move::FLIGHT_UP, Move::FLIGHT_DOWN}) {
            if (accept(Phase{move, from, 1}))
                return phase_;
        }
    }
    if (accept(Phase{Move::DRIVE, static_cast<int8_t>(lane), 0}))
        return phase_;
    for (int m = 1; m < RiderModel::kMoves; ++m) {
        for (int from = 0; from < RiderModel::kLaneTable; ++from) {
            const auto move = static_cast<Move>(m);
            // Frames are tried upwards and the first fit wins, so a pose that repeats during a
            // hang resolves to its earliest frame.
            for (int frame = 1; frame <= model.length(move, from); ++frame) {
                if (accept(Phase{move, static_cast<int8_t>(from), static_cast<int16_t>(frame)}))
                    return phase_;
            }
        }
    }
    // Stored as known, so the next call first tries to go on from this guess.
    phase_ = Phase{Move::DRIVE, static_cast<int8_t>(lane), 0};
    known_ = true;
    lost_ = true;
    return phase_;
}
