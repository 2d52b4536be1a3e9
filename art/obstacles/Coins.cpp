// The run's coin: a golden coin with a star, spinning in six phases for the "coin" sheet (the
// game draws it 2.5 times as large), and a larger front-facing "coin_icon.png" for the HUD and
// the menus. Both wear the same face as the interface kit's coin.
#include "obstacles/ObstacleArt.h"

#include "core/Draw.h"
#include "core/Ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace art::obstacles {

namespace {

constexpr int kFrameSize = 30;
constexpr int kPhases = 6;

// One phase of the spin: the coin turned by angle about its upright axis, seen from the front.
// Half a turn over the six frames; the back carries the same face, so the loop is seamless.
Picture coinPhase(int phase) {
    Picture pic(kFrameSize, kFrameSize);
    cairo_t* cr = pic.cr();
    const double angle = M_PI * phase / kPhases;
    const double c = std::cos(angle), s = std::sin(angle);
    const double cx = kFrameSize / 2.0, cy = kFrameSize / 2.0, r = 12.6;
    const double thickness = 3.2; // the rim seen edge-on
    const double face = std::max(std::abs(c), 0.02);
    // The rim: the coin's edge showing on the side it turns away from.
    const double side = (c >= 0 ? 1 : -1) * (s > 0 ? 1 : -1);
    const double shift = thickness * s * 0.5;
    if (s > 0.01) {
        ellipse(cr, cx + side * shift, cy, r * face + thickness * s * 0.5, r);
        fillFlat(cr, palette::goldDark);
        strokeOutline(cr, 1.6);
        cairo_new_path(cr);
        // Milled lines on the edge.
        cairo_save(cr);
        ellipse(cr, cx + side * shift, cy, r * face + thickness * s * 0.5, r);
        cairo_clip(cr);
        for (int k = -4; k <= 4; ++k) {
            double y = cy + k * 2.6;
            cairo_move_to(cr, cx + side * (r * face + shift), y);
            cairo_line_to(cr, cx + side * (r * face + 2 * shift), y);
        }
        setColour(cr, palette::outline.withAlpha(0.45));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    const double fx = cx - side * shift * 0.6;
    cairo_save(cr);
    cairo_translate(cr, fx, cy);
    cairo_scale(cr, face, 1);
    ui::drawCoin(cr, 0, 0, r);
    cairo_restore(cr);
    // Outline again at full width so it does not thin out with the squeeze.
    ellipse(cr, fx, cy, r * face, r);
    strokeOutline(cr, 1.6);
    cairo_new_path(cr);
    // A glint that slides across as it turns.
    double gx = fx - r * face * 0.45 + r * face * 0.3 * s;
    cairo_move_to(cr, gx, cy - r * 0.55);
    cairo_line_to(cr, gx + r * face * 0.18, cy - r * 0.25);
    setColour(cr, Rgb::hex(0xffffff, 0.85));
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    return pic;
}

Picture coinIcon() {
    Picture pic(72, 72);
    cairo_t* cr = pic.cr();
    ui::drawCoin(cr, 36, 36, 32);
    cairo_move_to(cr, 18, 22);
    cairo_curve_to(cr, 22, 14, 30, 9, 38, 8);
    setColour(cr, Rgb::hex(0xffffff, 0.7));
    cairo_set_line_width(cr, 3.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    return pic;
}

} // namespace

void makeCoins(Output& out) {
    SpriteSheet sheet("coin");
    for (int i = 0; i < kPhases; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "coin/%04d", i);
        sheet.add(name, coinPhase(i));
    }
    out.sheet(sheet);
    // How the spin looks at the game's 2.5 scale, frames side by side.
    Picture zoom(6 * 90, 90);
    cairo_t* cr = zoom.cr();
    setColour(cr, palette::asphalt);
    cairo_paint(cr);
    for (int i = 0; i < kPhases; ++i) {
        Picture frame = coinPhase(i);
        cairo_save(cr);
        cairo_translate(cr, i * 90 + 7.5, 7.5);
        cairo_scale(cr, 2.5, 2.5);
        cairo_set_source_surface(cr, frame.surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    review(out, "review coin at 2.5", zoom);
    out.png("coin_icon.png", coinIcon());
}

} // namespace art::obstacles
