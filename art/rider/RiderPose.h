// One frame of the rider: where the bike stands and how it is pitched, how the rider sits on it
// (or flies off it), and the effects drawn around them. The poses (RiderPoses.h) fill these in
// per animation frame; RiderPainter draws them in any of the three looks.
#pragma once

#include "rider/RiderGeometry.h"

namespace art::rider {

struct Point {
    double x = 0, y = 0;
};

struct RiderPose {
    // The bike frame's origin in the picture (y down: kHeight is the ground line).
    double bikeX = kBikeX, bikeY = kHeight;
    double bikePitch = 0;  // degrees, positive lifts the nose
    double bikeSquash = 1; // 1 upright; less when it lies on its side (seen from above)
    double suspension = 0; // pixels the body sits lower on its springs (wheels stay put)
    double wheelTurn = 0;  // degrees the spokes have turned
    double forkDip = 0;    // pixels the front fork is pressed in

    // The rider, in the bike frame unless moved off it: riderShift in picture pixels, riderSpin
    // in degrees clockwise about the hip.
    Point hip{kSeatX, kSeatY};
    double lean = 24;    // torso, degrees forward of upright
    double headTilt = 0; // degrees, positive looks down
    Point nearHand{kGripX, kGripY}, farHand{kGripX - 4, kGripY + 2};
    Point nearFoot{kPegX, kPegY}, farFoot{kPegX - 8, kPegY + 2};
    Point riderShift;
    double riderSpin = 0;
    bool dazed = false; // eyes shut (after the crash)

    // What the near hand carries, whatever the look: a grenade being thrown.
    bool grenadeInHand = false;
    bool grenadeLeaving = false; // just let go, a little ahead of the hand
    bool gunDropped = false;     // the gun look lets go of the blaster in a crash

    // Around them.
    double shadow = 1;   // ground shadow strength (0 once off the ground)
    int stars = 0;       // dizzy stars circling the head
    double starTurn = 0; // degrees along their orbit
    double impact = 0;   // size of the crash burst at the front wheel (0 none)
    double dust = 0;     // size of the dust puff (0 none)
    double dustX = 200;  // its centre, picture x
    bool speed = false;  // super speed: speed lines and a flaming exhaust
    int flicker = 0;     // varies the flame and lines from frame to frame
    double pothole = 0;  // width of the pothole drawn under the front (0 none)
    double debris = 0;   // clods flung out of the pothole (0 none, 1 full)
};

} // namespace art::rider
