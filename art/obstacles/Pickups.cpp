// The power-ups lying on the road: helmet, gun, grenade and super speed, each on a soft glow
// with sparkles so it reads as something to collect. The game shows them at 0.3 scale (the
// grenade also flies at 0.6), so outlines are drawn thick enough to survive that.
#include "obstacles/ObstacleArt.h"

#include "core/Draw.h"

#include <cmath>

namespace art::obstacles {

namespace {

// Outline width at which a 300-pixel pickup keeps a house outline of about 3 px on screen.
constexpr double kThick = 10;

void glow(cairo_t* cr, double cx, double cy, double radius, const Rgb& tint) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.9, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 0.45, tint.r, tint.g, tint.b, 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, tint.r, tint.g, tint.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A four-pointed twinkle.
void sparkle(cairo_t* cr, double cx, double cy, double size) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - size);
    cairo_curve_to(cr, cx + size * 0.12, cy - size * 0.12, cx + size * 0.12, cy - size * 0.12,
                   cx + size, cy);
    cairo_curve_to(cr, cx + size * 0.12, cy + size * 0.12, cx + size * 0.12, cy + size * 0.12, cx,
                   cy + size);
    cairo_curve_to(cr, cx - size * 0.12, cy + size * 0.12, cx - size * 0.12, cy + size * 0.12,
                   cx - size, cy);
    cairo_curve_to(cr, cx - size * 0.12, cy - size * 0.12, cx - size * 0.12, cy - size * 0.12, cx,
                   cy - size);
    cairo_close_path(cr);
    fillFlat(cr, palette::white);
    strokeOutline(cr, 3, palette::goldDark);
    cairo_new_path(cr);
}

Picture pickupBase(int size, const Rgb& tint) {
    Picture pic(size, size);
    cairo_t* cr = pic.cr();
    const double c = size / 2.0;
    glow(cr, c, c, c, tint);
    return pic;
}

void sparkles(cairo_t* cr, int size) {
    const double k = size / 300.0;
    sparkle(cr, 52 * k, 70 * k, 22 * k);
    sparkle(cr, 250 * k, 58 * k, 16 * k);
    sparkle(cr, 258 * k, 232 * k, 20 * k);
}

// ---------------------------------------------------------------------------------------------

Picture helmet() {
    Picture pic = pickupBase(300, palette::danfoYellow);
    cairo_t* cr = pic.cr();
    groundShadow(cr, 150, 252, 100, 18, 0.35);
    // The shell, seen from the side, facing right like the rider.
    cairo_new_path(cr);
    cairo_move_to(cr, 56, 214);
    cairo_curve_to(cr, 38, 150, 70, 62, 160, 60);
    cairo_curve_to(cr, 232, 60, 262, 118, 258, 178);
    cairo_line_to(cr, 250, 226);
    cairo_curve_to(cr, 200, 240, 110, 240, 56, 214);
    cairo_close_path(cr);
    fillShaded(cr, palette::danfoYellow, 0.3, 0.25);
    strokeOutline(cr, kThick);
    cairo_new_path(cr);
    // A red racing stripe over the crown.
    cairo_save(cr);
    cairo_move_to(cr, 56, 214);
    cairo_curve_to(cr, 38, 150, 70, 62, 160, 60);
    cairo_curve_to(cr, 232, 60, 262, 118, 258, 178);
    cairo_line_to(cr, 250, 226);
    cairo_curve_to(cr, 200, 240, 110, 240, 56, 214);
    cairo_close_path(cr);
    cairo_clip(cr);
    cairo_move_to(cr, 60, 160);
    cairo_curve_to(cr, 90, 92, 150, 74, 230, 92);
    setColour(cr, palette::okadaRed);
    cairo_set_line_width(cr, 26);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The visor opening and its smoked glass.
    cairo_new_path(cr);
    cairo_move_to(cr, 168, 128);
    cairo_curve_to(cr, 200, 116, 244, 122, 258, 138);
    cairo_line_to(cr, 256, 190);
    cairo_curve_to(cr, 226, 194, 190, 188, 170, 176);
    cairo_curve_to(cr, 160, 160, 158, 140, 168, 128);
    cairo_close_path(cr);
    fillShaded(cr, Rgb::hex(0x2c3e5c), 0.35, 0.1);
    strokeOutline(cr, kThick * 0.8);
    cairo_new_path(cr);
    cairo_move_to(cr, 184, 140);
    cairo_curve_to(cr, 204, 134, 226, 134, 240, 140);
    setColour(cr, Rgb::hex(0xffffff, 0.7));
    cairo_set_line_width(cr, 7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // A shine on the crown.
    cairo_move_to(cr, 88, 132);
    cairo_curve_to(cr, 100, 100, 124, 84, 150, 80);
    setColour(cr, Rgb::hex(0xffffff, 0.75));
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    // The dark trim along the bottom edge of the shell.
    cairo_move_to(cr, 62, 212);
    cairo_curve_to(cr, 112, 234, 196, 236, 246, 222);
    setColour(cr, palette::outline);
    cairo_set_line_width(cr, 14);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    sparkles(cr, 300);
    return pic;
}

Picture gun() {
    Picture pic = pickupBase(300, palette::buttonBlue.lighter(0.3));
    cairo_t* cr = pic.cr();
    groundShadow(cr, 150, 256, 104, 16, 0.35);
    cairo_save(cr);
    cairo_translate(cr, 150, 150);
    cairo_rotate(cr, -0.12);
    cairo_translate(cr, -150, -150);
    // Grip.
    cairo_new_path(cr);
    cairo_move_to(cr, 84, 150);
    cairo_line_to(cr, 130, 150);
    cairo_line_to(cr, 118, 238);
    cairo_curve_to(cr, 104, 248, 76, 246, 64, 234);
    cairo_close_path(cr);
    fillShaded(cr, palette::buttonOrange, 0.25, 0.2);
    strokeOutline(cr, kThick);
    cairo_new_path(cr);
    for (double y : {176.0, 198.0, 220.0}) {
        cairo_move_to(cr, 84, y);
        cairo_line_to(cr, 114, y);
    }
    setColour(cr, palette::outline.withAlpha(0.5));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // Trigger guard.
    cairo_new_path(cr);
    cairo_arc(cr, 146, 160, 24, 0, M_PI);
    setColour(cr, palette::outline);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    // Body and the fat barrel with a glowing muzzle.
    roundedRect(cr, 44, 92, 170, 72, 26);
    fillShaded(cr, palette::buttonBlue, 0.3, 0.25);
    strokeOutline(cr, kThick);
    cairo_new_path(cr);
    roundedRect(cr, 196, 104, 52, 48, 12);
    fillShaded(cr, palette::buttonBlue.darker(0.1), 0.25, 0.25);
    strokeOutline(cr, kThick);
    cairo_new_path(cr);
    roundedRect(cr, 238, 96, 30, 64, 10);
    fillShaded(cr, palette::buttonOrange, 0.3, 0.2);
    strokeOutline(cr, kThick);
    cairo_new_path(cr);
    ellipse(cr, 260, 128, 6, 18);
    fillFlat(cr, palette::danfoYellow.lighter(0.4));
    cairo_new_path(cr);
    // Power window and the tank on top.
    roundedRect(cr, 86, 108, 70, 24, 10);
    fillShaded(cr, palette::lagoon.lighter(0.2), 0.4, 0.1);
    strokeOutline(cr, kThick * 0.6);
    cairo_new_path(cr);
    roundedRect(cr, 70, 56, 90, 44, 20);
    fillShaded(cr, palette::danfoYellow, 0.3, 0.2);
    strokeOutline(cr, kThick);
    cairo_new_path(cr);
    cairo_move_to(cr, 60, 116);
    cairo_line_to(cr, 60, 140);
    setColour(cr, Rgb::hex(0xffffff, 0.6));
    cairo_set_line_width(cr, 8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
    sparkles(cr, 300);
    return pic;
}

// The pineapple grenade: ribbed olive body, grey fuse head, the lever down its side and the
// golden pin ring. Drawn at any size; size is the picture's side.
void grenadeShape(cairo_t* cr, double size) {
    const double k = size / 200.0;
    const double w = kThick * 0.75 * k;
    const Rgb olive = Rgb::hex(0x5f7d2f);
    cairo_save(cr);
    cairo_scale(cr, k, k);
    groundShadow(cr, 100, 182, 62, 10, 0.35);
    // Body.
    ellipse(cr, 100, 118, 58, 64);
    fillShaded(cr, olive, 0.3, 0.3);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    // Segment grooves: rows and columns bending round the body.
    for (int i = -2; i <= 2; ++i) {
        double x = 100 + i * 24;
        cairo_move_to(cr, x, 50);
        cairo_curve_to(cr, x + i * 10, 96, x + i * 10, 140, x, 186);
    }
    for (int j = 0; j < 4; ++j) {
        double y = 72 + j * 30;
        cairo_move_to(cr, 36, y);
        cairo_curve_to(cr, 70, y + 10, 130, y + 10, 164, y);
    }
    setColour(cr, olive.darker(0.45));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // Light on the upper-left bumps.
    ellipse(cr, 78, 88, 16, 12);
    setColour(cr, Rgb::hex(0xffffff, 0.3));
    cairo_fill(cr);
    cairo_restore(cr);
    strokeOutline(cr, w / k);
    cairo_new_path(cr);
    // Fuse head.
    roundedRect(cr, 78, 40, 44, 28, 6);
    fillShaded(cr, Rgb::hex(0x9aa3ad), 0.3, 0.2);
    strokeOutline(cr, w / k * 0.8);
    cairo_new_path(cr);
    roundedRect(cr, 86, 26, 28, 18, 5);
    fillShaded(cr, Rgb::hex(0xb8c0ca), 0.3, 0.2);
    strokeOutline(cr, w / k * 0.8);
    cairo_new_path(cr);
    // The lever (spoon) bending down the right side.
    cairo_move_to(cr, 112, 32);
    cairo_curve_to(cr, 150, 30, 166, 52, 160, 104);
    setColour(cr, palette::outline);
    cairo_set_line_width(cr, 18);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_move_to(cr, 112, 32);
    cairo_curve_to(cr, 150, 30, 166, 52, 160, 104);
    setColour(cr, Rgb::hex(0xc9ccd6));
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    // The pin ring.
    cairo_arc(cr, 60, 40, 20, 0, 2 * M_PI);
    setColour(cr, palette::outline);
    cairo_set_line_width(cr, 13);
    cairo_stroke(cr);
    cairo_arc(cr, 60, 40, 20, 0, 2 * M_PI);
    setColour(cr, palette::gold);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_move_to(cr, 78, 44);
    cairo_line_to(cr, 90, 46);
    setColour(cr, palette::outline);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    cairo_restore(cr);
}

Picture grenade() {
    // Also the thrown grenade (0.6 scale): so only a faint glow, which reads fine in flight.
    Picture pic(200, 200);
    cairo_t* cr = pic.cr();
    glow(cr, 100, 112, 100, palette::leaf.withAlpha(0.6));
    grenadeShape(cr, 200);
    sparkle(cr, 170, 150, 13);
    return pic;
}

Picture superSpeed() {
    Picture pic = pickupBase(300, palette::buttonOrange);
    cairo_t* cr = pic.cr();
    groundShadow(cr, 150, 256, 96, 16, 0.35);
    // Speed lines trailing to the left.
    for (auto [y, len] : {std::pair{110.0, 70.0}, std::pair{150.0, 96.0}, std::pair{190.0, 60.0}}) {
        cairo_move_to(cr, 40, y);
        cairo_line_to(cr, 40 + len, y);
        setColour(cr, palette::outline);
        cairo_set_line_width(cr, 18);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        cairo_move_to(cr, 40, y);
        cairo_line_to(cr, 40 + len, y);
        setColour(cr, palette::white);
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
    }
    // The lightning bolt.
    cairo_new_path(cr);
    cairo_move_to(cr, 186, 30);
    cairo_line_to(cr, 104, 160);
    cairo_line_to(cr, 154, 160);
    cairo_line_to(cr, 118, 270);
    cairo_line_to(cr, 226, 120);
    cairo_line_to(cr, 172, 120);
    cairo_line_to(cr, 214, 30);
    cairo_close_path(cr);
    fillShaded(cr, palette::danfoYellow, 0.45, 0.3);
    strokeOutline(cr, kThick);
    cairo_new_path(cr);
    cairo_move_to(cr, 184, 50);
    cairo_line_to(cr, 136, 128);
    setColour(cr, Rgb::hex(0xffffff, 0.75));
    cairo_set_line_width(cr, 8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    sparkles(cr, 300);
    return pic;
}

} // namespace

void makePickups(Output& out) {
    out.png("helmet.png", helmet());
    out.png("gun.png", gun());
    out.png("grenade.png", grenade());
    out.png("super speed.png", superSpeed());
}

} // namespace art::obstacles
