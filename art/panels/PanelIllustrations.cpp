// The drawn scenes of the panels: the rider on an okada (house ad), the crash (game over).
#include "panels/PanelArt.h"

#include "core/Ui.h"

#include <cmath>

namespace art::panels {

namespace {

const Rgb kTyre = Rgb::hex(0x2a2a30);
const Rgb kChrome = Rgb::hex(0xc9ccd6);
const Rgb kShirt = palette::wallTeal;
const Rgb kTrousers = Rgb::hex(0x34406b);

// The discs go from largest to smallest, each over the last. Spokes reach 0.6 of the radius, just
// inside the rim's 0.62, and the hub comes last to cover the point where they meet.
void wheel(cairo_t* cr, double cx, double cy, double r) {
    ellipse(cr, cx, cy, r, r);
    shape(cr, kTyre);
    ellipse(cr, cx, cy, r * 0.62, r * 0.62);
    shape(cr, kChrome, 2.5);
    cairo_set_line_width(cr, 2);
    setColour(cr, palette::outline.withAlpha(0.6));
    for (int i = 0; i < 6; ++i) {
        double a = i * M_PI / 3;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * 0.6 * std::cos(a), cy + r * 0.6 * std::sin(a));
    }
    cairo_stroke(cr);
    ellipse(cr, cx, cy, r * 0.18, r * 0.18);
    shape(cr, palette::okadaRed, 2);
}

// A thick limb: an outlined round-capped stroke from a to b.
void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width,
          const Rgb& colour) {
    // The save keeps the round cap from the caller, but Cairo does not save the path, so a path
    // the caller left unfinished would be stroked along with the limb.
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_width(cr, width + kOutline * 2);
    setColour(cr, palette::outline);
    // The wide stroke goes underneath and keeps the path, so the narrower one on the same line
    // leaves kOutline of dark edge on each side.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, width);
    setColour(cr, colour);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The motorbike alone, rear wheel centre at (0, -34), facing right, in local units.
void bike(cairo_t* cr) {
    // Local y grows downwards and the ground is y = 0, so a wheel centred at -r just touches it.
    // Callers place and tilt the bike about this origin, the rear contact point.
    const double r = 34;
    wheel(cr, 0, -r, r);
    wheel(cr, 150, -r, r);
    // Fork and exhaust.
    limb(cr, 150, -r, 124, -108, 8, kChrome);
    roundedRect(cr, -16, -54, 80, 14, 7);
    shape(cr, kChrome, 3);
    // Body: rear fender, seat, tank.
    cairo_move_to(cr, -30, -70);
    cairo_curve_to(cr, -20, -92, 20, -92, 40, -84);
    cairo_line_to(cr, 118, -100);
    cairo_curve_to(cr, 130, -86, 120, -64, 96, -56);
    cairo_line_to(cr, 20, -52);
    cairo_curve_to(cr, 0, -52, -26, -56, -30, -70);
    cairo_close_path(cr);
    shape(cr, palette::okadaRed);
    roundedRect(cr, -24, -100, 86, 20, 10);
    shape(cr, Rgb::hex(0x262028), 3);
    // Headlight and handlebar.
    ellipse(cr, 134, -96, 12, 14);
    shape(cr, palette::danfoYellow.lighter(0.3), 3);
    limb(cr, 118, -108, 104, -130, 6, Rgb::hex(0x262028));
}

// The rider seated on the bike (same local units).
void rider(cairo_t* cr) {
    // Leg and arm behind, then body, then the near limbs.
    limb(cr, 30, -104, 70, -70, 20, kTrousers);
    limb(cr, 70, -70, 68, -40, 16, kTrousers);
    roundedRect(cr, 56, -46, 30, 14, 6);
    shape(cr, Rgb::hex(0x262028), 3);
    cairo_move_to(cr, 4, -100);
    cairo_curve_to(cr, 0, -140, 20, -176, 50, -178);
    cairo_curve_to(cr, 74, -176, 80, -150, 70, -104);
    cairo_close_path(cr);
    shape(cr, kShirt);
    limb(cr, 58, -160, 100, -128, 15, kShirt);
    ellipse(cr, 104, -128, 9, 9);
    shape(cr, palette::skin, 3);
    // Head with the yellow okada helmet.
    ellipse(cr, 56, -196, 22, 24);
    shape(cr, palette::skin);
    // The helmet is painted over the head and ends at y = -194. The head reaches from -220 to
    // -172, so its lower 22 units stay visible as the face.
    cairo_move_to(cr, 28, -198);
    cairo_curve_to(cr, 28, -238, 86, -240, 86, -200);
    cairo_line_to(cr, 90, -194);
    cairo_line_to(cr, 28, -194);
    cairo_close_path(cr);
    shape(cr, palette::danfoYellow);
    roundedRect(cr, 62, -206, 26, 10, 4);
    shape(cr, palette::glass, 2.5);
}

} // namespace

// Moves before scaling, so x and y stay in the caller's units: at scale 0.95 the front wheel sits
// 142.5 right of x instead of 150. The shadow goes first, centred at 75, midway between the
// wheels.
void drawOkadaRider(cairo_t* cr, double x, double y, double scale) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    groundShadow(cr, 75, 0, 110, 12);
    bike(cr);
    rider(cr);
    cairo_restore(cr);
}

void drawCrash(cairo_t* cr, double cx, double cy) {
    // The bike ran into a barrel: it rears against it, the rider sits dazed past the barrel and
    // the helmet lies on the road. The ground line is cy + 50.
    const double ground = cy + 50;
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 8);
    setColour(cr, palette::outline.withAlpha(0.35));
    cairo_move_to(cr, cx - 290, ground + 4);
    cairo_line_to(cr, cx - 200, ground + 2);
    cairo_move_to(cr, cx - 290, ground + 20);
    cairo_line_to(cr, cx - 190, ground + 18);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Barrel.
    const double bx = cx + 10, bw = 100, bh = 140;
    groundShadow(cr, bx + bw / 2, ground, 70, 12);
    roundedRect(cr, bx, ground - bh, bw, bh, 18);
    shape(cr, Rgb::hex(0x2f86d6));
    // Bands are measured up from the ground, and the 6 centres them on that height: with bh = 140
    // they lie 39.2 and 95.2 above it.
    for (double band : {bh * 0.28, bh * 0.68}) {
        cairo_rectangle(cr, bx, ground - band - 6, bw, 12);
        shape(cr, Rgb::hex(0x1f5f9c), 3);
    }
    // The bike, rearing against the barrel.
    groundShadow(cr, cx - 120, ground, 110, 12);
    cairo_save(cr);
    cairo_translate(cr, cx - 210, ground);
    // Cairo turns positive angles clockwise on screen, so this negative one lifts the front. The
    // rear contact point stays put while the front wheel's centre climbs from 34 to about 85 local
    // units, or 89 after the 1.05 scale.
    cairo_rotate(cr, -0.36);
    cairo_scale(cr, 1.05, 1.05);
    bike(cr);
    cairo_restore(cr);
    // The bang where bike met barrel.
    const double px = cx + 4, py = ground - 96;
    cairo_new_path(cr);
    for (int i = 0; i < 18; ++i) {
        // Points 20 degrees apart, even ones at radius 46 and odd ones at 22, give nine spikes.
        // The count must stay even, or two long points would meet where the outline closes. The
        // 0.85 flattens the star: i = 1 lies 20.7 right and 6.4 down.
        double a = i * M_PI / 9, r = i % 2 ? 22 : 46;
        double x = px + r * std::cos(a), y = py + r * std::sin(a) * 0.85;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    shape(cr, palette::danfoYellow, 3);
    // Rider sitting past the barrel, dazed.
    const double rx = cx + 195, ry = ground;
    groundShadow(cr, rx + 10, ry, 70, 11);
    limb(cr, rx - 6, ry - 14, rx + 62, ry - 10, 20, kTrousers);
    roundedRect(cr, rx + 58, ry - 26, 24, 26, 6);
    shape(cr, Rgb::hex(0x262028), 3);
    cairo_move_to(cr, rx - 34, ry - 2);
    cairo_curve_to(cr, rx - 44, ry - 60, rx - 26, ry - 96, rx, ry - 98);
    cairo_curve_to(cr, rx + 22, ry - 96, rx + 26, ry - 60, rx + 18, ry - 2);
    cairo_close_path(cr);
    shape(cr, kShirt);
    limb(cr, rx, ry - 80, rx + 36, ry - 112, 14, kShirt);
    ellipse(cr, rx + 38, ry - 116, 9, 9);
    shape(cr, palette::skin, 3);
    ellipse(cr, rx - 2, ry - 122, 25, 26);
    shape(cr, palette::skin);
    cairo_set_line_width(cr, 3);
    setColour(cr, palette::outline);
    for (int e = 0; e < 2; ++e) {
        double ex = rx - 11 + e * 17, ey = ry - 126;
        cairo_move_to(cr, ex - 4, ey - 4);
        cairo_line_to(cr, ex + 4, ey + 4);
        cairo_move_to(cr, ex + 4, ey - 4);
        cairo_line_to(cr, ex - 4, ey + 4);
    }
    cairo_stroke(cr);
    ellipse(cr, rx - 2, ry - 110, 8, 5);
    setColour(cr, palette::outline);
    cairo_fill(cr);
    // Dizzy stars circling the head.
    ellipse(cr, rx - 2, ry - 162, 52, 13);
    cairo_set_line_width(cr, 3);
    setColour(cr, palette::white.withAlpha(0.85));
    cairo_stroke(cr);
    // The stars come after the ring so that they hide its line; they stand near its left end, its
    // right end and its front edge.
    ui::drawStar(cr, rx - 50, ry - 164, 14, true);
    ui::drawStar(cr, rx + 42, ry - 168, 12, true);
    ui::drawStar(cr, rx - 2, ry - 150, 11, true);
    // The helmet, knocked off onto the road.
    const double hx = cx - 40, hy = ground + 40;
    groundShadow(cr, hx, hy + 2, 42, 8);
    cairo_move_to(cr, hx - 38, hy);
    cairo_curve_to(cr, hx - 38, hy - 52, hx + 38, hy - 52, hx + 38, hy);
    cairo_close_path(cr);
    shape(cr, palette::danfoYellow);
    roundedRect(cr, hx + 6, hy - 30, 30, 12, 5);
    shape(cr, palette::glass, 2.5);
    // Dust.
    const double puffs[][3] = {
        {-250, -6, 20}, {-225, -22, 14}, {-270, -16, 12}, {130, -8, 18}, {150, -26, 12}};
    for (const auto& pf : puffs) {
        // A row holds an offset from cx, an offset from the ground and a half-width: the first
        // puff is centred at cx - 250, 6 above the ground, with half-axes 20 and 16.
        ellipse(cr, cx + pf[0], ground + pf[1], pf[2], pf[2] * 0.8);
        setColour(cr, palette::sand.lighter(0.3).withAlpha(0.9));
        cairo_fill_preserve(cr);
        strokeOutline(cr, 2.5, palette::outline.withAlpha(0.5));
        cairo_new_path(cr);
    }
}

// Paints from back to front inside a rounded clip, so the order of the blocks decides what hides
// what: moving the road before the palm, for one, would bare the foot of the trunk.
Picture houseAd() {
    const int w = 900, h = 420;
    Picture p(w, h);
    cairo_t* cr = p.cr();
    roundedRect(cr, 4, 4, w - 8, h - 8, 30);
    cairo_save(cr);
    // Preserving the path lets the sky fill below reuse the same rounded rectangle.
    cairo_clip_preserve(cr);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0, palette::skyTop.r, palette::skyTop.g,
                                     palette::skyTop.b);
    cairo_pattern_add_color_stop_rgb(sky, 0.6, palette::skyBottom.r, palette::skyBottom.g,
                                     palette::skyBottom.b);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    // The context holds its own reference to the source, so this gives up just the one from the
    // create call.
    cairo_pattern_destroy(sky);
    // Sun and sea.
    ellipse(cr, 760, 90, 52, 52);
    setColour(cr, palette::gold.lighter(0.3));
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 220, w, 60);
    fillFlat(cr, palette::sea);
    cairo_new_path(cr);
    // Skyline of painted houses and a tower.
    const double houses[][4] = {{20, 90, 90, 0},   {100, 70, 120, 1}, {170, 110, 70, 2},
                                {290, 60, 150, 3}, {350, 90, 95, 0},  {450, 70, 110, 1},
                                {530, 120, 80, 2}, {660, 80, 130, 3}, {750, 90, 75, 0},
                                {830, 80, 100, 1}};
    // The fourth number of a house row indexes this array, so it must stay from 0 to 3.
    const Rgb walls[] = {palette::wallCream, palette::wallPink, palette::wallTeal,
                         palette::danfoYellow};
    for (const auto& hs : houses) {
        // The row {20, 90, 90, 0} gives walls from y = 180 down to the base at 270 and a roof peak
        // at (65, 154), with eaves 8 wider on each side. Later rows cover earlier ones where they
        // overlap, as the second does from x = 92.
        double x = hs[0], bw = hs[1], bh = hs[2];
        cairo_rectangle(cr, x, 270 - bh, bw, bh);
        shape(cr, walls[static_cast<int>(hs[3])], 3);
        cairo_move_to(cr, x - 8, 270 - bh);
        cairo_line_to(cr, x + bw / 2, 270 - bh - 26);
        cairo_line_to(cr, x + bw + 8, 270 - bh);
        cairo_close_path(cr);
        shape(cr, palette::roofRust, 3);
        // The limits keep windows off the edges: they end above y = 256 and leave over 8 units of
        // wall on the right. The first house gets rows at 196 and 230 and columns at 32 and 60,
        // since 88 is not below its limit of 88.
        for (double wy = 270 - bh + 16; wy < 240; wy += 34)
            for (double wx = x + 12; wx < x + bw - 22; wx += 28) {
                cairo_rectangle(cr, wx, wy, 14, 16);
                shape(cr, palette::glass, 2);
            }
    }
    // Palm.
    limb(cr, 240, 300, 262, 150, 14, palette::trunk);
    for (int i = 0; i < 5; ++i) {
        // The angles run from -18 to -162 degrees in steps of 36, a fan over the top because
        // negative is up. The added 20 and 40 make the tips droop: the middle frond ends at y =
        // 100, not 60.
        double a = -M_PI * (0.1 + i * 0.2);
        cairo_move_to(cr, 262, 150);
        cairo_curve_to(cr, 262 + 40 * std::cos(a - 0.4), 150 + 40 * std::sin(a - 0.4),
                       262 + 80 * std::cos(a), 150 + 80 * std::sin(a) + 20, 262 + 90 * std::cos(a),
                       150 + 90 * std::sin(a) + 40);
        cairo_set_line_width(cr, 18);
        setColour(cr, palette::outline);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 12);
        setColour(cr, palette::palm);
        cairo_stroke(cr);
    }
    // Road.
    cairo_rectangle(cr, 0, 290, w, 130);
    fillFlat(cr, palette::asphalt);
    cairo_new_path(cr);
    // The kerb spans y = 276 to 294 and is painted after the road, which starts at 290, so it
    // covers the seam.
    cairo_rectangle(cr, 0, 276, w, 18);
    shape(cr, palette::kerb, 3);
    for (int i = 0; i < 6; ++i) {
        cairo_rectangle(cr, 20 + i * 160, 360, 90, 10);
        fillFlat(cr, palette::laneWhite);
        cairo_new_path(cr);
    }
    // Coins trailing behind the rider's jump.
    const double coins[][2] = {{70, 235},  {125, 196}, {190, 172}, {570, 350},
                               {640, 350}, {710, 350}, {780, 350}, {850, 350}};
    for (const auto& c : coins)
        ui::drawCoin(cr, c[0], c[1], 22);
    // Motion lines.
    cairo_set_line_width(cr, 6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, palette::white.withAlpha(0.85));
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 200 - i * 20, 300 + i * 22);
        cairo_line_to(cr, 290 - i * 20, 300 + i * 22);
    }
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, 290, 385);
    // The tilt is about the rear contact point at (290, 385) and raises the front one by about 17.
    // The shadow tilts too, as it is drawn inside the call.
    cairo_rotate(cr, -0.12);
    drawOkadaRider(cr, 0, 0, 0.95);
    cairo_restore(cr);
    // The words.
    drawText(cr, Face::Title, 92, "RIDE", 700, 110 + 60, Align::Center, palette::gold, 7);
    drawText(cr, Face::Title, 92, "LAGOS!", 700, 110 + 150, Align::Center, palette::gold, 7);
    // This drops the clip as well as the line settings. The frame needs that: its stroke straddles
    // the card's edge, and the clip would cut off the outer half. The 4-unit inset leaves room for
    // the 3 units outside the edge.
    cairo_restore(cr);
    roundedRect(cr, 4, 4, w - 8, h - 8, 30);
    strokeOutline(cr, 6);
    cairo_new_path(cr);
    return p;
}

} // namespace art::panels
