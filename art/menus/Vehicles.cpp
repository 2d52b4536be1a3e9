// The menus' okada rider and danfo bus.
#include "menus/MenuArt.h"

#include <cmath>

namespace art::menus {

namespace {

const Rgb kTyre = Rgb::hex(0x2a2626);
const Rgb kChrome = Rgb::hex(0xc9ccd6);
// The rider's okada vest (green, a yellow sash, his number) over a blue shirt, as in the run.
const Rgb kVest = Rgb::hex(0x46b03c);
const Rgb kShirt = Rgb::hex(0x3b82d6);
const Rgb kTrousers = Rgb::hex(0x2f3e6b);
const Rgb kHelmet = palette::danfoYellow;

void wheel(cairo_t* cr, double cx, double cy, double r, double turn) {
    ellipse(cr, cx, cy, r, r);
    shape(cr, kTyre);
    ellipse(cr, cx, cy, r * 0.66, r * 0.66);
    shape(cr, kChrome, 2.5);
    cairo_set_line_width(cr, 2.5);
    setColour(cr, palette::outline);
    for (int i = 0; i < 5; ++i) {
        double a = turn + i * 2 * M_PI / 5;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * 0.62 * std::cos(a), cy + r * 0.62 * std::sin(a));
    }
    cairo_stroke(cr);
    ellipse(cr, cx, cy, r * 0.18, r * 0.18);
    shape(cr, palette::okadaRed, 2.5);
}

// A thick limb from a to b (trousers, sleeves): outline under, colour over.
void limb(cairo_t* cr, double ax, double ay, double bx, double by, double width, const Rgb& c) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, ax, ay);
    cairo_line_to(cr, bx, by);
    setColour(cr, palette::outline);
    cairo_set_line_width(cr, width + kOutline * 2);
    cairo_stroke_preserve(cr);
    setColour(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

} // namespace

void drawOkada(cairo_t* cr, double x, double groundY, double scale, double wheelTurn, bool shadow) {
    cairo_save(cr);
    cairo_translate(cr, x, groundY);
    cairo_scale(cr, scale, scale);
    if (shadow)
        groundShadow(cr, 0, -2, 150, 14);

    // Exhaust pipe behind the rear wheel.
    roundedRect(cr, -135, -78, 120, 16, 8);
    shape(cr, kChrome, 3);
    // Engine between the wheels.
    roundedRect(cr, -30, -98, 70, 46, 10);
    shape(cr, Rgb::hex(0x5a5d66), 3);
    // Rear rack and mudguard.
    cairo_move_to(cr, -150, -112);
    cairo_line_to(cr, -85, -112);
    cairo_line_to(cr, -85, -102);
    cairo_line_to(cr, -150, -102);
    cairo_close_path(cr);
    shape(cr, Rgb::hex(0x3b3b42), 3);
    wheel(cr, -95, -42, 42, wheelTurn);
    wheel(cr, 100, -42, 42, wheelTurn + 0.6);
    // Mudguards over both wheels.
    cairo_arc(cr, -95, -42, 52, M_PI * 1.05, M_PI * 1.6);
    cairo_set_line_width(cr, 10);
    setColour(cr, palette::outline);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 5);
    setColour(cr, palette::okadaRed);
    cairo_stroke(cr);
    cairo_arc(cr, 100, -42, 52, M_PI * 1.2, M_PI * 1.75);
    cairo_set_line_width(cr, 10);
    setColour(cr, palette::outline);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 5);
    setColour(cr, palette::okadaRed);
    cairo_stroke(cr);
    // Front fork.
    limb(cr, 100, -42, 72, -150, 9, kChrome);
    // Frame and tank: the red body of the bike.
    cairo_move_to(cr, -120, -100);
    cairo_curve_to(cr, -110, -125, -60, -118, -20, -112);
    cairo_curve_to(cr, 5, -140, 55, -140, 78, -128);
    cairo_line_to(cr, 70, -100);
    cairo_curve_to(cr, 40, -92, 0, -88, -30, -92);
    cairo_line_to(cr, -110, -88);
    cairo_close_path(cr);
    shape(cr, palette::okadaRed);
    // Seat.
    cairo_move_to(cr, -110, -112);
    cairo_curve_to(cr, -95, -132, -40, -130, -10, -120);
    cairo_line_to(cr, -18, -108);
    cairo_line_to(cr, -108, -104);
    cairo_close_path(cr);
    shape(cr, Rgb::hex(0x2e2a2a), 3);
    // Headlight and handlebar.
    ellipse(cr, 88, -132, 14, 12);
    shape(cr, Rgb::hex(0xfff2b0), 3);
    limb(cr, 62, -156, 80, -150, 7, Rgb::hex(0x3b3b42));

    // The rider: leg, body leaning into the ride, arm to the bar, head in an okada helmet.
    limb(cr, -50, -122, 18, -118, 26, kTrousers); // thigh
    limb(cr, 18, -118, 10, -66, 22, kTrousers);   // shin
    roundedRect(cr, -2, -72, 38, 16, 6);          // shoe
    shape(cr, Rgb::hex(0x3a2a22), 3);
    limb(cr, -8, -206, -4, -220, 14, palette::skin); // neck
    auto torso = [&] {
        cairo_move_to(cr, -74, -116);
        cairo_curve_to(cr, -82, -150, -62, -196, -34, -208);
        cairo_curve_to(cr, -14, -214, 12, -204, 14, -186);
        cairo_curve_to(cr, 12, -160, -6, -130, -28, -114);
        cairo_close_path(cr);
    };
    torso();
    fillShaded(cr, kVest);
    cairo_save(cr);
    cairo_clip(cr);
    // The reflective sash from shoulder to hip, and the number patch.
    cairo_move_to(cr, 4, -206);
    cairo_line_to(cr, -76, -126);
    cairo_set_line_width(cr, 12);
    setColour(cr, palette::danfoYellow);
    cairo_stroke(cr);
    ellipse(cr, -28, -138, 16, 13);
    shape(cr, palette::white, 2.5);
    drawText(cr, Face::Black, 15, "07", -28, -133, Align::Center, palette::outline);
    cairo_restore(cr);
    torso();
    strokeOutline(cr);
    cairo_new_path(cr);
    limb(cr, -14, -192, 30, -164, 19, kShirt); // upper arm
    limb(cr, 30, -164, 62, -156, 15, palette::skin);
    ellipse(cr, 66, -156, 10, 9);
    shape(cr, palette::skin, 3);
    // Head: the face shows under the visor at the front.
    ellipse(cr, 0, -236, 26, 26);
    shape(cr, palette::skin);
    ellipse(cr, 16, -236, 3.5, 3.5);
    setColour(cr, palette::outline);
    cairo_fill(cr);
    cairo_move_to(cr, -30, -228);
    cairo_curve_to(cr, -36, -278, 30, -284, 30, -244);
    cairo_line_to(cr, 12, -244);
    cairo_curve_to(cr, 6, -236, 0, -228, -4, -222);
    cairo_line_to(cr, -26, -218);
    cairo_close_path(cr);
    shape(cr, kHelmet);
    // Visor and a red stripe over the dome.
    cairo_move_to(cr, 8, -252);
    cairo_curve_to(cr, 22, -254, 34, -250, 36, -242);
    cairo_line_to(cr, 12, -240);
    cairo_close_path(cr);
    shape(cr, Rgb::hex(0x3b4a66), 3);
    cairo_move_to(cr, -28, -246);
    cairo_curve_to(cr, -22, -272, 6, -276, 18, -260);
    cairo_set_line_width(cr, 7);
    setColour(cr, palette::okadaRed);
    cairo_stroke(cr);
    cairo_move_to(cr, -20, -264);
    cairo_curve_to(cr, -14, -270, -4, -272, 4, -270);
    cairo_set_line_width(cr, 4);
    setColour(cr, Rgb{1, 1, 1, 0.6});
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawDanfo(cairo_t* cr, double x, double groundY, double scale, bool facingRight) {
    cairo_save(cr);
    cairo_translate(cr, x, groundY);
    cairo_scale(cr, facingRight ? scale : -scale, scale);
    groundShadow(cr, 0, -2, 240, 18);
    // Body: a boxy minibus with a short bonnet at the front (right).
    cairo_move_to(cr, -225, -40);
    cairo_line_to(cr, -228, -200);
    cairo_curve_to(cr, -228, -222, -215, -228, -195, -228);
    cairo_line_to(cr, 150, -228);
    cairo_curve_to(cr, 175, -228, 190, -210, 200, -150);
    cairo_line_to(cr, 228, -128);
    cairo_line_to(cr, 232, -40);
    cairo_close_path(cr);
    shape(cr, palette::danfoYellow);
    // The two black danfo stripes.
    for (double y : {-112.0, -84.0}) {
        cairo_rectangle(cr, -226, y, 456, 12);
        setColour(cr, Rgb::hex(0x2a2424));
        cairo_fill(cr);
    }
    // Windows.
    for (int i = 0; i < 4; ++i) {
        roundedRect(cr, -210 + i * 84, -212, 70, 70, 8);
        shape(cr, palette::glass, 3);
    }
    cairo_move_to(cr, 140, -212);
    cairo_line_to(cr, 158, -212);
    cairo_curve_to(cr, 172, -210, 182, -190, 188, -150);
    cairo_line_to(cr, 140, -142);
    cairo_close_path(cr);
    shape(cr, palette::glass, 3);
    // Sliding door frame, bumper, lights.
    roundedRect(cr, 60, -212, 70, 160, 6);
    strokeOutline(cr, 3);
    cairo_new_path(cr);
    roundedRect(cr, -236, -52, 476, 18, 8);
    shape(cr, Rgb::hex(0x8e9099), 3);
    ellipse(cr, 222, -118, 9, 11);
    shape(cr, Rgb::hex(0xfff2b0), 2.5);
    // Roof rack with a bundle.
    cairo_rectangle(cr, -190, -240, 280, 10);
    shape(cr, Rgb::hex(0x5a5d66), 3);
    roundedRect(cr, -150, -272, 120, 34, 10);
    shape(cr, palette::wallTeal, 3);
    wheel(cr, -140, -42, 40, 0.3);
    wheel(cr, 145, -42, 40, 1.1);
    cairo_restore(cr);
}

} // namespace art::menus
