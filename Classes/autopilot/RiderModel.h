// The rider's movements as tables of predicted poses, one per frame: a jump, a lane change on
// the ground and one at the top of a jump, from every lane. The tables are made once by playing
// VantuMan's own timing constants with the engine's own actions on a stand-in node, so a
// prediction moves exactly as the real rider does. The road planner and its tests read them.
#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <array>
#include <cstdint>
#include <vector>

class VantuMan;

// What the obstacles' tests read of the rider in one frame.
struct RiderPose {
    engine::Vec2 position;
    float rotation = 0; // degrees
    engine::Rect box;   // the bounding box, parent space
    engine::Rect body;  // getCollisionArea()
    engine::Rect head;  // getHeadCollisionArea()
    float contentWidth = 0;
    int state = 2; // VantuMan::State
    int lane = 0;  // getCurrentLane()
    // The movement has ended: input is handled as by a rider that drives straight.
    bool settled = true;

    bool isJumping() const;
};

class RiderModel {
public:
    // The player's three inputs, and none.
    enum class Input : uint8_t { NONE, JUMP, UP, DOWN };
    enum class Move : uint8_t { DRIVE, JUMP, LANE_UP, LANE_DOWN, FLIGHT_UP, FLIGHT_DOWN };
    static constexpr int kMoves = 6;
    static constexpr int kLaneTable = 5;

    // Where the rider is in its movements. frame counts the action steps since the move started
    // (the first frame that moved it is 1); DRIVE has frame 0. lane is the lane it started from.
    struct Phase {
        Move move = Move::DRIVE;
        int8_t lane = 0;
        int16_t frame = 0;

        bool operator==(const Phase&) const = default;
    };

    // Tables for a rider of that content size and scale, in a district of `lanes` lanes, with
    // ground lane changes lasting the given seconds (VantuMan::getLaneChangeTime) and frames of
    // dt seconds.
    RiderModel(const engine::Size& contentSize, float scale, int lanes, float laneUpTime,
               float laneDownTime, float dt);
    // The tables for this rider, in the running district, at the director's frame interval.
    static RiderModel forRider(const VantuMan& rider, int lanes);
    // The same with frames of dt seconds (the length a window's frames really have).
    static RiderModel forRider(const VantuMan& rider, int lanes, float dt);

    const RiderPose& pose(const Phase& phase) const;
    // Frames a move lasts until the rider drives straight again (0 for DRIVE).
    int length(Move move, int lane) const;
    int lanes() const { return lanes_; }
    float frameTime() const { return dt_; }
    const engine::Size& contentSize() const { return contentSize_; }
    float scale() const { return scale_; }

    // The next frame's phase with no input (a finished move drives straight in its end lane).
    Phase advance(const Phase& phase) const;
    // Whether input dispatched at the start of the next frame starts a move the model follows:
    // the touch gate is open (driving straight, or in state 3 of a jump) and the move exists
    // there. A swipe in the fall of a jump (still state 3, below the top) is left out: the rider
    // would rise back to the next lane's top first, a move the tables do not hold.
    bool accepts(const Phase& phase, Input input) const;
    // The next frame's phase when input is dispatched at its start; advance() when not accepted.
    Phase apply(const Phase& phase, Input input) const;

    // The pose of a rider driving straight in lane.
    const RiderPose& drivingPose(int lane) const { return driving_[clampLane(lane)]; }
    // The pose a move starts from (the frame before its first): driving straight in lane, or
    // for a lane change in flight the top of a jump from lane.
    const RiderPose& startPose(Move move, int lane) const;
    // Left and right edge of every rectangle any pose can have.
    float minX() const { return minX_; }
    float maxX() const { return maxX_; }

private:
    static int clampLane(int lane);
    std::vector<RiderPose>& table(Move move, int lane);
    const std::vector<RiderPose>& table(Move move, int lane) const;
    RiderPose poseOf(const engine::Vec2& position, float rotation, int state, int lane,
                     bool settled) const;
    void buildTables(float laneUpTime, float laneDownTime);

    engine::Size contentSize_;
    float scale_ = 1;
    int lanes_ = 2;
    float dt_ = 1.0f / 60;
    float homeX_ = 260;
    std::array<RiderPose, kLaneTable> driving_;
    std::array<RiderPose, kLaneTable> hanging_;
    std::array<std::vector<RiderPose>, kMoves * kLaneTable> tables_;
    float minX_ = 0;
    float maxX_ = 0;
};
