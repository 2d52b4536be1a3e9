// The rider's measures, shared by the poses, the painter and the reviews. Every frame of the
// rider is one kWidth x kHeight picture whose bottom row is the lane's ground line; the game
// reads this size for the collision rectangles and the grenade's launch point.
#pragma once

namespace art::rider {

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 264;

// Where the game puts the sprite's anchor (0.5, 0): x 260 on the lane's ground line.
inline constexpr double kHomeX = 260;

// The bike, in its own frame: x right, y down, origin on the ground midway between the wheels.
inline constexpr double kBikeX = 182;     // the bike frame's origin in the picture, from the left
inline constexpr double kWheelBase = 176; // between the axles
inline constexpr double kWheelRadius = 37;
inline constexpr double kRearAxleX = -kWheelBase / 2;
inline constexpr double kFrontAxleX = kWheelBase / 2;

// Touch points the rider holds on to (bike frame).
inline constexpr double kGripX = 70, kGripY = -146;
inline constexpr double kPegX = -6, kPegY = -50;
inline constexpr double kSeatX = 8, kSeatY = -118; // the rider's hip when seated
inline constexpr double kExhaustX = -134, kExhaustY = -62;

// The rider's bones.
inline constexpr double kTorso = 70;
inline constexpr double kThigh = 44, kShin = 42;
inline constexpr double kUpperArm = 30, kForearm = 30;
inline constexpr double kHeadRadius = 29;

} // namespace art::rider
