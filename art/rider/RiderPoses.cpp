#include "rider/RiderPoses.h"

#include "rider/RiderInk.h"
#include "rider/RiderPainter.h"

#include <algorithm>
#include <cmath>

namespace art::rider {

namespace {

// Spokes have eight-fold symmetry: four drive frames turning 11.25 degrees each loop cleanly.
constexpr double kTurnPerFrame = 11.25;

// Pitches the bike about a point of its own ground line, which stays where it was.
void pitchAbout(RiderPose& p, double degrees, double pivotX) {
    double t = -degrees * M_PI / 180;
    p.bikePitch = degrees;
    p.bikeX = kBikeX + pivotX - pivotX * std::cos(t);
    p.bikeY = kHeight - pivotX * std::sin(t);
}

void onBars(RiderPose& p) {
    p.nearHand = {kGripX, kGripY + p.forkDip};
    p.farHand = {kGripX - 5, kGripY + 2 + p.forkDip};
}

// Moves the rider off the bike so that his hip lands on a picture point.
void placeHip(RiderPose& p, double x, double y) {
    p.riderShift = {};
    Point now = RiderPainter::toPicture(RiderPainter::riderMatrix(p), p.hip);
    p.riderShift = {x - now.x, y - now.y};
}

// Keeps the rider's head, hands and feet inside the picture, moving him (or, when he still
// sits on it, the whole bike) left or down as little as needed.
void keepInside(RiderPose& p, bool moveBike) {
    cairo_matrix_t m = RiderPainter::riderMatrix(p);
    struct Part {
        Point at;
        double right, top; // how far the drawing reaches past the joint
    };
    const Part parts[] = {{RiderPainter::headCentre(p), kHeadRadius + 15, kHeadRadius + 8},
                          {RiderPainter::shoulder(p), 12, 12},
                          {p.nearHand, 10, 10},
                          {p.farHand, 10, 10},
                          {p.nearFoot, 14, 14},
                          {p.farFoot, 14, 14}};
    double right = 0, top = kHeight;
    for (const Part& part : parts) {
        Point q = RiderPainter::toPicture(m, part.at);
        right = std::max(right, q.x + part.right);
        top = std::min(top, q.y - part.top);
    }
    double dx = std::min(0.0, kWidth - 2 - right), dy = std::max(0.0, 2 - top);
    if (moveBike) {
        p.bikeX += dx;
        p.bikeY += dy;
    } else {
        p.riderShift.x += dx;
        p.riderShift.y += dy;
    }
}

Point fromShoulder(const RiderPose& p, double dx, double dy) {
    return add(RiderPainter::shoulder(p), {dx, dy});
}

Point fromHip(const RiderPose& p, double dx, double dy) {
    return add(p.hip, {dx, dy});
}

RiderPose riding(int frame) {
    RiderPose p;
    p.lean = 30;
    p.wheelTurn = frame * kTurnPerFrame;
    onBars(p);
    return p;
}

} // namespace

RiderPose drivePose(int frame) {
    static const double bob[kDriveFrames] = {0, 1.5, 2.5, 1.5};
    RiderPose p = riding(frame);
    p.suspension = bob[frame];
    p.lean += bob[frame] * 0.4;
    p.headTilt = bob[frame];
    return p;
}

RiderPose upPose(int frame) {
    static const double pitch[kLaneFrames] = {2, 4, 6, 7, 5, 3, 1};
    RiderPose p = riding(frame);
    double k = pitch[frame];
    pitchAbout(p, k, kRearAxleX);
    p.lean -= k * 0.8;
    p.headTilt = -k * 0.6;
    p.suspension = -k * 0.3;
    return p;
}

RiderPose downPose(int frame) {
    static const double pitch[kLaneFrames] = {2, 4, 6, 7, 5, 3, 1};
    RiderPose p = riding(frame);
    double k = pitch[frame];
    pitchAbout(p, -k, kFrontAxleX);
    p.lean += k * 1.2;
    p.headTilt = k * 0.8;
    p.suspension = k * 0.5;
    return p;
}

RiderPose jumpPose(int frame) {
    struct Key {
        double suspension, lift, pitch, hipX, hipY, lean, headTilt, shadow;
    };
    // Crouch, take off, tuck, then stretch forward over the bars: the game tilts the sprite nose
    // up through the hang, and the forward stretch keeps the head in the game's head rectangle.
    static const Key keys[kJumpFrames] = {
        {7, 0, 0, 0, 6, 40, 6, 1},    {10, 0, -1, 0, 10, 46, 8, 1}, {0, 2, 6, 0, 4, 34, -4, 0.7},
        {0, 8, 7, 0, 6, 36, -4, 0.3}, {-4, 14, 8, 0, 6, 48, 8, 0},  {-4, 15, 5, 2, 6, 50, 8, 0},
        {-1, 8, 2, 4, -2, 40, 4, 0},  {0, 3, 0, 8, -6, 44, 4, 0},   {0, 0, -1, 10, -8, 46, 4, 0},
    };
    const Key& k = keys[frame];
    RiderPose p;
    pitchAbout(p, k.pitch, kRearAxleX);
    p.bikeY -= k.lift;
    p.suspension = k.suspension;
    p.hip.x += k.hipX;
    p.hip.y += k.hipY;
    p.lean = k.lean;
    p.headTilt = k.headTilt;
    p.shadow = k.shadow;
    p.wheelTurn = frame * kTurnPerFrame;
    onBars(p);
    keepInside(p, false);
    return p;
}

RiderPose speedJumpPose(int frame) {
    RiderPose p = jumpPose(frame);
    p.speed = true;
    p.flicker = frame;
    return p;
}

RiderPose collidePose(int frame) {
    RiderPose p;
    p.wheelTurn = frame * kTurnPerFrame * 0.5;
    p.lean = 40;
    switch (frame) {
    case 0: // the front wheel hits
        p.forkDip = 6;
        pitchAbout(p, -4, kFrontAxleX);
        p.riderShift = {2, 2};
        p.lean = 36;
        p.headTilt = 8;
        p.impact = 1;
        onBars(p);
        break;
    case 1: // the rear kicks up, the rider leaves the seat
        pitchAbout(p, -16, kFrontAxleX);
        p.bikeX -= 8; // the stoppie would carry the lamp out of the picture
        p.riderShift = {16, -10};
        p.riderSpin = 24;
        p.lean = 44;
        p.impact = 0.75;
        p.nearHand = fromShoulder(p, 40, 4);
        p.farHand = fromShoulder(p, 36, 10);
        p.nearFoot = fromHip(p, 26, 56);
        p.farFoot = fromHip(p, 18, 60);
        break;
    case 2:
        pitchAbout(p, -26, kFrontAxleX);
        p.bikeX -= 18;
        p.riderSpin = 70;
        p.impact = 0.4;
        p.nearHand = fromShoulder(p, 30, -36);
        p.farHand = fromShoulder(p, 40, -16);
        p.nearFoot = fromHip(p, 10, 66);
        p.farFoot = fromHip(p, 24, 62);
        placeHip(p, 196, 80);
        p.shadow = 0.8;
        break;
    case 3:
        pitchAbout(p, -20, kFrontAxleX);
        p.bikeX -= 14;
        p.riderSpin = 125;
        p.nearHand = fromShoulder(p, 10, -50);
        p.farHand = fromShoulder(p, 36, -30);
        p.nearFoot = fromHip(p, 30, 56);
        p.farFoot = fromHip(p, 10, 66);
        placeHip(p, 222, 86);
        p.stars = 2;
        p.shadow = 0.7;
        break;
    case 4:
        pitchAbout(p, -8, kFrontAxleX);
        p.bikeX -= 6;
        p.bikeSquash = 0.8;
        p.riderSpin = 185;
        p.gunDropped = true;
        p.nearHand = fromShoulder(p, 30, -40);
        p.farHand = fromShoulder(p, 46, -10);
        p.nearFoot = fromHip(p, 34, 50);
        p.farFoot = fromHip(p, 16, 62);
        placeHip(p, 240, 136);
        p.stars = 3;
        p.starTurn = 40;
        p.shadow = 0.7;
        break;
    default: { // in a heap: the bike on its side, the rider flat on his back across it
        int k = frame - 5;
        static const double squash[] = {0.62, 0.52, 0.5, 0.5};
        static const double spin[] = {240, 262, 268, 270};
        static const double dust[] = {1, 0.8, 0.55, 0.35};
        p.bikeSquash = squash[k];
        p.gunDropped = true;
        p.bikeX = kBikeX - 10;
        p.riderSpin = spin[k];
        p.lean = 30;
        p.headTilt = -20;
        p.nearHand = fromShoulder(p, 28, 30);
        p.farHand = fromShoulder(p, 40, 10);
        p.nearFoot = fromHip(p, 34, 46);
        p.farFoot = fromHip(p, 14, 62);
        placeHip(p, 236, k == 0 ? 214 : 232);
        p.stars = 3;
        p.starTurn = 40 + k * 50;
        p.dust = dust[k];
        p.dustX = 190;
        p.dazed = k > 0;
        p.shadow = 0.8;
        break;
    }
    }
    if (frame > 0)
        keepInside(p, false);
    return p;
}

RiderPose ditchfallPose(int frame) {
    static const double pitch[kDitchfallFrames] = {-3,  -8,  -14, -19, -23, -26,
                                                   -28, -29, -30, -30, -30, -30};
    static const double sink[kDitchfallFrames] = {0, 2, 5, 9, 14, 20, 28, 37, 46, 54, 60, 62};
    static const double debris[kDitchfallFrames] = {0, 0, 0.2, 0.45, 0.7, 0.9, 1.0, 0, 0, 0, 0, 0};
    static const double dust[kDitchfallFrames] = {0, 0, 0, 0, 0, 0, 0.5, 0.75, 0.9, 1, 1, 1.05};
    RiderPose p;
    pitchAbout(p, pitch[frame], kFrontAxleX);
    // The bike slides back in the picture as it pitches, so the rider stays inside it.
    p.bikeX -= std::min(frame, 8) * 7.0;
    p.bikeY += sink[frame];
    p.wheelTurn = frame * kTurnPerFrame * 0.6;
    p.lean = 30 + std::min(frame, 7) * 3.0;
    p.headTilt = std::min(frame, 6) * 3.0;
    p.riderSpin = pitch[frame] * 0.5; // braced on the bars against the dive
    p.pothole = 180;
    p.debris = debris[frame];
    p.dust = dust[frame];
    p.dustX = 250;
    p.shadow = std::max(0.0, 1 - frame * 0.25);
    p.dazed = frame >= 9;
    onBars(p);
    keepInside(p, true);
    return p;
}

RiderPose throwPose(int frame) {
    struct Key {
        double handX, handY, lean, headTilt;
    };
    // Reach down, wind back behind the head, over the top, let go ahead and up.
    static const Key keys[kThrowFrames] = {
        {10, 34, 28, 4},    {-24, 24, 26, 2},   {-48, 2, 22, 0},
        {-50, -22, 18, -4}, {-38, -46, 20, -6}, {38, -54, 26, -6},
        {50, -36, 32, -4},  {56, -20, 34, -2},  {54, -6, 32, 0},
    };
    const Key& k = keys[frame];
    RiderPose p = riding(frame);
    p.lean = k.lean;
    p.headTilt = k.headTilt;
    p.nearHand = fromShoulder(p, k.handX, k.handY);
    p.grenadeInHand = frame <= 7;
    p.grenadeLeaving = frame == 7;
    return p;
}

} // namespace art::rider
