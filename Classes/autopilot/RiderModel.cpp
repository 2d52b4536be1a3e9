/*
 * Predicts the rider frame by frame from recorded poses. The constructor plays each move's actions
 * on a temporary node at a fixed step and stores the pose after every frame, in one table per move
 * and starting lane. A Phase is the whole state of a prediction: pose() turns it into rectangles,
 * accepts() says whether an input starts a move there, and apply() or advance() gives the next
 * phase. The tables do not change after construction, so several threads can read one model.
 */
#include "autopilot/RiderModel.h"

#include "run/VantuMan.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

#include <algorithm>

using namespace engine;

namespace {

// A move longer than this is a mistake in the timing, not a move.
constexpr int kMaxFrames = 600;

// accepts() compares a recorded height with this sum exactly, so the tables and that test must
// both use it.
float topY(int lane) {
    return VantuMan::kGroundY[lane] + VantuMan::kJumpHeight;
}

// Plays actions on a stand-in node the way the action manager does (a step of dt, then stop once
// done) and keeps the node's pose after every frame.
class MoveRecorder {
public:
    // The anchor in the middle of the bottom edge makes the position the rider's foot point and
    // the centre of its tilt.
    MoveRecorder(const Size& size, float scale, const Vec2& start, float rotation) {
        node_ = Node::create();
        node_->setContentSize(size);
        node_->setAnchorPoint(Vec2(0.5f, 0));
        node_->setScale(scale);
        node_->setPosition(start);
        node_->setRotation(rotation);
    }

    // Starts the action at once and holds a reference until it is done. Actions from several calls
    // run side by side, stepped in the order they were added.
    void run(FiniteTimeAction* action) {
        RefPtr<FiniteTimeAction> held(action);
        action->startWithTarget(node_.get());
        running_.push_back(held);
    }

    // Steps until every action is done, calling keep() after each frame.
    template <typename Keep> void play(float dt, Keep keep) {
        // The cap ends a recording whose actions do not finish: 600 frames are 10 seconds at 1/60.
        // In that case no pose is recorded with done set.
        for (int frame = 0; frame < kMaxFrames && !running_.empty(); ++frame) {
            for (size_t i = 0; i < running_.size(); ++i)
                running_[i]->step(dt);
            // Finished actions are removed after all have been stepped, so each gets its step in
            // this frame. After an erase the next action sits at index i, so i stays.
            for (size_t i = 0; i < running_.size();) {
                if (running_[i]->isDone()) {
                    running_[i]->stop();
                    running_.erase(running_.begin() + static_cast<long>(i));
                } else {
                    ++i;
                }
            }
            keep(*node_, running_.empty());
        }
    }

private:
    RefPtr<Node> node_;
    std::vector<RefPtr<FiniteTimeAction>> running_;
};

} // namespace

// True from the end of the rise through the hang and the fall, since the jump table keeps
// STATE_JUMP_TOP until landing. The rise and the lane changes in flight do not count.
bool RiderPose::isJumping() const {
    return state == VantuMan::STATE_JUMP_TOP;
}

// A dt of 0 or less becomes 1/60, because steps of zero would bring no timed action to its end.
// buildTables() runs last, as it reads the size, scale, step and home position set before it.
RiderModel::RiderModel(const Size& contentSize, float scale, int lanes, float laneUpTime,
                       float laneDownTime, float dt)
    : contentSize_(contentSize), scale_(scale), lanes_(std::clamp(lanes, 1, kLaneTable)),
      dt_(dt > 0 ? dt : 1.0f / 60), homeX_(static_cast<float>(VantuMan::kHomeX)) {
    buildTables(laneUpTime, laneDownTime);
}

RiderModel RiderModel::forRider(const VantuMan& rider, int lanes) {
    return forRider(rider, lanes,
                    static_cast<float>(Director::getInstance()->getAnimationInterval()));
}

// The rider is read once, here: later changes of its scale or lane-change times do not reach the
// tables.
RiderModel RiderModel::forRider(const VantuMan& rider, int lanes, float dt) {
    return RiderModel(rider.getContentSize(), rider.getScale(), lanes,
                      rider.getLaneChangeTime(true), rider.getLaneChangeTime(false), dt);
}

int RiderModel::clampLane(int lane) {
    return std::clamp(lane, 0, kLaneTable - 1);
}

// Tables lie move by move, 5 lanes each: LANE_UP (2) from lane 3 is at 2 * 5 + 3 = 13, and the
// last index is 5 * 5 + 4 = 29.
std::vector<RiderPose>& RiderModel::table(Move move, int lane) {
    return tables_[static_cast<size_t>(move) * kLaneTable + static_cast<size_t>(clampLane(lane))];
}

const std::vector<RiderPose>& RiderModel::table(Move move, int lane) const {
    return tables_[static_cast<size_t>(move) * kLaneTable + static_cast<size_t>(clampLane(lane))];
}

// The box is taken after scale, position and rotation are set, since the body and head areas are
// derived from it and the unscaled content size.
RiderPose RiderModel::poseOf(const Vec2& position, float rotation, int state, int lane,
                             bool settled) const {
    // The same transform the rider's node has: a stand-in with its size, anchor and scale.
    RefPtr<Node> node = Node::create();
    node->setContentSize(contentSize_);
    node->setAnchorPoint(Vec2(0.5f, 0));
    node->setScale(scale_);
    node->setPosition(position);
    node->setRotation(rotation);
    RiderPose pose;
    pose.position = position;
    pose.rotation = rotation;
    pose.box = node->getBoundingBox();
    pose.body = VantuMan::collisionAreaFor(pose.box, contentSize_);
    pose.head = VantuMan::headCollisionAreaFor(pose.box, contentSize_);
    pose.contentWidth = contentSize_.width;
    pose.state = state;
    pose.lane = lane;
    pose.settled = settled;
    return pose;
}

// Fills tables for all 5 lanes whatever lanes_ is; accepts() applies the district's lane count.
// Moves that would leave the lane table keep an empty vector, which the lookups below allow for.
void RiderModel::buildTables(float laneUpTime, float laneDownTime) {
    using V = VantuMan;
    for (int lane = 0; lane < kLaneTable; ++lane) {
        driving_[static_cast<size_t>(lane)] =
            poseOf(Vec2(homeX_, V::kGroundY[lane]), 0, V::STATE_DRIVING, lane, true);
        hanging_[static_cast<size_t>(lane)] =
            poseOf(Vec2(homeX_, topY(lane)), V::kJumpTilt, V::STATE_JUMP_TOP, lane, false);
    }

    // The rider's state and lane as the recorded callbacks leave them.
    int state = V::STATE_DRIVING;
    int currentLane = 0;
    // The recorded callbacks change state and currentLane during a step, and this reads them after
    // it, so a pose shows what that frame left behind. settled needs the end of all actions as
    // well as the driving state, because the state can return while a lane change is still moving.
    auto keepInto = [&](std::vector<RiderPose>& out) {
        return [this, &state, &currentLane, &o = out](const Node& node, bool done) {
            o.push_back(poseOf(node.getPosition(), node.getRotation(), state, currentLane,
                               done && state == V::STATE_DRIVING));
        };
    };

    for (int lane = 0; lane < kLaneTable; ++lane) {
        // VantuMan::jump: rise, hang, fall, with the tilt beside it.
        {
            state = V::STATE_DRIVING;
            currentLane = lane;
            MoveRecorder recorder(contentSize_, scale_, Vec2(homeX_, V::kGroundY[lane]), 0);
            recorder.run(Sequence::create({
                CallFunc::create([&] { state = V::STATE_JUMP_RISE; }),
                MoveBy::create(V::kJumpRiseTime, Vec2(0, V::kJumpHeight)),
                CallFunc::create([&] { state = V::STATE_JUMP_TOP; }),
                DelayTime::create(V::kJumpHangTime),
                MoveBy::create(V::kJumpFallTime, Vec2(0, -V::kJumpHeight)),
                CallFunc::create([&] { state = V::STATE_DRIVING; }),
            }));
            // The tilt is a second action beside the movement, so the table runs until the longer
            // of the two is done.
            recorder.run(Sequence::create({RotateBy::create(V::kJumpRiseTime, V::kJumpTilt),
                                           DelayTime::create(V::kJumpTiltHold),
                                           RotateBy::create(V::kJumpUntiltTime, -V::kJumpTilt)}));
            recorder.play(dt_, keepInto(table(Move::JUMP, lane)));
        }
        // VantuMan::startGroundLaneChange, up and down.
        for (int up = 0; up < 2; ++up) {
            const int target = lane + (up ? 1 : -1);
            if (target < 0 || target >= kLaneTable)
                continue;
            state = up ? V::STATE_MOVING_UP : V::STATE_MOVING_DOWN;
            currentLane = lane;
            MoveRecorder recorder(contentSize_, scale_, Vec2(homeX_, V::kGroundY[lane]), 0);
            // The three parts run together, and the longest sets the length of the move. Lane and
            // state switch after the lane-change time, whatever height the rider has reached. The
            // empty callback changes nothing, but its delay still counts towards the length.
            recorder.run(Spawn::create({
                MoveTo::create(V::kLaneMoveTime, Vec2(homeX_, V::kGroundY[target])),
                Sequence::create({DelayTime::create(up ? laneUpTime : laneDownTime),
                                  CallFunc::create([&, target] {
                                      state = V::STATE_DRIVING;
                                      currentLane = target;
                                  })}),
                Sequence::create(
                    {DelayTime::create(V::kLaneReorderDelay), CallFunc::create([] {})}),
            }));
            recorder.play(dt_, keepInto(table(up ? Move::LANE_UP : Move::LANE_DOWN, lane)));
        }
        // VantuMan::startFlightLaneChange from the top of a jump, up and down.
        for (int up = 0; up < 2; ++up) {
            const int target = lane + (up ? 1 : -1);
            if (target < 0 || target >= kLaneTable)
                continue;
            state = up ? V::STATE_FLIGHT_UP : V::STATE_FLIGHT_DOWN;
            currentLane = lane;
            // Starts from the pose held in hanging_: full height and full tilt, the state of a
            // rider at the top of a jump.
            MoveRecorder recorder(contentSize_, scale_, Vec2(homeX_, topY(lane)), V::kJumpTilt);
            recorder.run(
                Sequence::create({MoveTo::create(V::kFlightMoveTime, Vec2(homeX_, topY(target))),
                                  CallFunc::create([&, target] { currentLane = target; })}));
            // One jump height below the target lane's top is its ground line. Both callbacks set
            // the same lane, so their order does not matter; the driving state comes with the end
            // of this fall.
            recorder.run(
                Sequence::create({DelayTime::create(V::kFlightFallDelay),
                                  MoveBy::create(V::kFlightFallTime, Vec2(0, -V::kJumpHeight)),
                                  CallFunc::create([&, target] {
                                      state = V::STATE_DRIVING;
                                      currentLane = target;
                                  })}));
            recorder.run(Sequence::create({DelayTime::create(V::kFlightUntiltDelay),
                                           RotateBy::create(V::kFlightUntiltTime, -V::kJumpTilt)}));
            recorder.play(dt_, keepInto(table(up ? Move::FLIGHT_UP : Move::FLIGHT_DOWN, lane)));
        }
    }

    // The range starts from a real box, since a start at 0 could stretch it beyond the poses.
    minX_ = driving_[0].box.getMinX();
    maxX_ = driving_[0].box.getMaxX();
    auto widen = [this](const RiderPose& pose) {
        for (const Rect& r : {pose.box, pose.body, pose.head}) {
            minX_ = std::min(minX_, r.getMinX());
            maxX_ = std::max(maxX_, r.getMaxX());
        }
    };
    for (const RiderPose& pose : driving_)
        widen(pose);
    for (const auto& moves : tables_)
        for (const RiderPose& pose : moves)
            widen(pose);
}

// Frame n is stored at n - 1: with 40 poses, frame 1 reads entry 0, frame 40 reads entry 39, and
// later frames stay at 39. Frame 0 and an empty table give straight driving in the starting lane.
const RiderPose& RiderModel::pose(const Phase& phase) const {
    if (phase.move == Move::DRIVE || phase.frame <= 0)
        return drivingPose(phase.lane);
    const std::vector<RiderPose>& moves = table(phase.move, phase.lane);
    if (moves.empty())
        return drivingPose(phase.lane);
    return moves[static_cast<size_t>(std::min<int>(phase.frame, static_cast<int>(moves.size())) -
                                     1)];
}

const RiderPose& RiderModel::startPose(Move move, int lane) const {
    if (move == Move::FLIGHT_UP || move == Move::FLIGHT_DOWN)
        return hanging_[static_cast<size_t>(clampLane(lane))];
    return drivingPose(lane);
}

// The count of recorded frames, which is also 0 for a move off the lane table.
int RiderModel::length(Move move, int lane) const {
    return move == Move::DRIVE ? 0 : static_cast<int>(table(move, lane).size());
}

// With 40 poses, frame 39 goes to 40, and 40 goes to DRIVE at frame 0. The end lane comes from the
// last pose, because phase.lane is still the starting lane.
RiderModel::Phase RiderModel::advance(const Phase& phase) const {
    if (phase.move == Move::DRIVE)
        return phase;
    const std::vector<RiderPose>& moves = table(phase.move, phase.lane);
    if (phase.frame >= static_cast<int>(moves.size())) {
        const int end = moves.empty() ? phase.lane : moves.back().lane;
        return Phase{Move::DRIVE, static_cast<int8_t>(end), 0};
    }
    return Phase{phase.move, phase.lane, static_cast<int16_t>(phase.frame + 1)};
}

// Judges by the recorded pose, so the last frame of a finished move, already settled, takes input
// just as straight driving does.
bool RiderModel::accepts(const Phase& phase, Input input) const {
    if (input == Input::NONE)
        return true;
    const RiderPose& now = pose(phase);
    const bool driving = now.state == VantuMan::STATE_DRIVING && now.settled;
    // The fall of a jump is still state 3, but a swipe there starts an in-flight change chosen
    // by height ranges that lands in no lane's line; the model offers swipes at the top only.
    const bool hanging = now.state == VantuMan::STATE_JUMP_TOP && phase.move == Move::JUMP &&
                         now.position.y == topY(now.lane);
    switch (input) {
    // A jump has to start from the ground; a hanging rider is offered lane changes alone.
    case Input::JUMP:
        return driving;
    case Input::UP:
        // With 2 lanes, lane 0 passes (1 < 2) and lane 1 does not (2 < 2).
        return (driving || hanging) && now.lane + 1 < lanes_;
    case Input::DOWN:
        return (driving || hanging) && now.lane > 0;
    case Input::NONE:
        break;
    }
    return true;
}

// A new move begins at frame 1, because its first step belongs to the very frame that takes the
// input.
RiderModel::Phase RiderModel::apply(const Phase& phase, Input input) const {
    if (input == Input::NONE || !accepts(phase, input))
        return advance(phase);
    const RiderPose& now = pose(phase);
    // The lane reached, not phase.lane: at the end of LANE_UP from lane 1 the pose says 2, and the
    // next move must start there.
    const auto lane = static_cast<int8_t>(now.lane);
    // accepts() has already ruled out the fall, so the state alone tells a swipe at the top from
    // one on the ground.
    const bool hanging = now.state == VantuMan::STATE_JUMP_TOP;
    switch (input) {
    case Input::JUMP:
        return Phase{Move::JUMP, lane, 1};
    case Input::UP:
        return Phase{hanging ? Move::FLIGHT_UP : Move::LANE_UP, lane, 1};
    case Input::DOWN:
        return Phase{hanging ? Move::FLIGHT_DOWN : Move::LANE_DOWN, lane, 1};
    case Input::NONE:
        break;
    }
    return advance(phase);
}
