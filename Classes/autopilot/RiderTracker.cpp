#include "autopilot/RiderTracker.h"

#include "run/VantuMan.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Move = RiderModel::Move;
using Phase = RiderModel::Phase;

// Well below a point: the model replays the rider's own arithmetic.
constexpr float kTolerance = 0.01f;

bool samePose(const RiderPose& a, const RiderPose& b) {
    return a.state == b.state && a.lane == b.lane &&
           std::fabs(a.position.y - b.position.y) < kTolerance &&
           std::fabs(a.rotation - b.rotation) < kTolerance;
}

bool matches(const RiderPose& pose, int state, int lane, float y, float rotation) {
    return pose.state == state && pose.lane == lane &&
           std::fabs(pose.position.y - y) < kTolerance &&
           std::fabs(pose.rotation - rotation) < kTolerance;
}

// The move a rider driving straight (or hanging at the top of a jump) starts by entering state.
bool startsMove(int before, int state, Move& move) {
    using V = VantuMan;
    if (before == V::STATE_DRIVING) {
        if (state == V::STATE_JUMP_RISE || state == V::STATE_JUMP_TOP)
            move = Move::JUMP;
        else if (state == V::STATE_MOVING_UP)
            move = Move::LANE_UP;
        else if (state == V::STATE_MOVING_DOWN)
            move = Move::LANE_DOWN;
        else
            return false;
        return true;
    }
    if (before == V::STATE_JUMP_TOP) {
        if (state == V::STATE_FLIGHT_UP)
            move = Move::FLIGHT_UP;
        else if (state == V::STATE_FLIGHT_DOWN)
            move = Move::FLIGHT_DOWN;
        else
            return false;
        return true;
    }
    return false;
}

} // namespace

Phase RiderTracker::observe(const RiderModel& model, const VantuMan& rider, float dt) {
    return observe(model, rider.getState(), rider.getCurrentLane(), rider.getPositionY(),
                   rider.getRotation(), dt);
}

RiderTracker::Match RiderTracker::place(const RiderModel& model, Move move, int from, double time,
                                        const Observation& seen) {
    Match best;
    const int length = model.length(move, from);
    const double expected = time >= 0 ? time / model.frameTime() : 0;
    // A rider driving straight past the move's last frame has ended it.
    if (length == 0 ||
        (time >= 0 && seen.state == VantuMan::STATE_DRIVING && std::lround(expected) > length))
        return best;
    const auto poseAt = [&](int frame) -> const RiderPose& {
        return model.pose(Phase{move, static_cast<int8_t>(from), static_cast<int16_t>(frame)});
    };
    best.distance = std::numeric_limits<float>::max();
    for (int frame = 1; frame <= length; ++frame) {
        const RiderPose& pose = poseAt(frame);
        if (pose.state != seen.state || pose.lane != seen.lane)
            continue;
        const float dy = std::fabs(pose.position.y - seen.y);
        const float turn = std::fabs(pose.rotation - seen.rotation);
        // Between table frames the rider may be up to a frame's movement away from either; but a
        // pose held over several frames (the hang at the top of a jump) takes only a rider
        // exactly on it: the rider leaves it the moment it moves, and the last frame of the hang
        // takes a swipe that a rider already falling from it, however little, does not.
        float reachY = 0;
        float reachTurn = 0;
        const bool held = (frame > 1 && samePose(poseAt(frame - 1), pose)) ||
                          (frame < length && samePose(poseAt(frame + 1), pose));
        for (int next : {frame - 1, frame + 1}) {
            if (held || next > length)
                continue;
            const RiderPose& near = next > 0 ? poseAt(next) : model.startPose(move, from);
            reachY = std::max(reachY, std::fabs(near.position.y - pose.position.y));
            reachTurn = std::max(reachTurn, std::fabs(near.rotation - pose.rotation));
        }
        if (dy > reachY + kTolerance || turn > reachTurn + kTolerance)
            continue;
        const float distance = dy + turn;
        const double offset = std::fabs(frame - expected);
        // The nearest pose; among poses as near (the hang of a jump, the end of a lane change),
        // the frame the clock names.
        if (distance < best.distance - kTolerance ||
            (distance <= best.distance + kTolerance && time >= 0 && offset < best.offset)) {
            best.frame = frame;
            best.distance = std::min(distance, best.distance);
            best.offset = offset;
        }
    }
    return best;
}

void RiderTracker::accept(const RiderModel& model, Move move, int from, const Match& match,
                          double time) {
    phase_ = Phase{move, static_cast<int8_t>(from), static_cast<int16_t>(match.frame)};
    // The clock holds while the pose agrees with it within a frame; otherwise (a time it could
    // not count, frames the actions did not step) the pose sets it.
    time_ = time >= 0 && match.offset <= 1 ? time : match.frame * model.frameTime();
    known_ = true;
    lost_ = false;
}

Phase RiderTracker::observe(const RiderModel& model, int state, int lane, float y, float rotation,
                            float dt) {
    const Observation seen{state, lane, y, rotation};
    const Observation before = last_;
    last_ = seen;
    if (known_) {
        Move move = phase_.move;
        int from = phase_.lane;
        double time = time_ + dt;
        // A move that started in this frame from where the rider was, or the one going on.
        if (startsMove(before.state, state, move)) {
            from = before.lane;
            time = dt;
        }
        if (move != Move::DRIVE) {
            if (const Match match = place(model, move, from, time, seen); match.frame > 0) {
                accept(model, move, from, match, time);
                return phase_;
            }
        }
    }
    if (state == VantuMan::STATE_DRIVING &&
        matches(model.drivingPose(lane), state, lane, y, rotation)) {
        phase_ = Phase{Move::DRIVE, static_cast<int8_t>(lane), 0};
        time_ = 0;
        known_ = true;
        lost_ = false;
        return phase_;
    }
    // From scratch: the nearest frame of any move from any lane.
    Match best;
    Move bestMove = Move::DRIVE;
    int bestFrom = 0;
    for (int m = 1; m < RiderModel::kMoves; ++m) {
        for (int from = 0; from < RiderModel::kLaneTable; ++from) {
            const auto move = static_cast<Move>(m);
            const Match match = place(model, move, from, -1, seen);
            if (match.frame > 0 && (best.frame == 0 || match.distance < best.distance)) {
                best = match;
                bestMove = move;
                bestFrom = from;
            }
        }
    }
    if (best.frame > 0) {
        accept(model, bestMove, bestFrom, best, -1);
        return phase_;
    }
    phase_ = Phase{Move::DRIVE, static_cast<int8_t>(lane), 0};
    time_ = 0;
    known_ = true;
    lost_ = true;
    return phase_;
}
