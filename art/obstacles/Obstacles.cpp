// The road hazards: each picture is planned on the size and anchor of its ObstacleShape so the
// game's collision areas (shares of that size) fall on the drum's foot, the hole's left edge,
// the crack, the ramp's slope and the boom's bar. Coordinates here are cairo's, y down; the
// lane's ground line is at height × (1 − anchorY) from the top.
#include "obstacles/ObstacleArt.h"

#include "core/Draw.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace art::obstacles {

namespace {

struct Pt {
    double x, y;
};

double groundLine(const ObstacleShape& s) {
    return s.height * (1 - s.anchorY);
}

void polygon(cairo_t* cr, const std::vector<Pt>& points) {
    cairo_new_sub_path(cr);
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0)
            cairo_move_to(cr, points[i].x, points[i].y);
        else
            cairo_line_to(cr, points[i].x, points[i].y);
    }
    cairo_close_path(cr);
}

// Fills the current path as a standing cylinder seen from the front: light a little left of
// the middle, dark at both sides. Keeps the path.
void fillCylinder(cairo_t* cr, const Rgb& base, double x0, double x1) {
    cairo_pattern_t* g = cairo_pattern_create_linear(x0, 0, x1, 0);
    Rgb edge = base.darker(0.35), light = base.lighter(0.28), side = base.darker(0.12);
    cairo_pattern_add_color_stop_rgba(g, 0, edge.r, edge.g, edge.b, edge.a);
    cairo_pattern_add_color_stop_rgba(g, 0.32, light.r, light.g, light.b, light.a);
    cairo_pattern_add_color_stop_rgba(g, 0.55, base.r, base.g, base.b, base.a);
    cairo_pattern_add_color_stop_rgba(g, 0.85, side.r, side.g, side.b, side.a);
    cairo_pattern_add_color_stop_rgba(g, 1, edge.r, edge.g, edge.b, edge.a);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
}

// The outline of a standing cylinder: sides from top to bottom, round bottom edge, round top.
void cylinderPath(cairo_t* cr, double cx, double rx, double ry, double top, double bottom) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - rx, top);
    cairo_line_to(cr, cx - rx, bottom);
    cairo_save(cr);
    cairo_translate(cr, cx, bottom);
    cairo_scale(cr, rx, ry);
    cairo_arc_negative(cr, 0, 0, 1, M_PI, 0);
    cairo_restore(cr);
    cairo_line_to(cr, cx + rx, top);
    cairo_save(cr);
    cairo_translate(cr, cx, top);
    cairo_scale(cr, rx, ry);
    cairo_arc_negative(cr, 0, 0, 1, 0, M_PI);
    cairo_restore(cr);
    cairo_close_path(cr);
}

// The lower half of an ellipse as an open stroke (ribs, rims).
void lowerArc(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, M_PI);
    cairo_restore(cr);
}

void strokeLine(cairo_t* cr, const Rgb& colour, double width) {
    setColour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// A rough closed blob around a centre (rust patches, rubble, puddles), from a fixed seed.
void blob(cairo_t* cr, std::mt19937& rng, double cx, double cy, double rx, double ry,
          int points = 9, double rough = 0.3) {
    std::uniform_real_distribution<double> wobble(1 - rough, 1 + rough);
    std::vector<Pt> pts;
    for (int i = 0; i < points; ++i) {
        double a = 2 * M_PI * i / points;
        double k = wobble(rng);
        pts.push_back({cx + std::cos(a) * rx * k, cy + std::sin(a) * ry * k});
    }
    cairo_new_sub_path(cr);
    for (int i = 0; i < points; ++i) {
        Pt p0 = pts[i], p1 = pts[(i + 1) % points];
        Pt mid{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2};
        if (i == 0)
            cairo_move_to(cr, (pts[points - 1].x + p0.x) / 2, (pts[points - 1].y + p0.y) / 2);
        cairo_curve_to(cr, p0.x, p0.y, p0.x, p0.y, mid.x, mid.y);
    }
    cairo_close_path(cr);
}

// ---------------------------------------------------------------------------------------------

Picture drawBarrel() {
    const ObstacleShape& s = kBarrel;
    Picture pic(s.width, s.height);
    cairo_t* cr = pic.cr();
    const double ground = groundLine(s); // 162
    const double cx = 70, rx = 60, ry = 12, top = 28, bottom = ground - 4;
    groundShadow(cr, cx + 6, ground + 2, 68, 15, 0.35);

    const Rgb paint = Rgb::hex(0x2f7fc4); // the blue of a water/oil drum
    cylinderPath(cr, cx, rx, ry, top, bottom);
    fillCylinder(cr, paint, cx - rx, cx + rx);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    // Rust eating through the paint: a ragged band round the foot where water sits, and
    // streaks running down from the ribs.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0, 1);
    const Rgb rust = palette::roofRust;
    cairo_new_path(cr);
    cairo_move_to(cr, 0, bottom - 16);
    for (double x = 0; x <= s.width; x += 10)
        cairo_line_to(cr, x, bottom - 14 - 10 * u(rng) + 4 * std::sin(x * 0.2));
    cairo_line_to(cr, s.width, s.height);
    cairo_line_to(cr, 0, s.height);
    cairo_close_path(cr);
    setColour(cr, rust.withAlpha(0.8));
    cairo_fill(cr);
    for (double ribY : {70.0, 120.0, 32.0}) {
        for (int k = 0; k < 4; ++k) {
            double x = cx - rx + 14 + k * 28 + 10 * u(rng);
            double len = 10 + 18 * u(rng), w = 2.5 + 3 * u(rng);
            double y0 = ribY + ry * std::sqrt(std::max(0.0, 1 - std::pow((x - cx) / rx, 2)));
            cairo_move_to(cr, x - w, y0);
            cairo_curve_to(cr, x - w, y0 + len * 0.6, x - w * 0.4, y0 + len, x, y0 + len);
            cairo_curve_to(cr, x + w * 0.4, y0 + len, x + w, y0 + len * 0.6, x + w, y0);
            cairo_close_path(cr);
            setColour(cr, rust.withAlpha(0.55 + 0.3 * u(rng)));
            cairo_fill(cr);
        }
    }
    // A yellow hazard band between the ribs, curved round the drum.
    cairo_new_path(cr);
    {
        const double y = 82;
        cairo_move_to(cr, cx - rx, y);
        cairo_save(cr);
        cairo_translate(cr, cx, y);
        cairo_scale(cr, rx, ry);
        cairo_arc_negative(cr, 0, 0, 1, M_PI, 0);
        cairo_restore(cr);
        cairo_line_to(cr, cx + rx, y + 18);
        cairo_save(cr);
        cairo_translate(cr, cx, y + 18);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, 0, M_PI);
        cairo_restore(cr);
        cairo_close_path(cr);
    }
    fillCylinder(cr, palette::danfoYellow, cx - rx, cx + rx);
    cairo_new_path(cr);
    cairo_restore(cr);
    cylinderPath(cr, cx, rx, ry, top, bottom);
    strokeOutline(cr, kOutline);
    cairo_new_path(cr);

    // Two rolled ribs, a dark groove under a light lip.
    for (double y : {66.0, 116.0}) {
        lowerArc(cr, cx, y + 2, rx - 1, ry);
        strokeLine(cr, palette::outline.withAlpha(0.8), 3.5);
        lowerArc(cr, cx, y - 2, rx - 2, ry);
        strokeLine(cr, Rgb::hex(0xffffff, 0.35), 2.5);
    }
    // The lid: a rim ring and the bung.
    ellipse(cr, cx, top, rx, ry);
    fillShaded(cr, paint.lighter(0.15), 0.2, 0.2);
    strokeOutline(cr, kOutline);
    cairo_new_path(cr);
    ellipse(cr, cx, top + 1.5, rx - 8, ry - 4);
    fillFlat(cr, paint.darker(0.2));
    cairo_new_path(cr);
    ellipse(cr, cx + 24, top + 1, 7, 3);
    fillFlat(cr, Rgb::hex(0x9aa3ad));
    strokeOutline(cr, 2);
    cairo_new_path(cr);
    // A shine down the lit side.
    cairo_move_to(cr, cx - rx + 22, top + 22);
    cairo_line_to(cr, cx - rx + 22, 62);
    cairo_move_to(cr, cx - rx + 22, 128);
    cairo_line_to(cr, cx - rx + 22, bottom - 6);
    strokeLine(cr, Rgb::hex(0xffffff, 0.45), 5);
    return pic;
}

// ---------------------------------------------------------------------------------------------

void drawTyre(cairo_t* cr, double cx, double top, double rx, double ry, double thick, bool topFace,
              double tilt) {
    const Rgb rubber = Rgb::hex(0x3b3838);
    cairo_save(cr);
    cairo_translate(cr, cx, top + thick / 2);
    cairo_rotate(cr, tilt);
    cairo_translate(cr, -cx, -(top + thick / 2));
    // Tread band.
    cylinderPath(cr, cx, rx, ry, top, top + thick);
    fillCylinder(cr, rubber, cx - rx, cx + rx);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    for (int i = -6; i <= 6; ++i) {
        double a = i * 0.24;
        double x = cx + rx * std::sin(a);
        double y = top + ry * std::cos(a);
        cairo_move_to(cr, x, y + 5);
        cairo_line_to(cr, x, y + thick - 5);
    }
    strokeLine(cr, Rgb::hex(0x1c1a1a, 0.8), 2.5);
    cairo_restore(cr);
    cylinderPath(cr, cx, rx, ry, top, top + thick);
    strokeOutline(cr, kOutline);
    cairo_new_path(cr);
    lowerArc(cr, cx, top + 2, rx - 3, ry);
    strokeLine(cr, Rgb::hex(0xffffff, 0.18), 2);
    if (topFace) {
        // Sidewall ring with the dark hole in the middle.
        ellipse(cr, cx, top, rx, ry);
        fillShaded(cr, rubber.lighter(0.12), 0.15, 0.1);
        strokeOutline(cr, kOutline);
        cairo_new_path(cr);
        ellipse(cr, cx, top + 1, rx * 0.55, ry * 0.5);
        fillFlat(cr, Rgb::hex(0x141212));
        strokeOutline(cr, 2.5);
        cairo_new_path(cr);
        ellipse(cr, cx, top, rx * 0.78, ry * 0.76);
        setColour(cr, Rgb::hex(0x5a5555));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

Picture drawTyreStack() {
    const ObstacleShape& s = kTyre;
    Picture pic(s.width, s.height);
    cairo_t* cr = pic.cr();
    const double ground = groundLine(s); // 135
    groundShadow(cr, 80, ground + 2, 72, 14, 0.35);
    const double thick = 30, ry = 16;
    drawTyre(cr, 75, ground - thick - 2, 64, ry, thick, true, 0);
    drawTyre(cr, 71, ground - 2 * thick - 4, 62, ry, thick, true, -0.03);
    drawTyre(cr, 79, ground - 3 * thick - 6, 60, ry, thick, true, 0.04);
    // A tuft of weeds that has taken root in the top tyre.
    const double tx = 79, ty = ground - 3 * thick - 8;
    for (int i = 0; i < 5; ++i) {
        double a = -M_PI / 2 + (i - 2) * 0.38;
        double len = 26 + (i % 2) * 8;
        cairo_move_to(cr, tx + (i - 2) * 4, ty + 2);
        cairo_curve_to(cr, tx + (i - 2) * 5, ty - len * 0.5,
                       tx + std::cos(a) * len * 0.8 + (i - 2) * 3, ty + std::sin(a) * len,
                       tx + std::cos(a) * len + (i - 2) * 4, ty + std::sin(a) * len);
        strokeLine(cr, palette::outline, 7);
        cairo_move_to(cr, tx + (i - 2) * 4, ty + 2);
        cairo_curve_to(cr, tx + (i - 2) * 5, ty - len * 0.5,
                       tx + std::cos(a) * len * 0.8 + (i - 2) * 3, ty + std::sin(a) * len,
                       tx + std::cos(a) * len + (i - 2) * 4, ty + std::sin(a) * len);
        strokeLine(cr, i % 2 ? palette::leaf : palette::palm, 3.5);
    }
    return pic;
}

// ---------------------------------------------------------------------------------------------

Picture drawPothole() {
    const ObstacleShape& s = kPothole;
    Picture pic(s.width, s.height);
    cairo_t* cr = pic.cr();
    std::mt19937 rng(3);
    // Broken asphalt around the hole, a shade lighter than the road.
    const Rgb crumb = palette::asphalt.lighter(0.12);
    // Broken edges: an ellipse whose radius jumps in and out around it.
    auto jagged = [&](double rx, double ry, int points, double rough) {
        std::uniform_real_distribution<double> r(1 - rough, 1 + rough * 0.4);
        std::vector<Pt> pts;
        for (int i = 0; i < points; ++i) {
            double a = 2 * M_PI * i / points, k = r(rng);
            pts.push_back({110 + std::cos(a) * rx * k, 40 + std::sin(a) * ry * k});
        }
        return pts;
    };
    std::vector<Pt> rim = jagged(108, 37, 30, 0.1);
    polygon(cr, rim);
    fillShaded(cr, crumb, 0.1, 0.15);
    strokeOutline(cr, 3);
    cairo_new_path(cr);
    // The hole: far wall of earth at the top, the dark bottom, a brown puddle in it.
    std::vector<Pt> hole = jagged(98, 28, 26, 0.14);
    polygon(cr, hole);
    fillFlat(cr, Rgb::hex(0x1d1410));
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    polygon(cr, {{0, 0}, {220, 0}, {220, 30}, {160, 34}, {110, 31}, {60, 34}, {0, 36}});
    cairo_pattern_t* wall = cairo_pattern_create_linear(0, 10, 0, 36);
    cairo_pattern_add_color_stop_rgb(wall, 0, 0.55, 0.36, 0.22);
    cairo_pattern_add_color_stop_rgb(wall, 1, 0.25, 0.16, 0.1);
    cairo_set_source(cr, wall);
    cairo_fill(cr);
    cairo_pattern_destroy(wall);
    blob(cr, rng, 112, 52, 78, 12, 12, 0.12);
    cairo_pattern_t* water = cairo_pattern_create_linear(0, 40, 0, 64);
    cairo_pattern_add_color_stop_rgb(water, 0, 0.52, 0.42, 0.26);
    cairo_pattern_add_color_stop_rgb(water, 1, 0.36, 0.28, 0.17);
    cairo_set_source(cr, water);
    cairo_fill(cr);
    cairo_pattern_destroy(water);
    // Sky glinting on the puddle.
    for (Pt p : {Pt{70, 49}, Pt{128, 54}, Pt{160, 48}}) {
        cairo_move_to(cr, p.x, p.y);
        cairo_line_to(cr, p.x + 20, p.y);
    }
    strokeLine(cr, palette::skyBottom.withAlpha(0.7), 2.5);
    cairo_restore(cr);
    polygon(cr, hole);
    strokeOutline(cr, 3.5);
    cairo_new_path(cr);
    // Cracks running out into the road and a few loose chunks.
    for (auto [a, b] : {std::pair{Pt{14, 28}, Pt{2, 18}}, std::pair{Pt{196, 22}, Pt{216, 12}},
                        std::pair{Pt{160, 68}, Pt{176, 78}}, std::pair{Pt{40, 64}, Pt{30, 76}}}) {
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, (a.x + b.x) / 2 + 3, (a.y + b.y) / 2 - 2);
        cairo_line_to(cr, b.x, b.y);
    }
    strokeLine(cr, palette::outline.withAlpha(0.7), 2);
    for (Pt p : {Pt{26, 12}, Pt{200, 64}, Pt{120, 76}}) {
        blob(cr, rng, p.x, p.y, 5, 3.5, 6, 0.25);
        fillShaded(cr, crumb.lighter(0.1));
        strokeOutline(cr, 1.5);
        cairo_new_path(cr);
    }
    return pic;
}

// ---------------------------------------------------------------------------------------------

// A police sawhorse barricade seen from the front, standing on base between x0 and x1: two
// posts, a white board with POLICE and a red and white striped board, an amber lamp on top.
void barricade(cairo_t* cr, double x0, double x1, double base, double height) {
    groundShadow(cr, (x0 + x1) / 2 + 6, base, (x1 - x0) * 0.58, 12, 0.38);
    const Rgb wood = Rgb::hex(0xe9e4da);
    // The back feet of the A-frames, just visible behind the posts.
    for (double x : {x0 + 12, x1 - 12}) {
        roundedRect(cr, x - 4, base - height * 0.55, 8, height * 0.55 - 8, 2);
        shape(cr, wood.darker(0.3), 2.5);
    }
    for (double x : {x0 + 8, x1 - 8}) {
        polygon(
            cr,
            {{x - 5, base - height + 6}, {x + 5, base - height + 6}, {x + 7, base}, {x - 7, base}});
        fillShaded(cr, wood, 0.2, 0.25);
        strokeOutline(cr, 3);
        cairo_new_path(cr);
    }
    // The striped lower board.
    const double lowY = base - height * 0.5, boardH = height * 0.2;
    roundedRect(cr, x0, lowY - boardH / 2, x1 - x0, boardH, 4);
    fillFlat(cr, palette::white);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    for (double x = x0 - boardH; x < x1 + boardH; x += 2 * boardH * 0.9) {
        polygon(cr, {{x, lowY + boardH},
                     {x + boardH * 0.9, lowY + boardH},
                     {x + boardH * 1.9, lowY - boardH},
                     {x + boardH, lowY - boardH}});
    }
    fillFlat(cr, palette::okadaRed);
    cairo_new_path(cr);
    cairo_rectangle(cr, x0, lowY + boardH * 0.15, x1 - x0, boardH);
    setColour(cr, palette::outline.withAlpha(0.18));
    cairo_fill(cr);
    cairo_restore(cr);
    strokeOutline(cr, 3);
    cairo_new_path(cr);
    // The top board with its word.
    const double topY = base - height * 0.82, topH = height * 0.24;
    roundedRect(cr, x0 - 4, topY - topH / 2, x1 - x0 + 8, topH, 5);
    fillShaded(cr, Rgb::hex(0x24408e), 0.25, 0.2);
    strokeOutline(cr, 3);
    cairo_new_path(cr);
    drawText(cr, Face::Black, topH * 0.62, "POLICE", (x0 + x1) / 2, topY + topH * 0.23,
             Align::Center, palette::white);
    // The amber lamp on the left post.
    const double lx = x0 + 8, ly = topY - topH / 2 - 9;
    cairo_pattern_t* g = cairo_pattern_create_radial(lx, ly, 0, lx, ly, 26);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.85, 0.3, 0.7);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.7, 0.2, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, lx, ly, 26, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    roundedRect(cr, lx - 8, ly - 9, 16, 16, 6);
    fillShaded(cr, palette::buttonOrange.lighter(0.2), 0.4, 0.1);
    strokeOutline(cr, 2.5);
    cairo_new_path(cr);
}

void trafficCone(cairo_t* cr, double x, double ground, double height) {
    groundShadow(cr, x + 4, ground, height * 0.45, height * 0.12, 0.35);
    const double w = height * 0.36;
    roundedRect(cr, x - w * 0.75, ground - height * 0.1, w * 1.5, height * 0.14, 3);
    shape(cr, palette::buttonOrange.darker(0.15), 2.5);
    polygon(cr, {{x - w * 0.55, ground - height * 0.08},
                 {x - w * 0.12, ground - height},
                 {x + w * 0.12, ground - height},
                 {x + w * 0.55, ground - height * 0.08}});
    fillShaded(cr, palette::buttonOrange, 0.25, 0.2);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    for (double f : {0.42, 0.7}) {
        cairo_rectangle(cr, x - w, ground - height * f - height * 0.08, 2 * w, height * 0.12);
    }
    setColour(cr, palette::white);
    cairo_fill(cr);
    cairo_restore(cr);
    strokeOutline(cr, 2.5);
    cairo_new_path(cr);
}

// The block's two barricades, one per lane its hit box covers. The game draws the lower one as
// a child picture of the same size, hidden in the bottom lane, where there is no lane below.
enum class BlockPart { Upper = 1, Lower = 2, Both = 3 };

Picture drawBlock(BlockPart part) {
    const ObstacleShape& s = kBlock;
    Picture pic(s.width, s.height);
    cairo_t* cr = pic.cr();
    const double ground = groundLine(s); // 170.5: this lane's line; the lane below is 120 lower
    // The game's hit box covers this lane and the one below, whatever the rider's lane, from
    // 0.025 to 0.525 of the width: so a barricade stands in each of the two lanes there.
    const double x0 = 8, x1 = 124, height = 104;
    if (static_cast<int>(part) & static_cast<int>(BlockPart::Upper)) {
        barricade(cr, x0, x1, ground + 2, height);
        trafficCone(cr, 150, ground - 2, 50);
    }
    if (static_cast<int>(part) & static_cast<int>(BlockPart::Lower)) {
        barricade(cr, x0, x1, ground + 122, height);
        trafficCone(cr, 152, ground + 120, 54);
    }
    return pic;
}

// ---------------------------------------------------------------------------------------------

Picture drawCrevice() {
    const ObstacleShape& s = kCrevice;
    Picture pic(s.width, s.height);
    cairo_t* cr = pic.cr();
    // The crack's spine from the lowest lane crossed to the highest, through the three areas the
    // game tests (centres at x 0.125, 0.425, 0.635 of the width).
    const double W = s.width, H = s.height;
    auto areaCentre = [&](double fx, double fy) {
        return Pt{W * (fx + 0.125), H - H * (fy + 0.0835)};
    };
    Pt a1 = areaCentre(0, 0.08), a2 = areaCentre(0.3, 0.43), a3 = areaCentre(0.51, 0.76);
    std::vector<Pt> spine = {{a1.x - 24, H - 8},
                             a1,
                             {(a1.x + a2.x) / 2 + 10, (a1.y + a2.y) / 2},
                             a2,
                             {(a2.x + a3.x) / 2 - 6, (a2.y + a3.y) / 2},
                             a3,
                             {a3.x + 40, 10}};
    // Left and right edges: the spine widened sideways with a jagged rhythm.
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> jag(-9, 9);
    auto edge = [&](double side, double halfWidth) {
        std::vector<Pt> pts;
        for (size_t i = 0; i + 1 < spine.size(); ++i) {
            Pt p = spine[i], q = spine[i + 1];
            for (int k = 0; k < 5; ++k) {
                double t = k / 5.0;
                double along = double(i) + t, last = double(spine.size() - 1);
                double taper = std::min({1.0, along / 0.9, (last - along) / 0.9});
                double w = halfWidth * (0.15 + 0.85 * taper);
                // Sharp in-and-out teeth rather than a smooth band.
                double tooth =
                    ((k + i) % 2 ? 0.2 : -0.1) * halfWidth * (0.5 + std::abs(jag(rng)) / 9) +
                    jag(rng);
                pts.push_back({p.x + (q.x - p.x) * t + side * (w + tooth * taper),
                               p.y + (q.y - p.y) * t + jag(rng) * 0.4});
            }
        }
        pts.push_back({spine.back().x, spine.back().y});
        return pts;
    };
    auto outline = [&](double halfWidth) {
        std::vector<Pt> left = edge(-1, halfWidth), right = edge(1, halfWidth);
        std::vector<Pt> all = left;
        all.insert(all.end(), right.rbegin(), right.rend());
        return all;
    };
    std::vector<Pt> rim = outline(76);
    const std::vector<Pt> holeLeft = edge(-1, 58), holeRight = edge(1, 58);
    std::vector<Pt> hole = holeLeft;
    hole.insert(hole.end(), holeRight.rbegin(), holeRight.rend());
    polygon(cr, rim);
    fillShaded(cr, palette::asphalt.lighter(0.14), 0.08, 0.12);
    strokeOutline(cr, 3);
    cairo_new_path(cr);
    polygon(cr, hole);
    fillFlat(cr, Rgb::hex(0x1b130f));
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    // The far wall of the trench (its upper edge) shows the laterite under the road.
    std::vector<Pt> wall = holeLeft;
    std::vector<Pt> lower;
    for (Pt p : wall)
        lower.push_back({p.x + 26, p.y + 6});
    wall.insert(wall.end(), lower.rbegin(), lower.rend());
    polygon(cr, wall);
    fillFlat(cr, palette::laterite.darker(0.3));
    cairo_new_path(cr);
    const std::vector<Pt>& lip = holeLeft;
    for (size_t i = 0; i < lip.size(); ++i)
        i ? cairo_line_to(cr, lip[i].x + 4, lip[i].y + 2)
          : cairo_move_to(cr, lip[i].x + 4, lip[i].y + 2);
    strokeLine(cr, palette::laterite, 6);
    cairo_restore(cr);
    polygon(cr, hole);
    strokeOutline(cr, 3.5);
    cairo_new_path(cr);
    // Hairline cracks off the edges and broken chunks on the road.
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < 7; ++i) {
        Pt p = rim[(i * 7 + 3) % rim.size()];
        double dx = (p.x < spine[3].x ? -1 : 1) * (10 + 14 * u(rng));
        cairo_move_to(cr, p.x, p.y);
        cairo_line_to(cr, p.x + dx * 0.6, p.y + 6 * (u(rng) - 0.5));
        cairo_line_to(cr, p.x + dx, p.y + 10 * (u(rng) - 0.5));
    }
    strokeLine(cr, palette::outline.withAlpha(0.7), 2);
    for (Pt p : {Pt{a1.x + 72, a1.y + 20}, Pt{a2.x - 66, a2.y + 10}, Pt{a3.x + 70, a3.y - 4},
                 Pt{a2.x + 64, a2.y - 24}}) {
        blob(cr, rng, p.x, p.y, 7, 4.5, 6, 0.25);
        fillShaded(cr, palette::asphalt.lighter(0.25));
        strokeOutline(cr, 1.5);
        cairo_new_path(cr);
    }
    return pic;
}

// ---------------------------------------------------------------------------------------------

Picture drawRamp() {
    const ObstacleShape& s = kRamp;
    Picture pic(s.width, s.height);
    cairo_t* cr = pic.cr();
    // The slope rises to the right from the lane's near half to a 84-point lip; the far edge lies
    // 80 points up the lane. The game launches the rider anywhere on its lower part.
    const Pt nearLow{22, 168}, nearHigh{236, 84}, nearFoot{236, 168};
    const Pt depth{-10, -80};
    auto far = [&](Pt p) { return Pt{p.x + depth.x, p.y + depth.y}; };
    groundShadow(cr, 130, 134, 126, 44, 0.3);
    const Rgb wood = Rgb::hex(0xc0823f);
    // The side frame: a triangle of planks with one brace.
    polygon(cr, {nearLow, nearFoot, nearHigh});
    fillShaded(cr, wood.darker(0.25), 0.1, 0.15);
    strokeOutline(cr, kOutline);
    cairo_new_path(cr);
    cairo_move_to(cr, 120, 166);
    cairo_line_to(cr, 220, 102);
    cairo_move_to(cr, 150, 164);
    cairo_line_to(cr, 150, 132);
    strokeLine(cr, palette::outline, 6);
    cairo_move_to(cr, 120, 166);
    cairo_line_to(cr, 220, 102);
    cairo_move_to(cr, 150, 164);
    cairo_line_to(cr, 150, 132);
    strokeLine(cr, wood.darker(0.05), 3);
    // Cement blocks propping the high end, in front of the frame.
    for (int i = 0; i < 3; ++i) {
        double y = 168 - 22 * (i + 1);
        roundedRect(cr, 198 - (i % 2) * 8, y, 38, 22, 3);
        shape(cr, Rgb::hex(0xa9a498), 2.5);
        roundedRect(cr, 206 - (i % 2) * 8, y + 6, 8, 10, 2);
        fillFlat(cr, Rgb::hex(0x5d594f));
        cairo_new_path(cr);
        roundedRect(cr, 222 - (i % 2) * 8, y + 6, 8, 10, 2);
        fillFlat(cr, Rgb::hex(0x5d594f));
        cairo_new_path(cr);
    }
    // The deck: planks laid across the lane, from the near edge of the slope to the far one.
    const int planks = 7;
    for (int i = 0; i < planks; ++i) {
        double t0 = double(i) / planks, t1 = double(i + 1) / planks;
        Pt p0{nearLow.x + (nearHigh.x - nearLow.x) * t0, nearLow.y + (nearHigh.y - nearLow.y) * t0};
        Pt p1{nearLow.x + (nearHigh.x - nearLow.x) * t1, nearLow.y + (nearHigh.y - nearLow.y) * t1};
        polygon(cr, {p0, p1, far(p1), far(p0)});
        fillShaded(cr, i % 2 ? wood : wood.lighter(0.08), 0.15, 0.1);
        strokeOutline(cr, 2.5);
        cairo_new_path(cr);
        // Grain and a pair of nails at each end.
        Pt m0{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2};
        cairo_move_to(cr, m0.x - 4, m0.y - 3);
        cairo_line_to(cr, m0.x + depth.x * 0.45 - 4, m0.y + depth.y * 0.45 - 3);
        strokeLine(cr, wood.darker(0.3).withAlpha(0.6), 1.5);
        for (double f : {0.12, 0.88}) {
            ellipse(cr, m0.x + depth.x * f, m0.y + depth.y * f, 1.6, 1.6);
            setColour(cr, palette::outline);
            cairo_fill(cr);
        }
    }
    polygon(cr, {nearLow, nearHigh, far(nearHigh), far(nearLow)});
    strokeOutline(cr, kOutline);
    cairo_new_path(cr);
    // Yellow and black chevrons along the lip so the launch point reads from afar.
    polygon(cr, {nearHigh,
                 far(nearHigh),
                 {far(nearHigh).x - 8, far(nearHigh).y + 5},
                 {nearHigh.x - 8, nearHigh.y + 5}});
    fillFlat(cr, palette::danfoYellow);
    strokeOutline(cr, 2);
    cairo_new_path(cr);
    return pic;
}

// ---------------------------------------------------------------------------------------------

Picture drawOverheadStand() {
    const ObstacleShape& s = kOverhead;
    Picture pic(s.width, s.height);
    cairo_t* cr = pic.cr();
    // A red and white boom at head height across all five lanes, on a post at each side of the
    // road. Its near end is at the bottom right, its far end up and to the left, passing
    // through the five areas the game tests (one per lane, head high above its line).
    const Pt nearTop{467, 838}, farTop{229, 248};
    const double postHeight = 162;
    const Pt nearBase{nearTop.x, nearTop.y + postHeight}, farBase{farTop.x, farTop.y + postHeight};
    // The boom's shadow across the road.
    cairo_move_to(cr, nearBase.x + 10, nearBase.y - 6);
    cairo_line_to(cr, farBase.x + 10, farBase.y - 6);
    strokeLine(cr, Rgb::hex(0x1a0f0a, 0.18), 26);
    auto post = [&](Pt base, Pt topPt) {
        groundShadow(cr, base.x + 6, base.y - 2, 30, 9, 0.35);
        roundedRect(cr, base.x - 18, base.y - 16, 36, 16, 4);
        shape(cr, Rgb::hex(0x7d8591), 2.5);
        roundedRect(cr, topPt.x - 9, topPt.y - 20, 18, base.y - topPt.y + 8, 5);
        shape(cr, Rgb::hex(0xb8c0ca), 3);
        roundedRect(cr, topPt.x - 15, topPt.y - 26, 30, 22, 5);
        shape(cr, palette::danfoYellow, 3);
    };
    post(farBase, farTop);
    // The boom: a thick striped bar.
    const double half = 15;
    double dx = nearTop.x - farTop.x, dy = nearTop.y - farTop.y;
    double len = std::hypot(dx, dy);
    double nx = -dy / len * half, ny = dx / len * half;
    std::vector<Pt> bar = {{farTop.x + nx, farTop.y + ny},
                           {nearTop.x + nx, nearTop.y + ny},
                           {nearTop.x - nx, nearTop.y - ny},
                           {farTop.x - nx, farTop.y - ny}};
    polygon(cr, bar);
    fillFlat(cr, palette::white);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    const int stripes = 13;
    for (int k = 0; k < stripes; k += 2) {
        double t0 = double(k) / stripes, t1 = double(k + 1) / stripes;
        polygon(cr, {{farTop.x + dx * t0 + 2 * nx, farTop.y + dy * t0 + 2 * ny},
                     {farTop.x + dx * t1 + 2 * nx, farTop.y + dy * t1 + 2 * ny},
                     {farTop.x + dx * t1 - 2 * nx, farTop.y + dy * t1 - 2 * ny - 14},
                     {farTop.x + dx * t0 - 2 * nx, farTop.y + dy * t0 - 2 * ny - 14}});
    }
    setColour(cr, palette::okadaRed);
    cairo_fill(cr);
    // Light along the top edge, shade along the bottom.
    cairo_move_to(cr, farTop.x - nx * 0.6, farTop.y - ny * 0.6);
    cairo_line_to(cr, nearTop.x - nx * 0.6, nearTop.y - ny * 0.6);
    strokeLine(cr, Rgb::hex(0xffffff, 0.4), 5);
    cairo_move_to(cr, farTop.x + nx * 0.8, farTop.y + ny * 0.8);
    cairo_line_to(cr, nearTop.x + nx * 0.8, nearTop.y + ny * 0.8);
    strokeLine(cr, palette::outline.withAlpha(0.3), 6);
    cairo_restore(cr);
    polygon(cr, bar);
    strokeOutline(cr, kOutline);
    cairo_new_path(cr);
    post(nearBase, nearTop);
    // A height sign hung from the middle of the boom.
    Pt mid{farTop.x + dx * 0.5, farTop.y + dy * 0.5};
    roundedRect(cr, mid.x - 40, mid.y + 18, 80, 44, 8);
    shape(cr, palette::danfoYellow, 3);
    drawText(cr, Face::Black, 22, "2.0m", mid.x, mid.y + 48, Align::Center, palette::outline);
    return pic;
}

Picture drawOverheadBar() {
    // Drawn behind the road where it shows at all: only the boom's soft shadow.
    Picture pic(240, 60);
    groundShadow(pic.cr(), 120, 30, 116, 26, 0.22);
    return pic;
}

} // namespace

void makeObstacles(Output& out) {
    Picture barrel = drawBarrel(), tyre = drawTyreStack(), hole = drawPothole(),
            block = drawBlock(BlockPart::Both), crevice = drawCrevice(), ramp = drawRamp(),
            overhead = drawOverheadStand();
    out.png(kBarrel.file, barrel);
    out.png(kTyre.file, tyre);
    out.png(kPothole.file, hole);
    out.png(kBlock.file, drawBlock(BlockPart::Upper));
    out.png("block_lower.png", drawBlock(BlockPart::Lower));
    out.png(kCrevice.file, crevice);
    out.png(kRamp.file, ramp);
    out.png(kOverhead.file, overhead);
    out.png("overhead_bar.png", drawOverheadBar());
    makeObstacleReviewsWith(out, barrel, tyre, hole, block, crevice, ramp, overhead);
}

} // namespace art::obstacles
