// The rider's animations as poses, frame by frame: the key positions of each move written down
// as numbers, so the sheets and their reviews draw exactly the same frames.
#pragma once

#include "rider/RiderPose.h"

namespace art::rider {

inline constexpr int kDriveFrames = 4;
inline constexpr int kLaneFrames = 7; // up and down
inline constexpr int kJumpFrames = 9;
inline constexpr int kCollideFrames = 9;
inline constexpr int kDitchfallFrames = 12;
inline constexpr int kThrowFrames = 9;

RiderPose drivePose(int frame);
RiderPose upPose(int frame);
RiderPose downPose(int frame);
// The pose only: the game lifts and tilts the sprite itself.
RiderPose jumpPose(int frame);
// The crash; the last frame is held while the run ends.
RiderPose collidePose(int frame);
// The front wheel drops into a pothole and the bike sinks; the last frames are held.
RiderPose ditchfallPose(int frame);
// The jump at super speed: speed lines and a flaming exhaust.
RiderPose speedJumpPose(int frame);
// An overhand grenade throw; the grenade leaves the hand in the last frames.
RiderPose throwPose(int frame);

} // namespace art::rider
