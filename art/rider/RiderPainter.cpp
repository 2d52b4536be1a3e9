/*
 * Turns a RiderPose into a finished picture by painting cairo shapes from back to front. paint()
 * sets that order: ground effects and far limbs, then the bike, the rider, and the crash effects
 * on top. Pose numbers reach the shapes through three matrices, for the wheels, the sprung body
 * and the rider. The drawing methods share one cairo context and put back its matrix and clip, so
 * the next one starts in picture space again. Cairo's current path is not covered by save and
 * restore, so a shape must be filled, stroked or cleared before an unrelated one begins.
 */
#include "rider/RiderPainter.h"

#include "core/Draw.h"
#include "rider/RiderInk.h"

#include <cmath>
#include <initializer_list>

namespace art::rider {

namespace {

const Rgb kTyre = Rgb::hex(0x35333b);
const Rgb kRim = Rgb::hex(0xc3cad3);
const Rgb kHubShade = Rgb::hex(0x4b505a);
const Rgb kChrome = Rgb::hex(0xd9dee6);
const Rgb kEngine = Rgb::hex(0x7f8591);
const Rgb kSeat = Rgb::hex(0x2f2a31);
const Rgb kBike = palette::okadaRed;
const Rgb kLamp = Rgb::hex(0xfff3b8);
const Rgb kVest = Rgb::hex(0x35b24a);
const Rgb kStripe = Rgb::hex(0xf3f0a8);
const Rgb kSleeve = Rgb::hex(0x4aa3e0);
const Rgb kTrousers = Rgb::hex(0x3a5282);
const Rgb kShoe = Rgb::hex(0x4a2e1e);
// Also the colour of the shades in the gun look, so a change here alters both.
const Rgb kHair = Rgb::hex(0x1f1614);
const Rgb kVisor = Rgb::hex(0x253a57);
const Rgb kGrenade = Rgb::hex(0x5f7d38);
const Rgb kClod = Rgb::hex(0x7a4a2a);
const Rgb kHole = Rgb::hex(0x241b17);

constexpr double kFarShade = 0.28; // limbs on the far side of the bike sit in its shadow
// Has to follow drawGun: the muzzle ring ends at x = 48 there and is scaled by 1.1, which gives
// 52.8 before its outline. nearHandOf uses this length to keep the muzzle in the picture.
constexpr double kGunLength = 54;  // from the hand to the muzzle

// With y pointing down, growing angles run clockwise on screen: 0 is right, 90 down, 270 up.
double rad(double degrees) {
    return degrees * M_PI / 180;
}

// A thick outlined arc (mudguards).
void arcBand(cairo_t* cr, double cx, double cy, double r, double from, double to, double width,
             const Rgb& colour) {
    // cairo_arc draws a line from a leftover current point to the start of the arc, so the path is
    // emptied first.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, rad(from), rad(to));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_save(cr);
    // The arc's points were transformed when they were added, so the identity matrix changes just
    // the pen. The band keeps an even width in picture pixels even when the bike is squashed.
    cairo_identity_matrix(cr);
    setColour(cr, palette::outline);
    // The dark stroke is 7 wider than the coloured one over it, which leaves an edge of 3.5 on
    // both sides; the path is preserved for that second stroke.
    cairo_set_line_width(cr, width + 7);
    cairo_stroke_preserve(cr);
    setColour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Adds a closed outline to the current path without painting it; the caller follows with ink or a
// fill.
void polygon(cairo_t* cr, std::initializer_list<Point> points) {
    bool first = true;
    for (Point p : points) {
        // The first point has to be a move: a line there would connect the shape to whatever the
        // path held before.
        if (first)
            cairo_move_to(cr, p.x, p.y);
        else
            cairo_line_to(cr, p.x, p.y);
        first = false;
    }
    cairo_close_path(cr);
}

} // namespace

// Goes through the wheel matrix, so the result follows pitch and squash. Lifting the nose carries
// the axle, which lies a wheel radius above the ground line, backwards as well as up.
double RiderPainter::frontWheelX(const RiderPose& pose) {
    return toPicture(wheelMatrix(pose), {kFrontAxleX, -kWheelRadius}).x;
}

cairo_matrix_t RiderPainter::wheelMatrix(const RiderPose& pose) {
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, pose.bikeX, pose.bikeY);
    cairo_matrix_rotate(&m, rad(-pose.bikePitch));
    // Cairo applies the step added last to the points first: the squash flattens the bike along
    // its own height, then it is pitched, then moved. With a squash of 0.5 and no pitch, an axle
    // ends up half a wheel radius above the ground line.
    cairo_matrix_scale(&m, 1, pose.bikeSquash);
    return m;
}

cairo_matrix_t RiderPainter::bodyMatrix(const RiderPose& pose) {
    cairo_matrix_t m = wheelMatrix(pose);
    // Added inside the wheel frame, so the body sinks along the bike's own vertical, pitched and
    // squashed with it. A point at y in the body frame is at y + suspension in the wheel frame;
    // drawBike relies on this to join the two.
    cairo_matrix_translate(&m, 0, pose.suspension);
    return m;
}

// Repeats the pitch and suspension of the body but leaves out bikeSquash, so the rider keeps his
// proportions when the bike lies flat. riderShift is added before the rotation and therefore
// counts in picture pixels.
cairo_matrix_t RiderPainter::riderMatrix(const RiderPose& pose) {
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, pose.bikeX + pose.riderShift.x, pose.bikeY + pose.riderShift.y);
    cairo_matrix_rotate(&m, rad(-pose.bikePitch));
    cairo_matrix_translate(&m, 0, pose.suspension);
    // Moving the hip to the origin, turning and moving back leaves the hip where it was whatever
    // the spin. Placing the hip on a picture point therefore works independently of riderSpin.
    cairo_matrix_translate(&m, pose.hip.x, pose.hip.y);
    cairo_matrix_rotate(&m, rad(pose.riderSpin));
    cairo_matrix_translate(&m, -pose.hip.x, -pose.hip.y);
    return m;
}

Point RiderPainter::shoulder(const RiderPose& pose) {
    // Minus 90 points straight up, so a lean of 24 gives -66 degrees, up and to the right.
    // drawRider turns the torso about the hip by the same lean, which keeps this joint inside the
    // vest.
    return towards(pose.hip, -90 + pose.lean, kTorso);
}

Point RiderPainter::headCentre(const RiderPose& pose) {
    // The neck follows less than half of the lean, so the head stays more upright than the back: a
    // lean of 30 without tilt gives -76.5 degrees, where the torso has -60.
    return towards(shoulder(pose), -90 + pose.lean * 0.45 + pose.headTilt * 0.3, kHeadRadius + 5);
}

// p is a copy that is transformed in place, so the caller's point is unchanged.
Point RiderPainter::toPicture(const cairo_matrix_t& m, Point p) {
    cairo_matrix_transform_point(&m, &p.x, &p.y);
    return p;
}

bool RiderPainter::holdsGun(const RiderPose& pose) const {
    // A grenade takes the blaster's place in the near hand, because that hand can carry one thing
    // at a time.
    return look_ == Look::Gun && !pose.gunDropped && !pose.grenadeInHand;
}

Point RiderPainter::nearHandOf(const RiderPose& pose) const {
    if (!holdsGun(pose))
        return pose.nearHand;
    // The blaster is held out ahead, level with the chest, whatever the other hand does; drawn
    // back and down a little when its muzzle would leave the picture.
    Point s = shoulder(pose);
    Point hand{s.x + 36, s.y + 30};
    cairo_matrix_t m = riderMatrix(pose);
    // The muzzle is tested in picture space because pitch and spin decide where it really points;
    // a positive excess is the number of pixels it goes past the margin of 3.
    double excess = toPicture(m, {hand.x + kGunLength, hand.y - 12}).x - (kWidth - 3);
    if (excess > 0) {
        cairo_matrix_invert(&m);
        double dx = -excess, dy = excess * 0.5;
        // The correction is chosen in picture pixels and turned back into the rider's frame. As a
        // distance it ignores the matrix's translation. An excess of 10 moves the hand 10 left and
        // 5 down in the picture, however the rider is turned.
        cairo_matrix_transform_distance(&m, &dx, &dy);
        hand = {hand.x + dx, hand.y + dy};
    }
    return hand;
}

// The order of the calls is the depth order. The flame comes before the bike so that the muffler
// hides its root, the far limbs before it so that they show behind it, and the stars last so that
// nothing covers them. Effects with zero strength are skipped.
Picture RiderPainter::paint(const RiderPose& pose) const {
    Picture picture(kWidth, kHeight);
    cairo_t* cr = picture.cr();

    if (pose.shadow > 0)
        groundShadow(cr, pose.bikeX - 6, kHeight - 5, 150 * pose.shadow, 9 * pose.shadow,
                     0.3 * pose.shadow);
    if (pose.speed)
        drawSpeedLines(cr, pose);
    if (pose.pothole > 0)
        drawPothole(cr, pose);
    if (pose.speed)
        drawFlame(cr, pose);
    drawFarLimbs(cr, pose);
    drawBike(cr, pose);
    if (look_ == Look::Gun && pose.gunDropped) {
        // The blaster skids away on the road.
        cairo_save(cr);
        // Placed in picture space near the lower right corner, so the dropped blaster does not
        // follow the rider's tumble.
        cairo_translate(cr, kWidth - 40, kHeight - 22);
        cairo_rotate(cr, rad(-8));
        drawGun(cr, {-24, 0}, 0);
        cairo_restore(cr);
    }
    drawRider(cr, pose);
    if (pose.debris > 0)
        drawDebris(cr, pose);
    if (pose.dust > 0)
        drawDust(cr, pose);
    if (pose.impact > 0)
        drawImpact(cr, pose);
    if (pose.stars > 0)
        drawStars(cr, pose);
    return picture;
}

void RiderPainter::drawSpeedLines(cairo_t* cr, const RiderPose& pose) const {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Streaks trailing from the rider and the bike, shifting from frame to frame.
    for (int i = 0; i < 8; ++i) {
        double y = kHeight - 30 - i * 27;
        // The remainders scatter the streaks without random numbers, so a frame looks the same
        // each time it is painted. Streak 1 starts at 41 with flicker 0 and at 24 with flicker 1.
        // The ranges, 4 to 43 here and 60 to 129 for the length, need a flicker that is not
        // negative.
        double x0 = 4 + (i * 37 + pose.flicker * 23) % 40;
        double length = 60 + (i * 53 + pose.flicker * 29) % 70;
        double width = i % 2 ? 6 : 9;
        // Each streak fades out towards its tail.
        for (int pass = 0; pass < 2; ++pass) {
            // The first pass lays down a wider, darker streak, and the second puts the white one
            // on it, leaving a soft edge of 2.5 on both sides.
            const Rgb colour = pass ? palette::white : palette::skyTop.darker(0.2).withAlpha(0.8);
            cairo_pattern_t* fade = cairo_pattern_create_linear(x0, 0, x0 + length, 0);
            cairo_pattern_add_color_stop_rgba(fade, 0, colour.r, colour.g, colour.b, 0);
            cairo_pattern_add_color_stop_rgba(fade, 0.6, colour.r, colour.g, colour.b, colour.a);
            cairo_pattern_add_color_stop_rgba(fade, 1, colour.r, colour.g, colour.b, colour.a);
            cairo_set_source(cr, fade);
            cairo_move_to(cr, x0, y);
            cairo_line_to(cr, x0 + length, y);
            cairo_set_line_width(cr, pass ? width : width + 5);
            cairo_stroke(cr);
            // cairo_set_source holds its own reference to the pattern, so this gives up just the
            // one from creation; without it a pattern would leak per pass.
            cairo_pattern_destroy(fade);
        }
    }
    cairo_restore(cr);
}

void RiderPainter::drawPothole(cairo_t* cr, const RiderPose& pose) const {
    double cx = frontWheelX(pose) + 6, rx = pose.pothole / 2, ry = 12;
    // The hole's lower edge touches the bottom of the picture. Its centre is 6 ahead of the front
    // axle, as in drawDebris, so the clods fly out of the hole.
    double cy = kHeight - ry;
    ellipse(cr, cx, cy, rx + 4, ry + 3);
    fillFlat(cr, palette::asphalt.lighter(0.12));
    cairo_new_path(cr);
    ellipse(cr, cx, cy, rx, ry);
    inkFlat(cr, kHole, 3);
    // The far wall of the hole, lit.
    cairo_save(cr);
    // The clip confines the next two ellipses, which reach below the hole. Moved down by 7 and by
    // 10, they leave a lit band 3 pixels high at the middle, with the dark rim shadow above it.
    ellipse(cr, cx, cy, rx, ry);
    cairo_clip(cr);
    ellipse(cr, cx, cy + 7, rx * 0.96, ry);
    fillFlat(cr, kHole.mix(kClod, 0.5));
    cairo_new_path(cr);
    ellipse(cr, cx, cy + 10, rx * 0.9, ry);
    fillFlat(cr, kHole);
    cairo_new_path(cr);
    cairo_restore(cr);
}

void RiderPainter::drawFlame(cairo_t* cr, const RiderPose& pose) const {
    cairo_matrix_t m = bodyMatrix(pose);
    cairo_save(cr);
    cairo_set_matrix(cr, &m);
    // Starts 4 inside the muffler's end and takes the same tilt of -8 degrees as the muffler in
    // drawBike; the two have to change together.
    cairo_translate(cr, kExhaustX + 4, kExhaustY);
    cairo_rotate(cr, rad(-8));
    auto tongue = [&](double length, double half, const Rgb& colour, double outline) {
        cairo_move_to(cr, 0, -half);
        cairo_curve_to(cr, -length * 0.35, -half * 1.5, -length * 0.7, -half * 0.6, -length, 0);
        cairo_curve_to(cr, -length * 0.7, half * 0.6, -length * 0.35, half * 1.5, 0, half);
        cairo_close_path(cr);
        inkFlat(cr, colour, outline);
    };
    // Cycles through 34, 40 and 46. The shorter tongues are fractions of it, painted over the
    // longer ones, so the whole flame flickers together: a length of 40 gives 31.2, 20 and 8.8.
    double length = 34 + 6 * (pose.flicker % 3);
    tongue(length, 12, palette::buttonRed, 3);
    tongue(length * 0.78, 8, palette::buttonOrange, 0);
    tongue(length * 0.5, 5, palette::gold, 0);
    tongue(length * 0.22, 3, palette::white, 0);
    cairo_restore(cr);
}

void RiderPainter::drawFarLimbs(cairo_t* cr, const RiderPose& pose) const {
    cairo_matrix_t m = riderMatrix(pose);
    cairo_save(cr);
    cairo_set_matrix(cr, &m);
    Point foot;
    // foot receives the end of the leg after reach has pulled it in, if necessary. The shoe is
    // drawn there and not at pose.farFoot, so it stays attached when the pose asks for too much.
    Point knee = reach(pose.hip, pose.farFoot, kThigh, kShin, -1, foot);
    limb(cr, pose.hip, knee, foot, 17, kTrousers.darker(kFarShade));
    ellipse(cr, foot.x + 6, foot.y + 2, 12, 6.5);
    ink(cr, kShoe.darker(kFarShade), 3);
    Point s = shoulder(pose);
    Point hand;
    Point elbow = reach(s, pose.farHand, kUpperArm, kForearm, 1, hand);
    limb(cr, s, elbow, hand, 12, palette::skin.darker(kFarShade));
    drawHand(cr, hand, palette::skin.darker(kFarShade));
    cairo_restore(cr);
}

void RiderPainter::drawWheel(cairo_t* cr, double cx, double cy, double turn, bool front) const {
    const double r = kWheelRadius;
    ellipse(cr, cx, cy, r, r);
    ink(cr, kTyre);
    // The tread catches the light on top.
    cairo_save(cr);
    // Drawn outside the turned frame of the spokes, so the highlight stays at the top of the tyre
    // while the wheel rolls.
    cairo_arc(cr, cx, cy, r - 5, rad(200), rad(300));
    cairo_identity_matrix(cr);
    setColour(cr, palette::white.withAlpha(0.22));
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
    ellipse(cr, cx, cy, r - 10, r - 10);
    ink(cr, kRim, 2.5);
    ellipse(cr, cx, cy, r - 15, r - 15);
    inkFlat(cr, kHubShade, 2);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, rad(turn));
    for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4;
        cairo_move_to(cr, 6 * std::cos(a), 6 * std::sin(a));
        // The outer end is 0.25 radians further round than the inner one, so the spokes slant.
        // Eight of them look the same again after 45 degrees.
        cairo_line_to(cr, (r - 15) * std::cos(a + 0.25), (r - 15) * std::sin(a + 0.25));
    }
    cairo_restore(cr);
    cairo_save(cr);
    // The spokes' path survives the restore above. Stroking it under the identity matrix gives
    // lines of 2 picture pixels even on a squashed wheel.
    cairo_identity_matrix(cr);
    setColour(cr, kRim);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
    if (front) {
        ellipse(cr, cx, cy, 12, 12);
        ink(cr, kEngine.lighter(0.2), 2);
    }
    ellipse(cr, cx, cy, 6, 6);
    ink(cr, kChrome, 2);
}

void RiderPainter::drawBike(cairo_t* cr, const RiderPose& pose) const {
    const double s = pose.suspension;
    const double axleY = -kWheelRadius;
    cairo_matrix_t wheels = wheelMatrix(pose), body = bodyMatrix(pose);
    cairo_save(cr);

    // Wheels, swing arm and shock, in the unsprung frame.
    cairo_set_matrix(cr, &wheels);
    drawWheel(cr, kRearAxleX, axleY, pose.wheelTurn, false);
    drawWheel(cr, kFrontAxleX, axleY, pose.wheelTurn * 1.03, true);
    // The lower end belongs to the wheel and the upper one to the body, so the suspension is added
    // to the upper end alone. With a suspension of 10 it lies at -90 instead of -100, and the
    // shock looks pressed together.
    stick(cr, {kRearAxleX + 30, axleY - 8}, {-58, -100 + s}, 6, kChrome, 2.5);
    stick(cr, {kRearAxleX, axleY}, {-18, -62 + s}, 10, kEngine.darker(0.25));

    // The sprung body.
    cairo_set_matrix(cr, &body);
    // Drawn in the body frame, so this mudguard comes down towards the wheel when the suspension
    // sinks.
    arcBand(cr, kRearAxleX, axleY, kWheelRadius + 8, 192, 292, 8, kBike);
    stick(cr, {-98, -108}, {-146, -106}, 5, kEngine, 2.5);
    stick(cr, {-142, -106}, {-122, -80}, 4, kEngine, 2.5);
    roundedRect(cr, -156, -112, 14, 12, 4);
    ink(cr, palette::buttonRed.lighter(0.15), 3);
    // Exhaust: pipe from the engine, then the muffler.
    stick(cr, {-4, -44}, {-74, -52}, 8, kChrome, 3);
    cairo_save(cr);
    cairo_translate(cr, kExhaustX, kExhaustY);
    cairo_rotate(cr, rad(-8));
    roundedRect(cr, 0, -9, 66, 19, 8);
    ink(cr, kChrome, 3);
    roundedRect(cr, 22, -9, 26, 19, 3);
    inkFlat(cr, kEngine.darker(0.2), 2);
    cairo_restore(cr);
    // Engine block.
    roundedRect(cr, -36, -86, 58, 42, 10);
    ink(cr, kEngine);
    for (int i = 0; i < 3; ++i) {
        // The cooling lines step down by 8 and lose 2 at both ends: from -28 to 12 at the top,
        // from -24 to 8 at the bottom. They are gathered in one path and stroked once.
        cairo_move_to(cr, -28 + i * 2, -78 + i * 8);
        cairo_line_to(cr, 12 - i * 2, -78 + i * 8);
    }
    cairo_save(cr);
    cairo_identity_matrix(cr);
    setColour(cr, palette::outline.withAlpha(0.55));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
    ellipse(cr, -14, -54, 13, 13);
    ink(cr, kChrome, 3);
    // Frame down tube, side panel, seat, tank.
    stick(cr, {58, -128}, {22, -70}, 10, kBike.darker(0.25));
    polygon(cr, {{-100, -104}, {-24, -104}, {-30, -78}, {-90, -72}});
    ink(cr, kBike);
    ellipse(cr, -60, -89, 15, 8);
    ink(cr, palette::white, 2.5);
    polygon(
        cr,
        {{-118, -100}, {-112, -113}, {-40, -120}, {6, -124}, {22, -114}, {14, -104}, {-112, -95}});
    ink(cr, kSeat);
    cairo_move_to(cr, -106, -110);
    cairo_line_to(cr, 2, -120);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    setColour(cr, palette::white.withAlpha(0.18));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
    polygon(cr, {{8, -116}, {18, -136}, {52, -142}, {68, -128}, {58, -108}, {12, -106}});
    ink(cr, kBike);
    polygon(cr, {{18, -124}, {24, -131}, {60, -133}, {56, -126}});
    inkFlat(cr, palette::white, 0);
    ellipse(cr, 34, -136, 9, 2.5);
    fillFlat(cr, palette::white.withAlpha(0.6));
    cairo_new_path(cr);

    // Front: fork (from the wheel to the sprung head), mudguard, lamp, bars, mirror.
    cairo_set_matrix(cr, &wheels);
    // The axle end of the fork stays on the wheel while this end takes both suspension and
    // forkDip, so a dip of 6 shortens the fork by 6. The mudguard rises by just 0.3 of the dip.
    Point head{60, -132 + s + pose.forkDip};
    stick(cr, {kFrontAxleX - 4, axleY}, {head.x - 4, head.y}, 7, kEngine.darker(0.2), 2.5);
    stick(cr, {kFrontAxleX, axleY}, head, 8, kChrome, 3);
    arcBand(cr, kFrontAxleX, axleY - pose.forkDip * 0.3, kWheelRadius + 7, 200, 318, 8, kBike);
    // Lamp, bars and grips move down with the fork head. The rider's hands match because
    // riderMatrix contains the suspension and the riding poses add forkDip to the hand positions.
    cairo_translate(cr, 0, s + pose.forkDip);
    ellipse(cr, 70, -128, 14, 16);
    ink(cr, kBike);
    ellipse(cr, 78, -127, 7, 10);
    ink(cr, kLamp, 2.5);
    stick(cr, {60, -132}, {kGripX + 2, kGripY + 6}, 6, kEngine.darker(0.2), 2.5);
    stick(cr, {kGripX + 4, kGripY + 2}, {kGripX - 6, kGripY - 2}, 9, kSeat, 2.5);
    cairo_restore(cr);
}

void RiderPainter::drawHand(cairo_t* cr, Point at, const Rgb& skin) const {
    ellipse(cr, at.x, at.y, 8, 8);
    ink(cr, skin, 3);
}

void RiderPainter::drawGun(cairo_t* cr, Point hand, double degrees) const {
    cairo_save(cr);
    cairo_translate(cr, hand.x, hand.y);
    cairo_rotate(cr, rad(degrees));
    // Scales the shapes about the hand, so the grip stays in it. The blaster points along +x
    // before the turn, and its body is painted after the grip, barrel and muzzle to cover their
    // joints.
    cairo_scale(cr, 1.1, 1.1);
    roundedRect(cr, -6, -4, 12, 20, 5);
    ink(cr, Rgb::hex(0x6a45a8), 3);
    roundedRect(cr, 24, -18, 18, 12, 5);
    ink(cr, palette::wallTeal, 3);
    roundedRect(cr, 39, -21, 9, 18, 4);
    ink(cr, palette::gold, 3);
    roundedRect(cr, -14, -23, 42, 21, 9);
    ink(cr, palette::buttonOrange, 3.5);
    ellipse(cr, 2, -28, 8, 6.5);
    ink(cr, palette::leaf, 3);
    ellipse(cr, -1, -30, 3, 2);
    fillFlat(cr, palette::white.withAlpha(0.8));
    cairo_new_path(cr);
    roundedRect(cr, -9, -16, 30, 5, 2.5);
    fillFlat(cr, palette::gold.lighter(0.2));
    cairo_new_path(cr);
    cairo_restore(cr);
}

void RiderPainter::drawGrenade(cairo_t* cr, Point at) const {
    ellipse(cr, at.x, at.y, 12, 13);
    ink(cr, kGrenade, 3);
    // Segments of the casing.
    cairo_move_to(cr, at.x - 11, at.y);
    cairo_line_to(cr, at.x + 11, at.y);
    cairo_move_to(cr, at.x, at.y - 12);
    cairo_line_to(cr, at.x, at.y + 12);
    setColour(cr, kGrenade.darker(0.4));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    roundedRect(cr, at.x - 6, at.y - 19, 12, 8, 2);
    ink(cr, kEngine, 2.5);
    // Stroked without a fill, so the ring stays open and shows what is behind it.
    ellipse(cr, at.x + 9, at.y - 17, 4.5, 4.5);
    setColour(cr, palette::outline);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    ellipse(cr, at.x - 4, at.y - 5, 3.5, 2.5);
    fillFlat(cr, palette::white.withAlpha(0.6));
    cairo_new_path(cr);
}

void RiderPainter::drawHelmet(cairo_t* cr) const {
    const double r = kHeadRadius + 6;
    // The same outline is needed to fill, to clip and to stroke. ink and cairo_clip both use up
    // the path, so it is built anew.
    auto shell = [&] {
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, r, rad(140), rad(352));
        cairo_curve_to(cr, r * 1.02, -r * 0.05, r * 0.98, 0, r * 0.9, r * 0.02);
        cairo_curve_to(cr, r * 0.3, 0, -r * 0.2, r * 0.7, -r * 0.77, r * 0.64);
        cairo_close_path(cr);
    };
    shell();
    ink(cr, palette::danfoYellow, 0);
    cairo_save(cr);
    shell();
    cairo_clip(cr);
    // The okada-red stripe over the crown, and the visor across the front.
    cairo_new_path(cr);
    cairo_arc(cr, -r * 0.1, r * 0.1, r * 0.72, rad(180), rad(300));
    setColour(cr, palette::okadaRed);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    // Deliberately reaches to 1.3 r, beyond the shell; the clip cuts the visor off along the
    // helmet's curve.
    roundedRect(cr, r * 0.3, -r * 0.52, r, r * 0.5, 7);
    fillShaded(cr, kVisor, 0.25, 0.2);
    strokeOutline(cr, 3.5);
    cairo_new_path(cr);
    cairo_move_to(cr, r * 0.45, -r * 0.36);
    cairo_line_to(cr, r * 0.9, -r * 0.38);
    setColour(cr, palette::white.withAlpha(0.6));
    cairo_set_line_width(cr, 3.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The outline comes after the clip is lifted, since the clip would cut away its outer half,
    // and after the stripe and visor, which would cover its inner half.
    shell();
    strokeOutline(cr, kOutline);
    cairo_new_path(cr);
    // Chin strap.
    cairo_move_to(cr, r * 0.05, r * 0.42);
    cairo_curve_to(cr, r * 0.2, r * 0.75, r * 0.45, r * 0.85, r * 0.6, r * 0.72);
    setColour(cr, palette::outline);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void RiderPainter::drawHead(cairo_t* cr, const RiderPose& pose) const {
    const double r = kHeadRadius;
    Point c = headCentre(pose);
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    // The face turns by the full tilt but a fifth of the lean, so he keeps looking ahead when bent
    // over the bars.
    cairo_rotate(cr, rad(pose.lean * 0.2 + pose.headTilt));
    // Nose first, so the head's outline runs over its root.
    ellipse(cr, r * 0.96, r * 0.1, 6, 5.5);
    ink(cr, palette::skin, 3);
    ellipse(cr, 0, 0, r, r * 1.03);
    ink(cr, palette::skin);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Hair and ear are left out under the helmet, which is painted last over the finished face.
    if (look_ != Look::Helmet) {
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, r + 1.5, rad(168), rad(318));
        cairo_curve_to(cr, r * 0.5, -r * 0.55, r * 0.1, -r * 0.62, -r * 0.2, -r * 0.45);
        cairo_curve_to(cr, -r * 0.45, -r * 0.2, -r * 0.7, r * 0.05, -r * 0.98, r * 0.2);
        cairo_close_path(cr);
        ink(cr, kHair, 3.5);
        ellipse(cr, -r * 0.1, r * 0.1, 4, 5.5);
        ink(cr, palette::skin, 2.5);
    }
    // Eye, brow and mouth.
    if (pose.dazed) {
        for (int i = 0; i < 2; ++i) {
            // The sign of d flips between the passes, so the two strokes cross and form an X, 8
            // pixels wide and high.
            double d = i ? -4 : 4;
            cairo_move_to(cr, r * 0.5 - 4, -r * 0.12 - d);
            cairo_line_to(cr, r * 0.5 + 4, -r * 0.12 + d);
        }
        setColour(cr, palette::outline);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        // From 200 to 340 degrees the arc passes over its top, which turns the mouth down; the one
        // for the normal face runs through the bottom and smiles.
        cairo_arc(cr, r * 0.56, r * 0.5, 4, rad(200), rad(340));
        cairo_stroke(cr);
    } else {
        ellipse(cr, r * 0.5, -r * 0.12, 4.5, 5.5);
        inkFlat(cr, palette::white, 2);
        ellipse(cr, r * 0.58, -r * 0.1, 2.4, 3);
        fillFlat(cr, palette::outline);
        cairo_new_path(cr);
        cairo_move_to(cr, r * 0.3, -r * 0.38);
        cairo_line_to(cr, r * 0.72, -r * 0.36);
        setColour(cr, palette::outline);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_arc(cr, r * 0.5, r * 0.3, 7, rad(30), rad(110));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    // Left off when dazed, since they would hide the crossed-out eye.
    if (look_ == Look::Gun && !pose.dazed) {
        // Shades for the man with the blaster.
        roundedRect(cr, r * 0.22, -r * 0.3, r * 0.62, r * 0.36, 4);
        inkFlat(cr, kHair, 2);
        cairo_move_to(cr, r * 0.22, -r * 0.2);
        cairo_line_to(cr, -r * 0.25, -r * 0.14);
        setColour(cr, kHair);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_move_to(cr, r * 0.36, -r * 0.2);
        cairo_line_to(cr, r * 0.56, -r * 0.22);
        setColour(cr, palette::white.withAlpha(0.6));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    if (look_ == Look::Helmet)
        drawHelmet(cr);
    cairo_restore(cr);
}

void RiderPainter::drawRider(cairo_t* cr, const RiderPose& pose) const {
    cairo_matrix_t m = riderMatrix(pose);
    cairo_save(cr);
    cairo_set_matrix(cr, &m);
    // Near leg.
    Point foot;
    Point knee = reach(pose.hip, pose.nearFoot, kThigh, kShin, -1, foot);
    limb(cr, pose.hip, knee, foot, 19, kTrousers);
    ellipse(cr, foot.x + 6, foot.y + 2, 13, 7);
    ink(cr, kShoe, 3);
    // Torso: the vest with its reflective band.
    cairo_save(cr);
    cairo_translate(cr, pose.hip.x, pose.hip.y);
    // From here the hip is the origin and the spine runs up the y axis, with the shoulder at
    // -kTorso.
    cairo_rotate(cr, rad(pose.lean));
    auto torso = [&] { roundedRect(cr, -17, -kTorso - 8, 35, kTorso + 18, 15); };
    torso();
    ink(cr, kVest);
    cairo_save(cr);
    torso();
    cairo_clip(cr);
    cairo_rectangle(cr, -20, -kTorso * 0.5, 40, 9);
    fillFlat(cr, kStripe);
    cairo_new_path(cr);
    cairo_rectangle(cr, -20, -kTorso * 0.5 + 9, 40, 2);
    fillFlat(cr, palette::outline.withAlpha(0.35));
    cairo_new_path(cr);
    // The okada rider's licence number on his vest (not while he tumbles).
    if (std::abs(pose.riderSpin) < 40) {
        cairo_save(cr);
        cairo_translate(cr, 1, -kTorso * 0.16);
        // Cancels the torso's lean so that the number stands straight in the rider's frame.
        cairo_rotate(cr, rad(-pose.lean));
        drawText(cr, Face::Black, 14, "07", 0, 5, Align::Center, palette::white, 2.5);
        cairo_restore(cr);
    }
    cairo_restore(cr);
    // The outline waits until the clip is gone and the band is painted; otherwise the band would
    // run over its inner half.
    torso();
    strokeOutline(cr, kOutline);
    cairo_new_path(cr);
    cairo_restore(cr);
    // Neck and head.
    Point s = shoulder(pose);
    stick(cr, s, towards(s, -90 + pose.lean * 0.5, 10), 13, palette::skin.darker(0.1), 3);
    drawHead(cr, pose);
    // Near arm, and what it holds.
    Point target = nearHandOf(pose), hand;
    Point elbow = reach(s, target, kUpperArm, kForearm, 1, hand);
    // Painted before the arm and hand, so the fingers close over the grip. A grenade in the hand
    // is treated the same way.
    if (holdsGun(pose))
        drawGun(cr, hand, 0);
    if (pose.grenadeInHand && !pose.grenadeLeaving)
        drawGrenade(cr, {hand.x + 2, hand.y - 11});
    // Forearm and sleeve differ in width and colour, so they are two straight limbs with their
    // midpoints as middle joints. The sleeve comes second and covers the joint at the elbow.
    limb(cr, elbow, {(elbow.x + hand.x) / 2, (elbow.y + hand.y) / 2}, hand, 13, palette::skin);
    limb(cr, s, {(s.x + elbow.x) / 2, (s.y + elbow.y) / 2}, elbow, 16, kSleeve);
    drawHand(cr, hand, palette::skin);
    // The thrown grenade is painted after the hand and ahead of it. The throw frame that sets this
    // keeps grenadeInHand set too, so the blaster stays away while the earlier branch does not
    // draw a second grenade.
    if (pose.grenadeLeaving)
        drawGrenade(cr, {hand.x + 22, hand.y - 18});
    cairo_restore(cr);
}

void RiderPainter::drawStars(cairo_t* cr, const RiderPose& pose) const {
    Point c = toPicture(riderMatrix(pose), headCentre(pose));
    // The offset is taken in picture space, so the stars circle above the head even when the rider
    // is upside down.
    double cx = c.x, cy = c.y - kHeadRadius - 8;
    for (int i = 0; i < pose.stars; ++i) {
        // Spreads the stars evenly: three with a starTurn of 40 stand at 40, 160 and 280 degrees.
        // With none, the loop does not run and nothing is divided by zero.
        double a = rad(pose.starTurn + i * 360.0 / pose.stars);
        double x = cx + 36 * std::cos(a), y = cy + 10 * std::sin(a);
        // The lower half of the flat orbit counts as the near side, so stars there are larger.
        double size = std::sin(a) > 0 ? 10 : 7.5;
        star(cr, x, y, size, size * 0.45);
        inkFlat(cr, palette::gold, 2.5);
    }
}

void RiderPainter::drawImpact(cairo_t* cr, const RiderPose& pose) const {
    // Given in the wheel frame, so the burst stays just ahead of and above the front axle when the
    // bike pitches.
    Point p = toPicture(wheelMatrix(pose), {kFrontAxleX + 12, -kWheelRadius - 18});
    double r = 30 * pose.impact;
    star(cr, p.x, p.y, r, r * 0.5, 9);
    inkFlat(cr, palette::gold.lighter(0.35), 3);
    star(cr, p.x, p.y, r * 0.55, r * 0.28, 9);
    inkFlat(cr, palette::buttonOrange, 0);
}

void RiderPainter::drawDust(cairo_t* cr, const RiderPose& pose) const {
    // x, lift above the ground, radius: a low cloud, tallest in the middle.
    static const double puffs[][3] = {{-36, 0, 11}, {-20, 6, 16}, {0, 12, 19}, {-6, 0, 15},
                                      {18, 4, 16},  {34, 0, 11},  {12, 22, 11}};
    // Every puff a little larger in the outline colour first, so the cloud has one outline.
    for (double grow : {2.5, 0.0}) {
        for (const auto& p : puffs) {
            double r = p[2] * pose.dust;
            // Position and radius grow together, and subtracting r keeps the low puffs resting on
            // the ground. The puff {0, 12, 19} at a dust of 0.5 has a radius of 9.5 and its centre
            // 15.5 above the ground.
            ellipse(cr, pose.dustX + p[0] * pose.dust, kHeight - r - p[1] * pose.dust, r + grow,
                    r + grow);
        }
        // The puffs are in one path and filled at once, so the translucent outline colour does not
        // darken where they overlap.
        if (grow > 0)
            fillFlat(cr, palette::outline.withAlpha(0.4));
        else
            fillShaded(cr, palette::sand.mix(palette::kerb, 0.4).lighter(0.2), 0.35, 0.2);
        cairo_new_path(cr);
    }
}

void RiderPainter::drawDebris(cairo_t* cr, const RiderPose& pose) const {
    double cx = frontWheelX(pose) + 6, cy = kHeight - 14;
    for (int i = 0; i < 6; ++i) {
        // Six directions from 35 to 145 degrees; y is subtracted below, so they fan out upwards.
        double a = rad(35 + i * 22);
        // Clods start 18 from the centre and fly at three different speeds. At a debris of 0.5,
        // clod 1 is at 18 + 35 * 0.8 = 46.
        double d = 18 + 70 * pose.debris * (0.7 + 0.1 * (i % 3));
        double x = cx + d * std::cos(a) * 0.9, y = cy - d * std::sin(a) * 1.2;
        double r = 4 + (i % 3) * 1.5;
        ellipse(cr, x, y, r, r * 0.85);
        ink(cr, kClod, 2);
    }
}

} // namespace art::rider
