/*
 * Paints two small bar pictures with cairo. Each painter lays the coloured trough first, then the
 * marks along it, and last an emblem over the left end, which hides the trough's rounded start.
 * Both troughs run from x 10 to x 150 in a picture 152 wide, leaving room for the emblem on the
 * left and the outline on the right. Cairo keeps the current path between calls, so the helpers
 * clear it before the next shape is begun.
 */
#include "rider/PowerBars.h"

#include "core/Draw.h"

#include <cmath>

namespace art::rider {

namespace {

// The rounded trough, its fill running left to right and a shine along the top.
void barBody(cairo_t* cr, double x, double y, double w, double h, const Rgb& from, const Rgb& to) {
    roundedRect(cr, x, y, w, h, h / 2);
    // Both ends have y 0, so the colour changes along the bar only.
    cairo_pattern_t* fill = cairo_pattern_create_linear(x, 0, x + w, 0);
    cairo_pattern_add_color_stop_rgb(fill, 0, from.r, from.g, from.b);
    cairo_pattern_add_color_stop_rgb(fill, 1, to.r, to.g, to.b);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so ours can be dropped here.
    cairo_pattern_destroy(fill);
    // Darker underside, lit top.
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_rectangle(cr, x, y + h * 0.62, w, h);
    setColour(cr, palette::outline.withAlpha(0.22));
    cairo_fill(cr);
    // The shine is inset by 0.4 of the height at both ends to stay clear of the round caps.
    roundedRect(cr, x + h * 0.4, y + h * 0.16, w - h * 0.8, h * 0.26, h * 0.13);
    setColour(cr, palette::white.withAlpha(0.55));
    cairo_fill(cr);
    cairo_restore(cr);
    // The fills used up the path, so it is built again. This comes after the restore because the
    // clip would cut off the outer half of the outline.
    roundedRect(cr, x, y, w, h, h / 2);
    strokeOutline(cr, 3);
    cairo_new_path(cr);
}

// Only lays the path; the caller paints it. Two mirrored curves run from the tip at 0.9 of size
// below the centre to the notch at 0.35 above it and back.
void heart(cairo_t* cr, double cx, double cy, double size) {
    cairo_move_to(cr, cx, cy + size * 0.9);
    cairo_curve_to(cr, cx - size * 1.3, cy + size * 0.1, cx - size * 0.9, cy - size * 0.95, cx,
                   cy - size * 0.35);
    cairo_curve_to(cr, cx + size * 0.9, cy - size * 0.95, cx + size * 1.3, cy + size * 0.1, cx,
                   cy + size * 0.9);
    cairo_close_path(cr);
}

} // namespace

Picture lifeBar() {
    const int w = 152, h = 24;
    Picture p(w, h);
    cairo_t* cr = p.cr();
    barBody(cr, 10, 4, w - 12, h - 8, palette::green, palette::danfoYellow);
    // Notches every quarter: each helmet knock takes one.
    for (int i = 1; i < 4; ++i) {
        // The trough is 140 long, so the notches stand at x 45, 80 and 115.
        double x = 10 + (w - 12) * i / 4.0;
        cairo_move_to(cr, x, 7);
        cairo_line_to(cr, x, h - 7);
    }
    setColour(cr, palette::outline.withAlpha(0.35));
    cairo_set_line_width(cr, 2);
    // One stroke draws all three notches, which were gathered in a single path.
    cairo_stroke(cr);
    heart(cr, 11, 12.5, 10);
    shape(cr, palette::okadaRed, 3);
    ellipse(cr, 7, 9, 2.5, 2);
    fillFlat(cr, palette::white.withAlpha(0.7));
    cairo_new_path(cr);
    return p;
}

namespace {

// One cartridge lying along the bar, pointing right: brass case, copper bullet.
void cartridge(cairo_t* cr, double x, double y, double length, double height) {
    const Rgb brass = Rgb::hex(0xe8b04a), copper = Rgb::hex(0xc0703a);
    // The case takes 60% of the length and the bullet's straight sides run on to 78%. The curve
    // only leans towards its control points, so the nose ends at about 94.5%: 11.3 for a length of
    // 12.
    double caseLength = length * 0.6;
    roundedRect(cr, x, y, caseLength, height, 1.5);
    fillShaded(cr, brass, 0.4, 0.25);
    strokeOutline(cr, 1.5);
    cairo_new_path(cr);
    cairo_move_to(cr, x + caseLength, y);
    cairo_line_to(cr, x + length * 0.78, y);
    cairo_curve_to(cr, x + length, y, x + length, y + height, x + length * 0.78, y + height);
    cairo_line_to(cr, x + caseLength, y + height);
    cairo_close_path(cr);
    fillShaded(cr, copper, 0.35, 0.2);
    strokeOutline(cr, 1.5);
    cairo_new_path(cr);
}

} // namespace

Picture ammunitionBar() {
    const int w = 152, h = 20;
    Picture p(w, h);
    cairo_t* cr = p.cr();
    barBody(cr, 10, 3, w - 12, h - 6, palette::buttonOrange, palette::gold);
    cairo_save(cr);
    // The same outline as the trough, radius 7 included, so no cartridge can show outside it.
    roundedRect(cr, 10, 3, w - 12, h - 6, (h - 6) / 2.0);
    cairo_clip(cr);
    for (int i = 0; i < 8; ++i)
        cartridge(cr, 26 + i * 15.5, 6.5, 12, 7);
    // Lifts the clip, since the round emblem reaches left of the trough to x 1.
    cairo_restore(cr);
    // A big round at the left end, as the heart is on the power bar.
    ellipse(cr, 10, 10, 9, 9);
    shape(cr, Rgb::hex(0x6a45a8), 3);
    cartridge(cr, 3, 7, 15, 6);
    return p;
}

} // namespace art::rider
