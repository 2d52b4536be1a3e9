/*
 * Paints the pieces of a 1920 x 1080 city map onto the caller's cairo context; later calls cover
 * earlier ones, so a beach has to go down before its water. smoothPath turns point lists into
 * curves for painting, for keep-out tests and for flatten, so a shape is tested along the curve it
 * is drawn with. drawBlocks asks KeepOut::contains about sample points before it draws a lot, and
 * drawRoute walks flatten's points to space the bridge piers. The caller's random generator is
 * shared by water, parks and blocks, so one more draw in one changes what follows.
 */
#include "roads/MapKit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace art::roads {

namespace {

// The range is half-open, so int(uniform(rng, 0, 3)) gives 0, 1 or 2. Each call advances rng, so
// adding or reordering calls changes the map drawn from a given seed.
double uniform(std::mt19937& rng, double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
}

// Gathers the bodies into one path, so that a single fill or clip covers them together.
void addBodies(cairo_t* cr, const std::vector<Points>& bodies) {
    cairo_new_path(cr);
    for (const Points& body : bodies)
        smoothPath(cr, body, true);
}

} // namespace

void smoothPath(cairo_t* cr, const Points& p, bool closed) {
    // The path is added to what is there, so several shapes can make one path.
    const int n = int(p.size());
    // One point has no direction to curve in, so the path is left as it was.
    if (n < 2)
        return;
    auto at = [&](int i) {
        // Wraps in both directions: with n = 5, i = -1 gives (-1 + 5) % 5 = 4, the last point. The
        // added n is needed because % keeps the minus sign.
        if (closed)
            return p[size_t((i % n + n) % n)];
        // An open curve repeats its end points as the missing neighbours, so it starts and stops
        // exactly on them.
        return p[size_t(std::clamp(i, 0, n - 1))];
    };
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0].x, p[0].y);
    // Five points make five segments when closed, the last one returning to p[0], and four when
    // open.
    int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        Point p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        // The tangent at a point is half the step between its neighbours and a Bezier handle is a
        // third of the tangent, hence the 6. For x = 0, 10, 20, 30 the handles between 10 and 20
        // lie at 13.3 and 16.7.
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6,
                       p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
    if (closed)
        cairo_close_path(cr);
}

// Strokes are centred on the shore, so their width is doubled: with width 30 the sand is 60 wide
// and reaches 30 out. The darker stroke of 65 leaves a 2.5 rim beyond it. The inner half is left
// for the water to cover.
void drawBeach(cairo_t* cr, const std::vector<Points>& bodies, double width) {
    for (const Points& body : bodies) {
        cairo_new_path(cr);
        smoothPath(cr, body, true);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColour(cr, palette::sand.darker(0.18));
        cairo_set_line_width(cr, 2 * width + 5);
        cairo_stroke_preserve(cr);
        setColour(cr, palette::sand);
        cairo_set_line_width(cr, 2 * width);
        cairo_stroke(cr);
    }
}

void drawWater(cairo_t* cr, const std::vector<Points>& bodies, const Rgb& deep, std::mt19937& rng) {
    addBodies(cr, bodies);
    // cairo_clip uses up the path, so a copy is kept for the shallows and the final outline.
    cairo_path_t* water = cairo_copy_path(cr);
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    fillShaded(cr, deep, 0.12, 0.12);
    cairo_save(cr);
    cairo_clip(cr);
    // Shallows: lighter bands just inside the shore.
    cairo_append_path(cr, water);
    // Only the half of a stroke inside the clip shows: 70 gives a band 35 deep, and the paler 26
    // gives 13 right at the shore.
    setColour(cr, deep.lighter(0.25).withAlpha(0.55));
    cairo_set_line_width(cr, 70);
    cairo_stroke_preserve(cr);
    setColour(cr, deep.lighter(0.45).withAlpha(0.6));
    cairo_set_line_width(cr, 26);
    cairo_stroke(cr);
    // Ripples: short light arcs scattered over the open water.
    int ripples = int((x1 - x0) * (y1 - y0) / 9000);
    for (int i = 0; i < ripples; ++i) {
        double x = uniform(rng, x0, x1), y = uniform(rng, y0, y1), w = uniform(rng, 10, 22);
        cairo_new_path(cr);
        cairo_move_to(cr, x - w, y);
        cairo_curve_to(cr, x - w / 2, y - 6, x, y - 6, x, y);
        cairo_curve_to(cr, x, y - 6, x + w / 2, y - 6, x + w, y);
        setColour(cr, palette::white.withAlpha(0.4));
        cairo_set_line_width(cr, 2.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    // The clip has to go before the outline is drawn, or the outer half of the line would be cut
    // away.
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, water);
    strokeOutline(cr, 3, palette::outline.withAlpha(0.75));
    cairo_new_path(cr);
    cairo_path_destroy(water);
}

// The shadow is a flattened ellipse shifted right and down, painted first so that the crown covers
// part of it.
void drawTree(cairo_t* cr, double x, double y, double r, const Rgb& colour) {
    ellipse(cr, x + r * 0.25, y + r * 0.35, r, r * 0.8);
    setColour(cr, palette::outline.withAlpha(0.18));
    cairo_fill(cr);
    ellipse(cr, x, y, r, r);
    fillShaded(cr, colour, 0.25, 0.25);
    strokeOutline(cr, 1.8);
    cairo_new_path(cr);
}

void drawPalm(cairo_t* cr, double x, double y, double size) {
    ellipse(cr, x + size * 0.3, y + size * 0.4, size * 0.8, size * 0.5);
    setColour(cr, palette::outline.withAlpha(0.18));
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i) {
        // Six fronds 60 degrees apart, turned by 0.3 radians so that none lies level. Each is
        // centred 0.45 of size out and is 0.55 long to either side, so it reaches from just past
        // the trunk to the full size.
        double a = i * M_PI / 3 + 0.3;
        cairo_save(cr);
        cairo_translate(cr, x + std::cos(a) * size * 0.45, y + std::sin(a) * size * 0.45);
        cairo_rotate(cr, a);
        ellipse(cr, 0, 0, size * 0.55, size * 0.18);
        // cairo stores path points already transformed, so the frond stays rotated after the
        // restore, while the fill and outline run in the picture's own frame.
        cairo_restore(cr);
        fillShaded(cr, i % 2 ? palette::palm : palette::leaf, 0.1, 0.2);
        strokeOutline(cr, 1.5);
        cairo_new_path(cr);
    }
    ellipse(cr, x, y, size * 0.14, size * 0.14);
    shape(cr, palette::trunk, 1.5);
}

void drawParks(cairo_t* cr, const std::vector<Points>& parks, std::mt19937& rng) {
    for (const Points& park : parks) {
        cairo_new_path(cr);
        smoothPath(cr, park, true);
        double x0, y0, x1, y1;
        cairo_path_extents(cr, &x0, &y0, &x1, &y1);
        fillShaded(cr, palette::leaf.lighter(0.35), 0.1, 0.1);
        strokeOutline(cr, 2.5, palette::greenDark);
        // Kept for the inside tests below, because the clip empties the current path and so does
        // each tree.
        cairo_path_t* path = cairo_copy_path(cr);
        cairo_save(cr);
        cairo_clip(cr);
        // This is the number of tries, not of trees: a box of 260 x 200 gives 20 tries, and about
        // 55% of those that land inside the park grow a tree.
        int trees = int((x1 - x0) * (y1 - y0) / 2600);
        for (int i = 0; i < trees; ++i) {
            double x = uniform(rng, x0, x1), y = uniform(rng, y0, y1);
            // The park's outline is loaded again for each test and cleared afterwards, so it does
            // not become part of the tree's own path.
            cairo_new_path(cr);
            cairo_append_path(cr, path);
            bool inside = cairo_in_fill(cr, x, y);
            cairo_new_path(cr);
            if (inside && uniform(rng, 0, 1) < 0.55)
                drawTree(cr, x, y, uniform(rng, 9, 15),
                         uniform(rng, 0, 1) < 0.5 ? palette::palm : palette::green);
        }
        cairo_restore(cr);
        cairo_path_destroy(path);
    }
}

// Runs the cheap distance test first and stops at the first hit. It overwrites the path and line
// width of scratch, which is why callers pass a spare context and not the one they paint on.
// Nothing is painted: cairo's hit tests ignore the surface size and the clip, so a tiny surface
// will do.
bool KeepOut::contains(cairo_t* scratch, double x, double y) const {
    for (const Point& d : discs)
        if (std::hypot(x - d.x, y - d.y) < discRadius)
            return true;
    for (const Points& area : areas) {
        cairo_new_path(scratch);
        smoothPath(scratch, area, true);
        if (cairo_in_fill(scratch, x, y))
            return true;
    }
    // A stroke reaches half its width to each side, so doubling the half width makes the hit test
    // true up to lineHalfWidth from the curve.
    cairo_set_line_width(scratch, 2 * lineHalfWidth);
    for (const Points& line : lines) {
        cairo_new_path(scratch);
        smoothPath(scratch, line, false);
        if (cairo_in_stroke(scratch, x, y))
            return true;
    }
    // Tests a band on both sides of the edge. The interior of a shore shape is not blocked here;
    // that takes an entry in areas.
    cairo_set_line_width(scratch, 2 * shoreHalfWidth);
    for (const Points& area : shores) {
        cairo_new_path(scratch);
        smoothPath(scratch, area, true);
        if (cairo_in_stroke(scratch, x, y))
            return true;
    }
    cairo_new_path(scratch);
    return false;
}

namespace {

// drawLot picks from these with uniform(rng, 0, 7), so the 7 there has to change with the number
// of colours.
const Rgb kRoofs[] = {palette::wallCream,
                      palette::wallPink,
                      palette::wallTeal.lighter(0.3),
                      palette::sand,
                      palette::roofRust.lighter(0.35),
                      palette::glass,
                      palette::wallCream.darker(0.08)};

// A building seen from above and a little south: shadow, front wall, then roof.
void drawBuilding(cairo_t* cr, double x, double y, double w, double h, const Rgb& roof) {
    // The wall is 7 deep but at most a quarter of the height, so small buildings keep a roof: h =
    // 40 gives 7, h = 20 gives 5.
    double face = std::min(7.0, h * 0.25);
    roundedRect(cr, x + 3, y + 4, w, h, 3);
    setColour(cr, palette::outline.withAlpha(0.15));
    cairo_fill(cr);
    // The whole footprint is painted in the wall colour; the roof then covers all but a strip
    // along the south side.
    roundedRect(cr, x, y, w, h, 3);
    fillFlat(cr, roof.darker(0.3));
    strokeOutline(cr, 1.8);
    cairo_new_path(cr);
    roundedRect(cr, x + 1, y + 1, w - 2, h - face, 2.5);
    fillShaded(cr, roof, 0.15, 0.05);
    cairo_new_path(cr);
}

// A lot with its buildings: two to four on a whole lot, one on a quarter; now and then a yard
// with a tree instead.
void drawLot(cairo_t* cr, double lx, double ly, double size, bool whole, std::mt19937& rng) {
    roundedRect(cr, lx, ly, size, size, whole ? 6 : 4);
    fillFlat(cr, Rgb::hex(0xe6d5b0));
    strokeOutline(cr, 1.5, Rgb::hex(0xc9b38a));
    cairo_new_path(cr);
    // Each part is x, y, width and height, in the lot's own grid coordinates.
    std::vector<std::array<double, 4>> parts;
    const double in = whole ? 6 : 4, gap = 5;
    double inner = size - 2 * in;
    // A whole lot draws a layout from 0 to 2; a quarter always takes 3, without using up a random
    // number.
    int split = whole ? int(uniform(rng, 0, 3)) : 3;
    if (split == 0) {
        // One wide building above two smaller ones. For size 100, inner is 88: the top is 39.6
        // high, and the lower two are 48.4 and 34.6 wide, which with the gap of 5 fill 88 again.
        parts.push_back({lx + in, ly + in, inner, inner * 0.45});
        parts.push_back({lx + in, ly + in + inner * 0.45 + gap, inner * 0.55, inner * 0.55 - gap});
        parts.push_back({lx + in + inner * 0.55 + gap, ly + in + inner * 0.45 + gap,
                         inner * 0.45 - gap, inner * 0.55 - gap});
    } else if (split == 1) {
        double h = (inner - gap) / 2, w = (inner - gap) / 2;
        for (int k = 0; k < 2; ++k) {
            parts.push_back({lx + in, ly + in + k * (h + gap), w, h});
            parts.push_back({lx + in + w + gap, ly + in + k * (h + gap), w, h});
        }
    } else if (split == 2) {
        // A full-height building beside a half-height one; the ground below the shorter one stays
        // open.
        double w = inner * uniform(rng, 0.5, 0.65);
        parts.push_back({lx + in, ly + in, w, inner});
        parts.push_back({lx + in + w + gap, ly + in, inner - w - gap, inner * 0.5});
    } else {
        parts.push_back({lx + in, ly + in, inner, inner});
    }
    for (const auto& b : parts) {
        if (uniform(rng, 0, 1) < 0.12) {
            drawTree(cr, b[0] + b[2] / 2, b[1] + b[3] / 2, std::min(b[2], b[3]) * 0.4,
                     palette::palm);
            continue;
        }
        drawBuilding(cr, b[0], b[1], b[2], b[3], kRoofs[size_t(uniform(rng, 0, 7))]);
    }
}

} // namespace

void drawBlocks(cairo_t* cr, const KeepOut& keepOut, double cell, double angle, std::mt19937& rng) {
    // contains needs a context for its geometry only, so one pixel is enough and the map's own
    // path stays untouched.
    cairo_surface_t* scratchSurface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* scratch = cairo_create(scratchSurface);
    const double a = angle * M_PI / 180, c = std::cos(a), s = std::sin(a);
    // Has to match the translate and rotate set on cr below, because lots are tested in picture
    // coordinates but drawn in grid coordinates. At 90 degrees, grid (100, 0) becomes (960, 640).
    auto toPicture = [&](double gx, double gy) {
        return Point{960 + gx * c - gy * s, 540 + gx * s + gy * c};
    };
    struct Lot {
        bool seen = false, clear = true;
    };
    // A lot is drawn when some of it is on the picture and none of it is kept out.
    auto check = [&](double lx, double ly, double size) {
        Lot lot;
        // Samples a 4 x 4 grid of points that includes the lot's corners and edges.
        for (double fx : {0.0, 0.33, 0.67, 1.0})
            for (double fy : {0.0, 0.33, 0.67, 1.0}) {
                Point p = toPicture(lx + fx * size, ly + fy * size);
                // The margin of 20 keeps lots that only just touch the picture's border.
                if (p.x > -20 && p.x < 1940 && p.y > -20 && p.y < 1100)
                    lot.seen = true;
                // Once one point is blocked the costly test is skipped, but the loop goes on
                // because a later point may still set seen.
                if (lot.clear && keepOut.contains(scratch, p.x, p.y))
                    lot.clear = false;
            }
        return lot;
    };
    const double street = cell * 0.17;
    // From the centre to a corner of the picture is about 1102, so 1200 covers it at any angle. A
    // cell of 120 gives 11, so i and j run from -11 to 11.
    const int reach = int(1200 / cell) + 1;
    cairo_save(cr);
    cairo_translate(cr, 960, 540);
    cairo_rotate(cr, a);
    for (int j = -reach; j <= reach; ++j)
        for (int i = -reach; i <= reach; ++i) {
            // Half a street is left on each side of the lot, so streets are centred on the grid
            // lines: a cell of 120 has a street of 20.4 and a lot of 99.6.
            double lx = i * cell + street / 2, ly = j * cell + street / 2, size = cell - street;
            Lot whole = check(lx, ly, size);
            if (!whole.seen)
                continue;
            if (whole.clear) {
                drawLot(cr, lx, ly, size, true, rng);
                continue;
            }
            // Something runs through the lot: keep the quarters that stay clear, so the
            // blocks follow the shore and the roads closely.
            double quarter = (size - street * 0.5) / 2;
            // q % 2 is the column and q / 2 the row. A lot of 99.6 with a 10.2 alley gives
            // quarters of 44.7, the second starting at 54.9 and ending on the lot's edge.
            for (int q = 0; q < 4; ++q) {
                double qx = lx + (q % 2) * (quarter + street * 0.5);
                double qy = ly + (q / 2) * (quarter + street * 0.5);
                Lot part = check(qx, qy, quarter);
                if (part.seen && part.clear)
                    drawLot(cr, qx, qy, quarter, false, rng);
            }
        }
    cairo_restore(cr);
    cairo_destroy(scratch);
    cairo_surface_destroy(scratchSurface);
}

void drawAvenue(cairo_t* cr, const Points& points, double width) {
    cairo_new_path(cr);
    smoothPath(cr, points, false);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, Rgb::hex(0xbfa983));
    // The wider stroke underneath leaves a 2.5 edge on each side of the pale band.
    cairo_set_line_width(cr, width + 5);
    cairo_stroke_preserve(cr);
    setColour(cr, Rgb::hex(0xfbf6ea));
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

namespace {

// The path is appended afresh because cairo_stroke clears it. Caps and joins come from the
// caller's state.
void strokeRoad(cairo_t* cr, cairo_path_t* path, double width, const Rgb& colour) {
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    setColour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void centreLine(cairo_t* cr, cairo_path_t* path) {
    const double dashes[] = {22, 16};
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_set_dash(cr, dashes, 2, 0);
    setColour(cr, palette::danfoYellow);
    cairo_set_line_width(cr, 4.5);
    cairo_stroke(cr);
    // The dash pattern stays on the context, so it is switched off here to keep later strokes
    // solid.
    cairo_set_dash(cr, nullptr, 0, 0);
}

} // namespace

void drawRoute(cairo_t* cr, const Points& route, const std::vector<Points>& water) {
    cairo_new_path(cr);
    smoothPath(cr, route, false);
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_save(cr);
    // The copied path holds plain coordinates, so appending it under a shifted transform moves the
    // shadow by (3, 6).
    cairo_translate(cr, 3, 6);
    strokeRoad(cr, path, 48, palette::outline.withAlpha(0.2));
    cairo_restore(cr);
    strokeRoad(cr, path, 44, palette::outline);
    strokeRoad(cr, path, 35, Rgb::hex(0x6e6661));
    centreLine(cr, path);

    if (!water.empty()) {
        // The bridge: over the water the road gets a concrete deck on piers, with a shadow
        // below it.
        cairo_save(cr);
        // The whole route is drawn again as a bridge, but the clip lets it show only over water.
        addBodies(cr, water);
        cairo_clip(cr);
        const Points deck = flatten(route);
        double run = 0;
        for (size_t i = 1; i < deck.size(); ++i) {
            // Distance is counted from the start of the route, over land too. With steps of 10 the
            // ninth reaches 90 and places a pier; any excess is dropped.
            run += std::hypot(deck[i].x - deck[i - 1].x, deck[i].y - deck[i - 1].y);
            if (run < 90)
                continue;
            run = 0;
            // A pier's cap, across the deck and showing on both sides of it.
            double dx = deck[i].x - deck[i - 1].x, dy = deck[i].y - deck[i - 1].y;
            // The step turned by a quarter and scaled to 44: heading (1, 0) gives (0, 44). The
            // length cannot be zero, since this very step brought run up to 90. The deck is 31 to
            // each side, so the cap's ends stick out.
            double length = std::hypot(dx, dy), nx = -dy / length * 44, ny = dx / length * 44;
            cairo_new_path(cr);
            cairo_move_to(cr, deck[i].x - nx, deck[i].y - ny);
            cairo_line_to(cr, deck[i].x + nx, deck[i].y + ny);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            strokeOutline(cr, 16);
            strokeOutline(cr, 10, Rgb::hex(0xb8ae9e));
            cairo_new_path(cr);
        }
        // The railing below needs flat ends: round caps on a stroke 50 wide would add 25 to both
        // ends of each dash and close the gaps of 9.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_save(cr);
        cairo_translate(cr, 10, 16);
        strokeRoad(cr, path, 60, palette::outline.withAlpha(0.3));
        cairo_restore(cr);
        strokeRoad(cr, path, 62, palette::outline);
        strokeRoad(cr, path, 54, Rgb::hex(0xdcd3c4));
        const double posts[] = {3, 9};
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        cairo_set_dash(cr, posts, 2, 0);
        setColour(cr, Rgb::hex(0x8f867a));
        cairo_set_line_width(cr, 50);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        // Covers the middle of the 50 wide dashes, so only 5 at each side remain visible as posts.
        strokeRoad(cr, path, 40, palette::outline);
        strokeRoad(cr, path, 34, Rgb::hex(0x6e6661));
        centreLine(cr, path);
        cairo_restore(cr);
    }
    cairo_path_destroy(path);
}

void drawStopPlaza(cairo_t* cr, Point at) {
    ellipse(cr, at.x, at.y, 64, 64);
    fillFlat(cr, Rgb::hex(0xfbf3de));
    strokeOutline(cr, 3, Rgb::hex(0xd2bb8c));
    cairo_new_path(cr);
}

namespace {
// Shared by measuring and drawing, so the tag always fits the text it holds.
constexpr double kNameSize = 21;
}

double nameTagWidth(cairo_t* cr, const std::string& name) {
    return textWidth(cr, Face::Black, kNameSize, name) + 26;
}

void drawNameTag(cairo_t* cr, Point at, const std::string& name) {
    double w = nameTagWidth(cr, name), h = kNameTagHeight;
    // A corner radius of half the height rounds the ends fully. The shadow uses the same shape,
    // shifted by (2, 4).
    roundedRect(cr, at.x - w / 2 + 2, at.y - h / 2 + 4, w, h, h / 2);
    setColour(cr, palette::outline.withAlpha(0.25));
    cairo_fill(cr);
    roundedRect(cr, at.x - w / 2, at.y - h / 2, w, h, h / 2);
    shape(cr, palette::white, 2.5);
    drawText(cr, Face::Black, kNameSize, name, at.x, at.y + 7.5, Align::Center, palette::outline);
}

// Works on a context of its own, so it can be called while another drawing is in progress. Fewer
// than two points give an empty result.
Points flatten(const Points& points) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    smoothPath(cr, points, false);
    // Has to be set before the flat copy, which is where curves are cut into lines; 0.5 allows
    // coarser pieces than cairo's default.
    cairo_set_tolerance(cr, 0.5);
    cairo_path_t* path = cairo_copy_path_flat(cr);
    Points flat;
    // Each element is a header followed by its points, and length counts both, so this jumps from
    // header to header. In a flat path, moves and lines have one point, at i + 1.
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t& d = path->data[i];
        if (d.header.type == CAIRO_PATH_MOVE_TO || d.header.type == CAIRO_PATH_LINE_TO)
            flat.push_back({path->data[i + 1].point.x, path->data[i + 1].point.y});
    }
    cairo_path_destroy(path);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    // Fill long straight runs so that distances to the route are measured densely.
    Points dense;
    for (size_t i = 0; i < flat.size(); ++i) {
        if (i > 0) {
            Point a = flat[i - 1], b = flat[i];
            // A run of 40 gives 5 steps and adds 4 points 8 apart. Runs under 16 add none, so
            // neighbouring points end up less than 16 apart.
            int steps = int(std::hypot(b.x - a.x, b.y - a.y) / 8);
            for (int k = 1; k < steps; ++k)
                dense.push_back({a.x + (b.x - a.x) * k / steps, a.y + (b.y - a.y) * k / steps});
        }
        dense.push_back(flat[i]);
    }
    return dense;
}

namespace {
constexpr double kTitleSize = 96, kSubtitleSize = 30;
}

// The wider of the two lines sets the width, with 55 to spare on each side. The height is fixed,
// and drawTitle's baselines at 106 and 150 are placed to suit it.
Point titleSize(cairo_t* cr, const char* title, const char* subtitle) {
    return {std::max(textWidth(cr, Face::Title, kTitleSize, title),
                     textWidth(cr, Face::Black, kSubtitleSize, subtitle)) +
                110,
            176};
}

void drawTitle(cairo_t* cr, Point at, const char* title, const char* subtitle) {
    Point size = titleSize(cr, title, subtitle);
    double w = size.x, h = size.y, x = at.x - w / 2, y = at.y - h / 2;
    roundedRect(cr, x + 6, y + 10, w, h, 30);
    setColour(cr, palette::outline.withAlpha(0.3));
    cairo_fill(cr);
    roundedRect(cr, x, y, w, h, 30);
    shape(cr, palette::wallCream, 5);
    const double dashes[] = {10, 8};
    roundedRect(cr, x + 12, y + 12, w - 24, h - 24, 20);
    cairo_set_dash(cr, dashes, 2, 0);
    strokeOutline(cr, 2.5, palette::laterite);
    // Back to solid lines before the text, which is drawn with an outline.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_new_path(cr);
    drawText(cr, Face::Title, kTitleSize, title, at.x, y + 106, Align::Center, palette::gold, 7);
    drawText(cr, Face::Black, kSubtitleSize, subtitle, at.x, y + 150, Align::Center,
             palette::laterite.darker(0.25));
}

void drawCompass(cairo_t* cr, Point at, double size) {
    ellipse(cr, at.x, at.y, size, size);
    fillFlat(cr, palette::wallCream.withAlpha(0.85));
    strokeOutline(cr, 3);
    cairo_new_path(cr);
    star(cr, at.x, at.y, size * 0.82, size * 0.2, 4);
    shape(cr, palette::laterite, 2.5);
    // The north point in gold.
    cairo_move_to(cr, at.x, at.y - size * 0.82);
    // The star's inner corners lie on the diagonals, hence the sqrt(0.5). At size 50 the tip is 41
    // above the centre and the shoulders are 7.07 out and up.
    cairo_line_to(cr, at.x + size * 0.2 * std::sqrt(0.5), at.y - size * 0.2 * std::sqrt(0.5));
    cairo_line_to(cr, at.x, at.y);
    cairo_line_to(cr, at.x - size * 0.2 * std::sqrt(0.5), at.y - size * 0.2 * std::sqrt(0.5));
    cairo_close_path(cr);
    shape(cr, palette::gold, 2.5);
    drawText(cr, Face::Black, size * 0.42, "N", at.x, at.y - size - 8, Align::Center,
             palette::white, 3);
}

// The hull is drawn around the origin, from -30 at the stern to 34 at the bow, then moved and
// scaled. Strokes are made before the restore, so line widths scale too: the wake's 3 becomes 6 at
// scale 2. The path should be empty on entry, as anything left in it would be stroked with the
// wake.
void drawBoat(cairo_t* cr, double x, double y, double scale, const Rgb& hull) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    // The wake first, then the hull and its cabin.
    cairo_move_to(cr, -30, -6);
    cairo_curve_to(cr, -50, -10, -70, -14, -90, -20);
    cairo_move_to(cr, -30, 6);
    cairo_curve_to(cr, -50, 10, -70, 14, -90, 20);
    setColour(cr, palette::white.withAlpha(0.6));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, -30, -10);
    cairo_line_to(cr, 14, -10);
    cairo_curve_to(cr, 24, -10, 30, -4, 34, 0);
    cairo_curve_to(cr, 30, 4, 24, 10, 14, 10);
    cairo_line_to(cr, -30, 10);
    cairo_close_path(cr);
    shape(cr, hull, 2.5);
    roundedRect(cr, -18, -6, 22, 12, 3);
    shape(cr, palette::white, 2);
    cairo_restore(cr);
}

} // namespace art::roads
