// The menus' city pieces: sky, sun, clouds, skyline, lagoon, bridge, street, houses, palms.
#include "menus/MenuArt.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace art::menus {

namespace {

// 0..1 from the engine's raw output: the standard fixes mt19937's numbers but not those of its
// distributions, so this keeps the art the same on every standard library.
double unit(std::mt19937& rng) {
    // The engine gives whole numbers from 0 to 4294967295, so dividing by 2^32 yields 0 up to just
    // under 1 and never 1 itself.
    return rng() / 4294967296.0;
}

} // namespace

// The gradient runs along y alone, which makes this a general two-colour vertical fill: the
// lagoon, the sand banks and the beach are painted with it too. cairo_fill paints the whole
// current path, so the path must be empty on entry.
void drawSky(cairo_t* cr, double x, double y, double width, double height, const Rgb& top,
             const Rgb& bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + height);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_rectangle(cr, x, y, width, height);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // cairo_set_source took its own reference, so this gives up just ours and the context can
    // still hold the gradient.
    cairo_pattern_destroy(g);
}

void drawSun(cairo_t* cr, double cx, double cy, double radius) {
    // The glow starts inside the disc, at 0.8 of the radius, so no gap shows at the disc's edge.
    // For radius 90 it fades from 72 out to 234.
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, radius * 0.8, cx, cy, radius * 2.6);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.7, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.95, 0.7, 0);
    cairo_arc(cr, cx, cy, radius * 2.6, 0, 2 * M_PI);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    ellipse(cr, cx, cy, radius, radius);
    fillShaded(cr, Rgb::hex(0xffd75a), 0.4, 0.1);
    cairo_new_path(cr);
}

void drawCloud(cairo_t* cr, double cx, double cy, double width, double alpha) {
    // All parts are measured in tenths of the width, so a cloud keeps its shape at any size. A
    // width of 300 gives units of 30, and the top puff reaches 3.5 units, or 105 points, above cy.
    double u = width / 10;
    cairo_new_path(cr);
    ellipse(cr, cx - 3 * u, cy, 2.2 * u, 1.5 * u);
    ellipse(cr, cx, cy - 1.2 * u, 2.8 * u, 2.3 * u);
    ellipse(cr, cx + 3 * u, cy - 0.2 * u, 2.2 * u, 1.7 * u);
    roundedRect(cr, cx - 5 * u, cy - 0.5 * u, 10 * u, 2 * u, u);
    // The puffs and the base overlap in one path. The winding rule keeps the overlaps filled where
    // even-odd would punch holes, and the single fill keeps a translucent cloud evenly tinted.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    setColour(cr, Rgb::hex(0xfffdf8, alpha));
    cairo_fill(cr);
    ellipse(cr, cx, cy + 1.1 * u, 4.5 * u, 0.5 * u);
    setColour(cr, Rgb::hex(0xd8e6f2, alpha * 0.6));
    cairo_fill(cr);
}

// Draws towers from left to right until x1 is passed, each standing on horizonY. The same seed
// gives the same skyline, and haze from 0 to 1 blends the colours towards the sky. The scale must
// be positive, or x would not advance.
void drawSkyline(cairo_t* cr, double x0, double x1, double horizonY, double scale, double haze,
                 unsigned seed) {
    std::mt19937 rng(seed);
    auto pick = [&](double lo, double hi) { return lo + (hi - lo) * unit(rng); };
    const Rgb colours[] = {Rgb::hex(0x7fa3c2), Rgb::hex(0x9bb7cf), Rgb::hex(0xc8b8a0),
                           Rgb::hex(0x8fb0b8), Rgb::hex(0xb3c4d6)};
    const Rgb hazeColour = palette::skyBottom;
    double x = x0;
    int i = 0;
    while (x < x1) {
        // Each tower takes three numbers in a fixed order: width, height, then the step to the
        // next. Adding or reordering a pick changes every tower after it for a given seed.
        double w = pick(50, 110) * scale;
        double h = pick(90, 300) * scale;
        // Colour 2 of the five goes with the same towers, so the tall ones share one wall colour.
        // Their height can reach 300 * 1.4 = 420 times the scale.
        if (i % 5 == 2)
            h *= 1.4;
        Rgb c = colours[i % 5].mix(hazeColour, haze);
        double top = horizonY - h;
        cairo_new_path(cr);
        if (i % 7 == 3) {
            // A tower with a pointed crown.
            cairo_move_to(cr, x, horizonY);
            cairo_line_to(cr, x, top);
            cairo_line_to(cr, x + w / 2, top - 40 * scale);
            cairo_line_to(cr, x + w, top);
            cairo_line_to(cr, x + w, horizonY);
            cairo_close_path(cr);
        } else {
            cairo_rectangle(cr, x, top, w, h);
        }
        fillShaded(cr, c, 0.12, 0.08);
        // The outline gets 0.8 of the haze, so far towers keep slightly firmer edges than walls:
        // haze 0.55 fades the outline by 0.44.
        strokeOutline(cr, 2.5, palette::outline.mix(hazeColour, haze * 0.8));
        cairo_new_path(cr);
        // Window bands.
        setColour(cr, palette::glass.mix(hazeColour, haze).withAlpha(0.7));
        // Bands are 8 high and 22 apart, and the end test keeps them off the horizon. A tower 90
        // high at scale 1 gets four, at 12, 34, 56 and 78 below its top.
        for (double y = top + 12 * scale; y < horizonY - 10 * scale; y += 22 * scale)
            cairo_rectangle(cr, x + 7 * scale, y, w - 14 * scale, 8 * scale);
        cairo_fill(cr);
        // A negative pick lets the next tower overlap this one by up to 10 points times the scale.
        // The step is still at least 40 times the scale, because a tower is at least 50 wide.
        x += w + pick(-10, 14) * scale;
        ++i;
    }
}

void drawLagoon(cairo_t* cr, double x, double y, double width, double height) {
    drawSky(cr, x, y, width, height, palette::lagoon.lighter(0.15), palette::sea);
    std::mt19937 rng(11);
    auto u = [](std::mt19937& r) { return unit(r); };
    setColour(cr, Rgb{1, 1, 1, 0.35});
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // One ripple for each 6000 square points, rounded down: 1920 by 110 gives 35, while a card's
    // 552 by 70 gives 6.
    int ripples = static_cast<int>(width * height / 6000);
    for (int i = 0; i < ripples; ++i) {
        double rx = x + u(rng) * width, ry = y + 6 + u(rng) * (height - 12);
        // Ripples lengthen towards the viewer. In a lagoon 110 high they reach about 27 points
        // near the top and 54 near the bottom. One that starts close to the right edge may run
        // past it.
        double len = 14 + u(rng) * 30 * (0.4 + (ry - y) / height);
        cairo_move_to(cr, rx, ry);
        cairo_line_to(cr, rx + len, ry);
    }
    cairo_stroke(cr);
}

// The piers come first so that the deck, which spans deckY - 16 to deckY + 2, covers their tops.
// The railing then stands 8 points above the deck.
void drawBridge(cairo_t* cr, double x0, double x1, double deckY, double waterY) {
    const Rgb concrete = Rgb::hex(0xd9d2c3);
    for (double x = x0 + 30; x < x1; x += 90) {
        cairo_rectangle(cr, x, deckY, 14, waterY - deckY);
        shape(cr, concrete.darker(0.1), 2.5);
    }
    cairo_rectangle(cr, x0, deckY - 16, x1 - x0, 18);
    shape(cr, concrete, 3);
    cairo_set_line_width(cr, 2);
    setColour(cr, palette::outline.withAlpha(0.6));
    cairo_move_to(cr, x0, deckY - 24);
    cairo_line_to(cr, x1, deckY - 24);
    cairo_stroke(cr);
    for (double x = x0; x < x1; x += 24) {
        cairo_move_to(cr, x, deckY - 24);
        cairo_line_to(cr, x, deckY - 16);
    }
    cairo_stroke(cr);
}

void drawStreet(cairo_t* cr, double width, double topY, double bottomY, int lanes) {
    // Pavement and kerb (40 points above the road, as on the run's road tiles), then asphalt.
    cairo_rectangle(cr, 0, topY - 40, width, 28);
    fillShaded(cr, palette::sand.darker(0.05), 0.1, 0.1);
    cairo_new_path(cr);
    setColour(cr, palette::outline.withAlpha(0.25));
    cairo_set_line_width(cr, 2);
    for (double x = 0; x < width; x += 80) {
        cairo_move_to(cr, x, topY - 40);
        cairo_line_to(cr, x - 10, topY - 12);
    }
    cairo_stroke(cr);
    // The kerb is 4 points wider than the street at both ends, which puts its end outlines beyond
    // the street's edges. It also overlaps the pavement's last 2 points.
    cairo_rectangle(cr, -4, topY - 14, width + 8, 14);
    shape(cr, palette::kerb, 3);
    cairo_rectangle(cr, 0, topY, width, bottomY - topY);
    fillShaded(cr, palette::asphalt, 0.08, 0.12);
    cairo_new_path(cr);
    // The lane count is a divisor and must be at least 1. A single lane gets no dividing line, as
    // the loop below starts at 1.
    double laneHeight = (bottomY - topY) / lanes;
    setColour(cr, palette::laneWhite.withAlpha(0.85));
    for (int i = 1; i < lanes; ++i) {
        double y = topY + i * laneHeight;
        // Dashes are 90 long with gaps of 70. Odd dividers start at 100 and even ones at 20, so
        // neighbouring rows are staggered.
        for (double x = 20 + (i % 2) * 80; x < width; x += 160)

            cairo_rectangle(cr, x, y - 4, 90, 8);
    }
    cairo_fill(cr);
}

void drawHouses(cairo_t* cr, double x0, double x1, double groundY, double scale, unsigned seed) {
    std::mt19937 rng(seed);
    auto pick = [&](double lo, double hi) { return lo + (hi - lo) * unit(rng); };
    const Rgb walls[] = {palette::wallCream, palette::wallPink, palette::wallTeal, palette::sand,
                         Rgb::hex(0xf2b35e)};
    double x = x0;
    int i = 0;
    while (x < x1) {
        // The width is picked before the height, and both before the gaps further down. As in the
        // skyline, this order fixes the street that a seed produces.
        double w = pick(140, 230) * scale, h = pick(100, 230) * scale;
        double top = groundY - h;
        cairo_rectangle(cr, x, top, w, h);
        shape(cr, walls[i % 5], 3);
        // Rusty corrugated roof.
        cairo_move_to(cr, x - 12 * scale, top + 4 * scale);
        // The eaves reach 12 beyond each wall, 24 between two houses, while the usual gap is 4 to
        // 20. Neighbouring roofs therefore overlap, the later house in front.
        cairo_line_to(cr, x + w * 0.5, top - 34 * scale);
        cairo_line_to(cr, x + w + 12 * scale, top + 4 * scale);
        cairo_close_path(cr);
        shape(cr, palette::roofRust, 3);
        // Windows and a door.
        for (double wy = top + 26 * scale;
             wy == top + 26 * scale || wy + 34 * scale < groundY - 70 * scale; wy += 62 * scale)
            for (double wx = x + 20 * scale; wx + 36 * scale < x + w - 10 * scale;
                 wx += 58 * scale) {
                // The equality test in the row loop gives even the lowest house one row; further
                // rows must end 70 above the ground. At scale 1, a house 230 high gets two rows
                // and one 100 high gets one.
                roundedRect(cr, wx, wy, 36 * scale, 34 * scale, 4);
                shape(cr, palette::glass.darker(0.1), 2.5);
            }
        // The door is drawn after the windows because it can cross them: on a house 100 high at
        // scale 1 it starts 38 below the wall top, and the windows reach down to 60.
        roundedRect(cr, x + w * 0.5 - 18 * scale, groundY - 62 * scale, 36 * scale, 62 * scale, 4);
        shape(cr, palette::trunk, 2.5);
        x += w + pick(4, 20) * scale;
        // Now and then a gap shows the water behind.
        if (pick(0, 1) < 0.3)
            x += pick(80, 200) * scale;
        ++i;
    }
}

// The lean moves the crown sideways from the foot, to the left when negative. The trunk narrows to
// half its width: at height 300 it is 30 wide at the ground and 15 at the crown.
void drawPalm(cairo_t* cr, double x, double groundY, double height, double lean) {
    double topX = x + lean, topY = groundY - height;
    double w = height * 0.05;
    // Trunk: a curved taper with ring marks.
    cairo_move_to(cr, x - w, groundY);
    cairo_curve_to(cr, x - w, groundY - height * 0.5, topX - w * 0.6 - lean * 0.2,
                   topY + height * 0.2, topX - w * 0.5, topY);
    cairo_line_to(cr, topX + w * 0.5, topY);
    cairo_curve_to(cr, topX + w * 0.6 - lean * 0.2, topY + height * 0.2, x + w,
                   groundY - height * 0.5, x + w, groundY);
    cairo_close_path(cr);
    shape(cr, palette::trunk, 3);
    // Fronds: curved leaves around the crown.
    const double angles[] = {-170, -140, -105, -70, -35, -10, 200};
    for (int i = 0; i < 7; ++i) {
        // With y pointing down, -90 degrees is straight up and 200 points to the lower left.
        double a = angles[i] * M_PI / 180;
        double len = height * (i % 2 ? 0.42 : 0.5);
        // The added 0.45 of the length makes the tips droop. The frond at -10 degrees ends about
        // 0.28 of its length below the crown, while the one at -105 still ends above it.
        double ex = topX + len * std::cos(a), ey = topY + len * std::sin(a) + len * 0.45;
        double mx = topX + len * 0.55 * std::cos(a),
               my = topY + len * 0.55 * std::sin(a) - len * 0.1;
        // This offset is at right angles to the frond. Adding it for one edge and subtracting it
        // for the other gives the leaf its width.
        double nx = -std::sin(a) * len * 0.12, ny = std::cos(a) * len * 0.12;
        cairo_move_to(cr, topX, topY);
        cairo_curve_to(cr, mx + nx, my + ny, ex, ey, ex, ey);
        cairo_curve_to(cr, ex, ey, mx - nx, my - ny, topX, topY);
        cairo_close_path(cr);
        shape(cr, i % 2 ? palette::leaf : palette::palm, 3);
    }
    // Drawn last, to cover the point where the fronds meet.
    ellipse(cr, topX, topY + 4, w * 1.1, w * 0.9);
    shape(cr, palette::trunk.darker(0.2), 2.5);
}

void drawDust(cairo_t* cr, double cx, double cy, double radius, double alpha) {
    // A puff that has faded out or shrunk to nothing returns before adding to the path.
    if (alpha <= 0 || radius <= 0)
        return;
    ellipse(cr, cx, cy, radius, radius * 0.8);
    setColour(cr, palette::sand.withAlpha(alpha));
    cairo_fill_preserve(cr);
    setColour(cr, palette::laterite.darker(0.2).withAlpha(alpha * 0.6));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void drawSparkle(cairo_t* cr, double cx, double cy, double radius, double alpha) {
    if (radius <= 0)
        return;
    cairo_new_path(cr);
    for (int i = 0; i < 8; ++i) {
        double a = -M_PI / 2 + i * M_PI / 4;
        // Even points lie at the full radius and odd ones at 0.22 of it, starting from the top.
        // This makes a four-pointed star: radius 50 has its inner corners at 11.
        double r = i % 2 ? radius * 0.22 : radius;
        double px = cx + r * std::cos(a), py = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
    setColour(cr, Rgb::hex(0xfffbe6, alpha));
    cairo_fill(cr);
}

} // namespace art::menus
