/*
 * Draws the reusable parts of the backdrops (trees, roofs, signs, vehicles, figures, clouds) as
 * cairo paths, and recolours finished pictures pixel by pixel. The plants, street furniture,
 * vehicle and figure stand on a ground line and are built upward from it, so heights are
 * subtracted from y. What looks random comes from hash and unit, so the same arguments give the
 * same drawing on each run. The cairo context's current path is shared state: the outline and fill
 * helpers leave it in place for a second use, which is why cairo_new_path often follows them. Tint
 * and haze work on the pixels afterwards, so they belong after the drawing.
 */
#include "scenery/SceneryKit.h"

#include <algorithm>
#include <cmath>

namespace art::scenery {

// Mixes the bits with shifts and odd multipliers, relying on unsigned overflow to wrap. Each step
// can be undone, so different inputs never give the same result, and neighbouring seeds such as i
// and i + 1 land far apart. Zero stays zero.
uint32_t hash(uint32_t value) {
    value ^= value >> 16;
    value *= 0x7feb352d;
    value ^= value >> 15;
    value *= 0x846ca68b;
    value ^= value >> 16;
    return value;
}

// Keeps the low 24 bits and divides by their largest value, so the result runs from 0 to 1 with
// both ends possible. Code that turns it into an array index must allow for exactly 1.
double unit(uint32_t value) {
    return (hash(value) & 0xffffff) / double(0xffffff);
}

// Stop positions are fractions of the height, 0 at y and 1 at y + height. The rectangle joins
// whatever path is pending and is filled with it, so call this with an empty path.
void verticalGradient(cairo_t* cr, double x, double y, double width, double height, Stops stops) {
    // Both ends of the axis share x = 0 because only the vertical distance matters; the colour is
    // the same all along a row.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y, 0, y + height);
    for (const auto& [at, colour] : stops)
        cairo_pattern_add_color_stop_rgba(gradient, at, colour.r, colour.g, colour.b, colour.a);
    cairo_rectangle(cr, x, y, width, height);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    // The context holds its own reference to its source, so this only gives up ours.
    cairo_pattern_destroy(gradient);
}

void glow(cairo_t* cr, double cx, double cy, double radius, const Rgb& colour) {
    // A glow must fade out inside its picture: one cut by an edge shows as a lit box in game.
    cairo_surface_t* target = cairo_get_target(cr);
    // Only image surfaces have a known pixel size to fit into; on other targets the radius is used
    // as given.
    if (cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE) {
        double dx = cx, dy = cy;
        cairo_user_to_device(cr, &dx, &dy);
        double w = cairo_image_surface_get_width(target),
               h = cairo_image_surface_get_height(target);
        // The radius shrinks to the distance of the nearest edge. Mushin's sun at (420, 180) on a
        // 1920 by 1080 picture asks for 560 and gets 180, the distance to the top. A centre
        // outside the picture gives a negative radius, which the next test drops along with specks
        // under 2.
        radius = std::min({radius, dx, dy, w - dx, h - dy});
        if (radius < 2)
            return;
    }
    // The light falls quickly to 45% at about a third of the radius, then fades slowly to nothing
    // at the rim. The last stop keeps the same colour at zero alpha, so the edge thins out without
    // changing hue.
    cairo_pattern_t* gradient = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(gradient, 0, colour.r, colour.g, colour.b, colour.a);
    cairo_pattern_add_color_stop_rgba(gradient, 0.35, colour.r, colour.g, colour.b,
                                      colour.a * 0.45);
    cairo_pattern_add_color_stop_rgba(gradient, 1, colour.r, colour.g, colour.b, 0);
    cairo_set_source(cr, gradient);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
}

void box(cairo_t* cr, double x, double y, double width, double height, const Rgb& colour,
         double outline) {
    cairo_rectangle(cr, x, y, width, height);
    shape(cr, colour, outline);
}

// The trunk's foot is centred on x and the crown sits at x + lean, so a negative lean bends the
// tree to the left. The fronds spread well beyond the trunk, by up to about 0.42 of the height on
// each side of the crown.
void palmTree(cairo_t* cr, double x, double groundY, double height, double lean,
              const Rgb& leaves) {
    double topX = x + lean, topY = groundY - height;
    // Trunk: a tapering curve, ringed.
    double baseHalf = std::max(7.0, height * 0.045), topHalf = baseHalf * 0.6;
    // By just over half the height the control point has moved only a quarter of the lean, so the
    // trunk starts nearly upright and bends higher up.
    double midX = x + lean * 0.25, midY = groundY - height * 0.55;
    cairo_move_to(cr, x - baseHalf, groundY);
    cairo_curve_to(cr, midX - baseHalf, midY, topX - topHalf, topY + height * 0.2, topX - topHalf,
                   topY);
    cairo_line_to(cr, topX + topHalf, topY);
    cairo_curve_to(cr, topX + topHalf, topY + height * 0.2, midX + baseHalf, midY, x + baseHalf,
                   groundY);
    cairo_close_path(cr);
    shape(cr, palette::trunk, kOutline * 0.75);
    cairo_set_line_width(cr, 1.6);
    setColour(cr, palette::trunk.darker(0.35));
    // Eight rings at ninths of the curve, leaving out t = 0 and t = 1 so that none falls on the
    // foot or under the crown.
    for (int i = 1; i < 9; ++i) {
        double t = i / 9.0;
        // Points on the trunk's centre line (the same bezier as above, centred).
        double u = 1 - t;
        // The last two control points share topX, hence its two terms. If the control points of
        // the trunk's edges change, these two formulas must change with them or the rings drift
        // off the trunk.
        double cx = u * u * u * x + 3 * u * u * t * midX + 3 * u * t * t * topX + t * t * t * topX;
        double cy = u * u * u * groundY + 3 * u * u * t * midY +
                    3 * u * t * t * (topY + height * 0.2) + t * t * t * topY;
        double half = baseHalf + (topHalf - baseHalf) * t;
        cairo_move_to(cr, cx - half * 0.9, cy);
        cairo_line_to(cr, cx + half * 0.9, cy + 3);
        cairo_stroke(cr);
    }
    // Fronds: long drooping leaves around the crown.
    double frond = height * 0.42;
    // Degrees, with y growing downward: -95 points almost straight up, while 15 and 160 start
    // slightly below the horizontal. The order is also the painting order, so later fronds overlap
    // earlier ones.
    const double angles[] = {-165, -130, -95, -60, -20, 15, 200, 160};
    for (int i = 0; i < 8; ++i) {
        double a = angles[i] * M_PI / 180;
        double ex = topX + std::cos(a) * frond, ey = topY + std::sin(a) * frond * 0.55;
        // Fronds pointing sideways hang the most. A level one drops 0.65 of its length, one at -60
        // degrees drops 0.375, and an upright one only about 0.1.
        double droop = frond * (std::fabs(std::cos(a)) * 0.55 + 0.1);
        double tipY = ey + droop;
        // The unit normal to the frond's direction. The outward curve is pushed to one side of it
        // and the returning curve to the other, which gives the leaf its width.
        double nx = -std::sin(a), ny = std::cos(a);
        double w = frond * 0.13;
        cairo_move_to(cr, topX, topY);
        cairo_curve_to(cr, topX + (ex - topX) * 0.4 + nx * w, ey - droop * 0.3 + ny * w - w,
                       ex + nx * w * 0.5, ey, ex, tipY);
        cairo_curve_to(cr, ex - nx * w * 0.3, ey + w * 0.3, topX + (ex - topX) * 0.4 - nx * w,
                       ey - droop * 0.1 - ny * w + w, topX, topY);
        cairo_close_path(cr);
        shape(cr, i % 2 ? leaves : leaves.lighter(0.12), kOutline * 0.6);
    }
    // Coconuts.
    for (int i = 0; i < 3; ++i) {
        // The nuts have a fixed size and spacing whatever the tree's height, and come last so that
        // they lie over the fronds.
        ellipse(cr, topX - 8 + i * 8, topY + 8 + (i % 2) * 4, 6.5, 6.5);
        shape(cr, Rgb::hex(0x6b4a22), 1.6);
    }
}

// x is the middle of the trunk and width is the spread of the canopy. The seed varies only the
// clumps; the trunk has the same forked outline for each tree.
void roundTree(cairo_t* cr, double x, double groundY, double height, double width,
               const Rgb& leaves, uint32_t seed) {
    // Half the trunk's width at the foot, and at least 10, so a canopy 100 wide gets 10 and not 8.
    double trunkW = std::max(10.0, width * 0.08);
    cairo_move_to(cr, x - trunkW, groundY);
    cairo_line_to(cr, x - trunkW * 0.6, groundY - height * 0.5);
    cairo_line_to(cr, x - trunkW * 1.8, groundY - height * 0.72);
    cairo_line_to(cr, x - trunkW * 0.8, groundY - height * 0.74);
    cairo_line_to(cr, x, groundY - height * 0.6);
    cairo_line_to(cr, x + trunkW * 1.4, groundY - height * 0.75);
    cairo_line_to(cr, x + trunkW * 2.1, groundY - height * 0.72);
    cairo_line_to(cr, x + trunkW * 0.6, groundY - height * 0.48);
    cairo_line_to(cr, x + trunkW, groundY);
    cairo_close_path(cr);
    shape(cr, palette::trunk, kOutline * 0.75);
    // Canopy: overlapping clumps, the back ones darker.
    double cy = groundY - height * 0.68, rx = width / 2, ry = height * 0.34;
    // The first ring is wider and darker; the second sits closer in, is lighter and is painted
    // over it, giving the canopy depth. Both hide the branch ends, which reach about 0.75 of the
    // height.
    for (int layer = 0; layer < 2; ++layer) {
        int clumps = 7;
        for (int i = 0; i < clumps; ++i) {
            uint32_t h = seed * 977 + i * 31 + layer * 7;
            // Seven clumps are about 0.9 radians apart and the random turn is at most 0.5, so they
            // stay in order around the ring while their gaps vary.
            double a = (i + 0.5) / clumps * 2 * M_PI + unit(h) * 0.5;
            double dist = layer ? 0.45 : 0.7;
            double px = x + std::cos(a) * rx * dist, py = cy + std::sin(a) * ry * dist * 0.9;
            // Taking the smaller of the two half-sizes keeps clumps from bulging out of a canopy
            // that is very wide or very tall.
            double r = (layer ? 0.36 : 0.4) * std::min(rx, ry * 1.3) * (0.85 + 0.3 * unit(h + 3));
            cairo_arc(cr, px, py, r, 0, 2 * M_PI);
            shape(cr, layer ? leaves.lighter(0.08) : leaves.darker(0.12), kOutline * 0.75);
        }
    }
    // A last, lightest clump covers the middle, which the two rings leave open.
    cairo_arc(cr, x, cy - ry * 0.1, std::min(rx, ry) * 0.5, 0, 2 * M_PI);
    shape(cr, leaves.lighter(0.15), kOutline * 0.75);
}

// Unlike the trees, x is the left edge here, and the clumps run from it across the width.
void bush(cairo_t* cr, double x, double groundY, double width, double height, const Rgb& leaves) {
    // One clump for each 40 of width, but at least three: a width of 200 gives five, a width of 80
    // gives three.
    int clumps = std::max(3, int(width / 40));
    for (int i = 0; i < clumps; ++i) {
        double t = (i + 0.5) / clumps;
        // The sine makes the middle clumps the largest, so the bush is rounded and low at both
        // ends.
        double r = height * (0.55 + 0.25 * std::sin(t * M_PI));
        double cx = x + t * width;
        cairo_arc(cr, cx, groundY - r * 0.8, r, M_PI * 0.9, M_PI * 2.1);
        cairo_close_path(cr);
        shape(cr, i % 2 ? leaves : leaves.darker(0.1), kOutline * 0.6);
    }
}

// Splits the area into equal cells with a window centred in each, taking 62% of the cell both
// ways. Columns and rows must be above zero because both are divided by.
void windowGrid(cairo_t* cr, double x, double y, double width, double height, int columns, int rows,
                const Rgb& frame, const Rgb& pane, double lit, uint32_t seed) {
    double cellW = width / columns, cellH = height / rows;
    double w = cellW * 0.62, h = cellH * 0.62;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            double wx = x + c * cellW + (cellW - w) / 2, wy = y + r * cellH + (cellH - h) / 2;
            // lit is the share of windows to light: 0 lights none, 0.3 lights about three in ten.
            // The choice depends on the seed, row and column alone, so buildings with the same
            // grid need different seeds to show different windows.
            bool on = unit(seed * 131 + r * 17 + c * 5) < lit;
            Rgb colour = on ? Rgb::hex(0xffd36b) : pane;
            // Painted before the pane so that the pane covers the bright centre and only the spill
            // around the window shows.
            if (on)
                glow(cr, wx + w / 2, wy + h / 2, std::max(w, h) * 1.1, Rgb::hex(0xffc24a, 0.35));
            cairo_rectangle(cr, wx, wy, w, h);
            fillShaded(cr, colour, 0.25, 0.15);
            strokeOutline(cr, 2.2, frame);
            cairo_new_path(cr);
            // Sill and a mullion.
            cairo_set_line_width(cr, 1.6);
            setColour(cr, frame);
            cairo_move_to(cr, wx + w / 2, wy);
            cairo_line_to(cr, wx + w / 2, wy + h);
            cairo_stroke(cr);
        }
}

// The eaves reach 12 beyond the given width on each side, while the top edge is 10 shorter at each
// end. Allow for the overhang when placing roofs side by side.
void corrugatedRoof(cairo_t* cr, double x, double y, double width, double height,
                    const Rgb& colour) {
    cairo_move_to(cr, x - 12, y + height);
    cairo_line_to(cr, x + 10, y);
    cairo_line_to(cr, x + width - 10, y);
    cairo_line_to(cr, x + width + 12, y + height);
    cairo_close_path(cr);
    fillShaded(cr, colour, 0.2, 0.2);
    cairo_save(cr);
    // cairo_clip uses up the path, so a copy is kept for the final outline.
    cairo_path_t* outline = cairo_copy_path(cr);
    cairo_clip(cr);
    cairo_set_line_width(cr, 2);
    for (double rx = x - 10; rx < x + width + 12; rx += 14) {
        setColour(cr, colour.darker(0.3).withAlpha(0.6));
        cairo_move_to(cr, rx, y);
        // The grooves spread towards the eaves by 4% of their distance from the middle. On a roof
        // 400 wide, the groove at the left end moves 8 further left by the bottom, and the middle
        // one stays upright.
        cairo_line_to(cr, rx + (rx - x - width / 2) * 0.04, y + height);
        cairo_stroke(cr);
    }
    // Rust streaks.
    for (int i = 0; i < int(width / 60); ++i) {
        // The streaks depend on the index and the width only, so two roofs of equal width are
        // streaked alike. Roofs narrower than 60 get none.
        double sx = x + unit(uint32_t(i * 13 + int(width))) * width;
        setColour(cr, Rgb::hex(0x7a2e18, 0.35));
        cairo_rectangle(cr, sx, y + height * 0.3, 8, height * 0.7);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // The outline goes on after the clip is lifted; under the clip, the outer half of its line
    // would be cut away.
    cairo_append_path(cr, outline);
    cairo_path_destroy(outline);
    strokeOutline(cr);
    cairo_new_path(cr);
}

// Stripes must be above zero. The scallops are half circles as wide as a stripe, so the true depth
// is 0.78 of the height plus half a stripe: a width of 240 with 6 stripes and a height of 60 hangs
// 46.8 + 20 = 66.8.
void awning(cairo_t* cr, double x, double y, double width, double height, const Rgb& first,
            const Rgb& second, int stripes) {
    double stripe = width / stripes;
    for (int i = 0; i < stripes; ++i) {
        double sx = x + i * stripe;
        cairo_move_to(cr, sx, y);
        cairo_line_to(cr, sx + stripe, y);
        cairo_line_to(cr, sx + stripe, y + height * 0.78);
        cairo_arc(cr, sx + stripe / 2, y + height * 0.78, stripe / 2, 0, M_PI);
        cairo_close_path(cr);
        fillShaded(cr, i % 2 ? second : first, 0.15, 0.2);
        cairo_new_path(cr);
    }
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + width, y);
    cairo_line_to(cr, x + width, y + height * 0.78);
    // Each half circle runs from its right end to its left, so the scallops are walked from the
    // right too. In the other order cairo would join them with lines across the awning.
    for (int i = stripes - 1; i >= 0; --i)
        cairo_arc(cr, x + i * stripe + stripe / 2, y + height * 0.78, stripe / 2, 0, M_PI);
    cairo_close_path(cr);
    strokeOutline(cr);
    cairo_new_path(cr);
}

// The height is that of the pole. The dome's summit stands about 0.27 of the radius above it, and
// the rim hangs 0.28 of the radius below it.
void umbrella(cairo_t* cr, double x, double groundY, double height, double radius, const Rgb& first,
              const Rgb& second) {
    double top = groundY - height;
    // The pole is one path stroked twice: first a wide dark line, then a narrower coloured one
    // that leaves the dark showing as an outline.
    cairo_move_to(cr, x, groundY);
    cairo_line_to(cr, x, top);
    strokeOutline(cr, 7);
    setColour(cr, Rgb::hex(0xe8e0d0));
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    int panels = 6;
    for (int i = 0; i < panels; ++i) {
        double a0 = M_PI + i * M_PI / panels, a1 = a0 + M_PI / panels;
        cairo_move_to(cr, x, top - radius * 0.05);
        cairo_line_to(cr, x + std::cos(a0) * radius, top + radius * 0.28);
        cairo_curve_to(cr, x + std::cos(a0) * radius * 0.9, top + radius * 0.18,
                       x + std::cos(a1) * radius * 0.9, top + radius * 0.18,
                       x + std::cos(a1) * radius, top + radius * 0.28);
        cairo_close_path(cr);
        (void)a1;
        fillShaded(cr, i % 2 ? second : first, 0.2, 0.15);
        cairo_new_path(cr);
    }
    // Dome over the panels, outlined.
    cairo_move_to(cr, x - radius, top + radius * 0.28);
    cairo_curve_to(cr, x - radius * 0.9, top - radius * 0.45, x + radius * 0.9, top - radius * 0.45,
                   x + radius, top + radius * 0.28);
    cairo_close_path(cr);
    cairo_save(cr);
    cairo_path_t* outline = cairo_copy_path(cr);
    cairo_clip(cr);
    for (int i = 0; i < panels; ++i) {
        double sx = x - radius + i * 2 * radius / panels;
        // The strips reach from one radius above the pole's top to 0.4 below it, more than the
        // dome needs; the clip trims them to its curve.
        cairo_rectangle(cr, sx, top - radius, 2 * radius / panels, radius * 1.4);
        fillShaded(cr, i % 2 ? second : first, 0.25, 0.15);
        cairo_new_path(cr);
    }
    cairo_restore(cr);
    cairo_append_path(cr, outline);
    cairo_path_destroy(outline);
    strokeOutline(cr, kOutline * 0.8);
    cairo_new_path(cr);
    cairo_arc(cr, x, top - radius * 0.25, 4, 0, 2 * M_PI);
    shape(cr, palette::white, 1.5);
}

void signBoard(cairo_t* cr, double x, double y, double width, double height, const Rgb& colour,
               const std::string& words, const Rgb& ink, double outline) {
    roundedRect(cr, x, y, width, height, std::min(10.0, height * 0.2));
    shape(cr, colour, outline);
    roundedRect(cr, x + 6, y + 6, width - 12, height - 12, std::min(6.0, height * 0.15));
    strokeOutline(cr, 1.5, ink.withAlpha(0.5));
    cairo_new_path(cr);
    // Starts at 62% of the board's height and shrinks in steps of 1 until the words leave 12 free
    // at each side. It stops once the size is 8 or less, so very long words can still run over.
    double size = height * 0.62;
    while (size > 8 && textWidth(cr, Face::Black, size, words) > width - 24)
        size -= 1;
    drawText(cr, Face::Black, size, words, x + width / 2, y + height / 2 + size * 0.36,
             Align::Center, ink);
}

// The arm and head reach to the right of x, ending 62 away from it whatever the height.
void streetLamp(cairo_t* cr, double x, double groundY, double height, bool lit) {
    double top = groundY - height;
    cairo_move_to(cr, x, groundY);
    cairo_line_to(cr, x, top + 20);
    cairo_curve_to(cr, x, top, x + 10, top, x + 40, top);
    strokeOutline(cr, 9);
    setColour(cr, Rgb::hex(0x5e6a72));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    if (lit)
        glow(cr, x + 44, top + 10, 70, Rgb::hex(0xffe6a0, 0.75));
    cairo_move_to(cr, x + 28, top - 4);
    cairo_line_to(cr, x + 62, top - 4);
    cairo_line_to(cr, x + 56, top + 8);
    cairo_line_to(cr, x + 34, top + 8);
    cairo_close_path(cr);
    shape(cr, lit ? Rgb::hex(0xfff1b8) : Rgb::hex(0xcfd6da), 2.5);
}

void cloud(cairo_t* cr, double cx, double baseY, double width, double height, uint32_t seed,
           const Rgb& top, const Rgb& bottom, const Rgb& outline, double alpha) {
    int puffs = 4 + int(hash(seed) % 3);
    double left = cx - width / 2;
    auto path = [&] {
        cairo_new_path(cr);
        for (int i = 0; i < puffs; ++i) {
            double t = (i + 0.5) / puffs;
            double rise = std::sin(t * M_PI) * (0.7 + 0.3 * unit(seed + i));
            double r = height * (0.3 + 0.32 * rise);
            double px = left + r * 0.6 + (width - r * 1.2) * t;
            // Without a new sub-path, cairo would draw a line from the end of one circle to the
            // start of the next.
            cairo_new_sub_path(cr);
            cairo_arc(cr, px, baseY - r * 0.9, r, 0, 2 * M_PI);
        }
        roundedRect(cr, left, baseY - height * 0.36, width, height * 0.36, height * 0.18);
    };
    // Drawn whole, then laid down at its opacity, so the outline under the fill never shows.
    cairo_push_group(cr);
    // One path serves both steps. The outline is stroked first, and the fill then hides its inner
    // half and the lines where puffs overlap, leaving a rim around the whole cloud.
    path();
    strokeOutline(cr, 6, outline);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, baseY - height, 0, baseY);
    cairo_pattern_add_color_stop_rgb(fill, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(fill, 0.55, top.mix(bottom, 0.3).r, top.mix(bottom, 0.3).g,
                                     top.mix(bottom, 0.3).b);
    cairo_pattern_add_color_stop_rgb(fill, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

// Proportions follow the length, measured from x at the nose. At a length of 300 the body is 126
// high by its own measure, the roof is 144 above the ground and the wheels have a radius of 25.5.
// The rack adds a fixed 10 on top.
void danfo(cairo_t* cr, double x, double groundY, double length) {
    double h = length * 0.42, top = groundY - h - length * 0.06;
    double wheelR = length * 0.085;
    // Body: a boxy van with a rounded nose on the left.
    cairo_move_to(cr, x + length * 0.02, groundY - wheelR * 0.6);
    cairo_line_to(cr, x, top + h * 0.45);
    cairo_curve_to(cr, x + length * 0.02, top + h * 0.1, x + length * 0.1, top, x + length * 0.2,
                   top);
    cairo_line_to(cr, x + length * 0.97, top);
    cairo_line_to(cr, x + length, top + h * 0.15);
    cairo_line_to(cr, x + length, groundY - wheelR * 0.6);
    cairo_close_path(cr);
    shape(cr, palette::danfoYellow);
    // Black stripes.
    for (double sy : {0.58, 0.72}) {
        cairo_rectangle(cr, x + length * 0.01, top + h * sy, length * 0.985, h * 0.07);
        fillFlat(cr, Rgb::hex(0x1e1b18));
        cairo_new_path(cr);
    }
    // Windows.
    cairo_move_to(cr, x + length * 0.03, top + h * 0.42);
    cairo_curve_to(cr, x + length * 0.05, top + h * 0.15, x + length * 0.1, top + h * 0.08,
                   x + length * 0.18, top + h * 0.08);
    cairo_line_to(cr, x + length * 0.2, top + h * 0.42);
    cairo_close_path(cr);
    shape(cr, palette::glass, 2.5);
    for (int i = 0; i < 4; ++i) {
        // The windows start at 0.24, 0.42, 0.60 and 0.78 of the length and are 0.15 wide, so the
        // last ends at 0.93, inside the body's rear edge.
        roundedRect(cr, x + length * (0.24 + i * 0.18), top + h * 0.1, length * 0.15, h * 0.3, 5);
        shape(cr, palette::glass, 2.5);
    }
    // Wheels.
    for (double wx : {0.2, 0.8}) {
        // The centre is one radius above the ground, so the tyre just touches it. Wheels come
        // after the body to cover its lower edge.
        cairo_arc(cr, x + length * wx, groundY - wheelR, wheelR, 0, 2 * M_PI);
        shape(cr, Rgb::hex(0x2a2a2e));
        cairo_arc(cr, x + length * wx, groundY - wheelR, wheelR * 0.45, 0, 2 * M_PI);
        shape(cr, Rgb::hex(0xbfc4c8), 2);
    }
    // Head lamp and roof rack.
    ellipse(cr, x + length * 0.015, top + h * 0.5, 5, 7);
    shape(cr, Rgb::hex(0xfff6c8), 2);
    cairo_rectangle(cr, x + length * 0.3, top - 10, length * 0.55, 8);
    shape(cr, Rgb::hex(0x5b5b60), 2.5);
}

// Works from the ground up, with later parts covering the joins of earlier ones. The bare head
// reaches exactly the given height; a head tie rises to 112 units, so leave 12% more room above
// such a figure.
void person(cairo_t* cr, double x, double groundY, double height, const Rgb& cloth, bool headTie) {
    double u = height / 100; // the figure is drawn on a 100-unit-tall plan
    auto px = [&](double v) { return x + v * u; };
    auto py = [&](double v) { return groundY - v * u; };
    // Lines thin out with figures under 100 high so that small ones do not clog, but never go
    // below 1.5; taller figures keep the full line.
    double line = std::max(1.5, kOutline * 0.55 * std::min(1.0, u));
    const Rgb trousers = Rgb::hex(0x3b4a6b);
    if (headTie) {
        // A long wrapper to the ground, a patterned band on it.
        cairo_move_to(cr, px(-13), py(52));
        cairo_line_to(cr, px(13), py(52));
        cairo_line_to(cr, px(16), py(0));
        cairo_line_to(cr, px(-16), py(0));
        cairo_close_path(cr);
        shape(cr, cloth.lighter(0.25), line);
        cairo_rectangle(cr, px(-14.5), py(22), 29 * u, 6 * u);
        fillFlat(cr, cloth.darker(0.25));
        cairo_new_path(cr);
    } else {
        for (double side : {-1.0, 1.0}) {
            roundedRect(cr, px(side > 0 ? 1 : -10), py(48), 9 * u, 48 * u, 3 * u);
            shape(cr, trousers, line);
        }
        for (double side : {-1.0, 1.0}) {
            ellipse(cr, px(side * 6), py(1.5), 7 * u, 3 * u);
            shape(cr, Rgb::hex(0x2a2a2e), line);
        }
    }
    // Arms hang at the sides; the torso goes over them.
    for (double side : {-1.0, 1.0}) {
        // Each arm is an open curve stroked twice, the dark pass wider by one line width on each
        // side.
        cairo_move_to(cr, px(side * 11), py(76));
        cairo_curve_to(cr, px(side * 17), py(64), px(side * 17), py(54), px(side * 15), py(46));
        strokeOutline(cr, 8 * u + line * 2);
        setColour(cr, palette::skin);
        cairo_set_line_width(cr, 8 * u);
        cairo_stroke(cr);
    }
    // The torso's lower edge at 48 meets the top of the trousers and overlaps the wrapper, which
    // starts at 52, so no gap shows at the waist.
    cairo_move_to(cr, px(-12), py(48));
    cairo_curve_to(cr, px(-14), py(66), px(-15), py(76), px(-9), py(80));
    cairo_line_to(cr, px(9), py(80));
    cairo_curve_to(cr, px(15), py(76), px(14), py(66), px(12), py(48));
    cairo_close_path(cr);
    shape(cr, cloth, line);
    // Neck and head.
    roundedRect(cr, px(-3.5), py(84), 7 * u, 6 * u, 2 * u);
    shape(cr, palette::skinShade, 0);
    ellipse(cr, px(0), py(90), 9 * u, 10 * u);
    shape(cr, palette::skin, line);
    if (headTie) {
        // A gele: a wide folded head tie with a fan at the back.
        cairo_move_to(cr, px(-11), py(92));
        cairo_curve_to(cr, px(-14), py(104), px(-4), py(108), px(4), py(106));
        cairo_curve_to(cr, px(14), py(108), px(16), py(100), px(11), py(92));
        cairo_curve_to(cr, px(4), py(96), px(-4), py(96), px(-11), py(92));
        cairo_close_path(cr);
        shape(cr, cloth.lighter(0.1), line);
        cairo_move_to(cr, px(6), py(104));
        cairo_line_to(cr, px(16), py(112));
        cairo_line_to(cr, px(14), py(100));
        cairo_close_path(cr);
        shape(cr, cloth.darker(0.1), line);
    } else {
        // Short hair.
        cairo_arc(cr, px(0), py(91), 9 * u, M_PI * 1.05, M_PI * 1.95);
        cairo_close_path(cr);
        shape(cr, Rgb::hex(0x1e1612), line);
    }
}

// Multiplies the colour channels in place and keeps the alpha, so the outline of the picture does
// not change. The pixels are 32-bit with alpha on top and colours already scaled by it; a plain
// multiplication holds for those. Only the r, g and b of the argument count.
void tint(Picture& picture, const Rgb& multiply) {
    unsigned char* data = picture.mutableData();
    int stride = picture.stride();
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < picture.width(); ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            if (!a)
                continue;
            uint32_t r = uint32_t(((p >> 16) & 0xff) * multiply.r + 0.5);
            uint32_t g = uint32_t(((p >> 8) & 0xff) * multiply.g + 0.5);
            uint32_t b = uint32_t((p & 0xff) * multiply.b + 0.5);
            // No colour may exceed its alpha in this format. The limit also stops a factor above 1
            // from spilling into the neighbouring channel.
            row[x] = (a << 24) | (std::min(r, a) << 16) | (std::min(g, a) << 8) | std::min(b, a);
        }
    }
    // cairo must be told that the pixels were changed behind its back before it uses the surface
    // again.
    cairo_surface_mark_dirty(picture.surface());
}

// Each call multiplies again, so apply a mood once to a picture. Night turns opaque white into
// (92, 107, 168), dark and bluish; Day leaves the pixels as they are.
void applyMood(Picture& picture, Mood mood) {
    switch (mood) {
    case Mood::Day:
        break;
    case Mood::Hot:
        tint(picture, {1.0, 0.95, 0.86});
        break;
    case Mood::Night:
        tint(picture, {0.36, 0.42, 0.66});
        break;
    case Mood::Sunset:
        tint(picture, {1.0, 0.8, 0.74});
        break;
    }
}

// Moves each pixel towards the colour by amount, from 0 for no change to 1 for the plain colour.
// Transparent areas stay clear, so only what is drawn fades, not the sky behind it.
void haze(Picture& picture, const Rgb& colour, double amount) {
    unsigned char* data = picture.mutableData();
    int stride = picture.stride();
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < picture.width(); ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            if (!a)
                continue;
            // Premultiplied: the haze colour is scaled by the pixel's alpha too.
            auto mixChannel = [&](int shift, double target) {
                double c = (p >> shift) & 0xff;
                // With amount 0.5 and a target of 246/255, a black opaque pixel goes to 123; at
                // alpha 128 it goes to 62, the same shade at half strength. The 0.5 rounds, and
                // the limit keeps the channel within its alpha.
                return uint32_t(std::min<double>(a, c + (target * a - c) * amount + 0.5));
            };
            row[x] = (a << 24) | (mixChannel(16, colour.r) << 16) | (mixChannel(8, colour.g) << 8) |
                     mixChannel(0, colour.b);
        }
    }
    cairo_surface_mark_dirty(picture.surface());
}

} // namespace art::scenery
