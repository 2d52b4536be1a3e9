// The road tiles: one screen-wide strip of asphalt per district, lanes centred on the rider's
// ground lines, a painted kerb and laterite pavers on top. Each tile wraps: whatever crosses
// one edge is drawn again across the other, and every repeating pattern divides 1920.
#include "roads/RoadParts.h"

#include "core/Draw.h"

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace art::roads {

namespace {

struct Point {
    double x, y;
};

constexpr int kWidth = 1920;
constexpr double kGround[] = {40, 160, 280, 400, 520};
constexpr double kHalfLane = 60;
constexpr double kKerbAndPavement = 40;

struct RoadLook {
    const char* name;
    int lanes;
    Rgb asphalt;
    Rgb kerbA, kerbB; // the kerb's alternating paint
    double wear;      // 0 new tarmac .. 1 old, patched, cracked
    bool sand;        // sand blown over the kerb (the seaside)
    bool lightPools;  // street lights on the pavement (night)
    bool edgeLine;    // a yellow line along the kerb (new roads)
    unsigned seed;
};

// Calls draw at x offsets -1920, 0 and 1920 so that a feature crossing an edge wraps.
void wrapped(const std::function<void(double)>& draw) {
    for (double dx : {-double(kWidth), 0.0, double(kWidth)})
        draw(dx);
}

double uniform(std::mt19937& rng, double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
}

void drawAsphalt(cairo_t* cr, const RoadLook& look, double roadTop, double height,
                 std::mt19937& rng) {
    // Base: a touch lighter at the far side, as the light falls on it.
    cairo_rectangle(cr, 0, roadTop, kWidth, height - roadTop);
    cairo_pattern_t* base = cairo_pattern_create_linear(0, roadTop, 0, height);
    Rgb far = look.asphalt.lighter(0.06), near = look.asphalt.darker(0.06);
    cairo_pattern_add_color_stop_rgb(base, 0, far.r, far.g, far.b);
    cairo_pattern_add_color_stop_rgb(base, 1, near.r, near.g, near.b);
    cairo_set_source(cr, base);
    cairo_fill(cr);
    cairo_pattern_destroy(base);

    // Grit: small light and dark specks, fewer on new tarmac.
    int specks = int(2500 + 3500 * look.wear) * look.lanes / 3;
    for (int i = 0; i < specks; ++i) {
        double x = uniform(rng, 0, kWidth), y = uniform(rng, roadTop + 2, height);
        double r = uniform(rng, 0.8, 2.2);
        bool light = uniform(rng, 0, 1) < 0.5;
        Rgb c = light ? look.asphalt.lighter(0.35) : look.asphalt.darker(0.4);
        double alpha = uniform(rng, 0.15, 0.4);
        wrapped([&](double dx) {
            ellipse(cr, x + dx, y, r, r * 0.7);
            setColour(cr, c.withAlpha(alpha));
            cairo_fill(cr);
        });
    }
}

// Slightly darker, smoother bands where the wheels run: they show the lanes at a glance.
void drawWheelTracks(cairo_t* cr, const RoadLook& look, double height) {
    for (int lane = 0; lane < look.lanes; ++lane) {
        double y = height - kGround[lane];
        cairo_pattern_t* band = cairo_pattern_create_linear(0, y - 22, 0, y + 22);
        Rgb dark = look.asphalt.darker(0.25);
        cairo_pattern_add_color_stop_rgba(band, 0, dark.r, dark.g, dark.b, 0);
        cairo_pattern_add_color_stop_rgba(band, 0.5, dark.r, dark.g, dark.b, 0.32);
        cairo_pattern_add_color_stop_rgba(band, 1, dark.r, dark.g, dark.b, 0);
        cairo_rectangle(cr, 0, y - 22, kWidth, 44);
        cairo_set_source(cr, band);
        cairo_fill(cr);
        cairo_pattern_destroy(band);
    }
}

void drawPatchesAndCracks(cairo_t* cr, const RoadLook& look, double roadTop, double height,
                          std::mt19937& rng) {
    // Patches of newer tarmac, kept between the lane lines so they never cut a dash.
    int patches = int(1 + 5 * look.wear);
    for (int i = 0; i < patches; ++i) {
        int lane = int(uniform(rng, 0, look.lanes));
        double cy = height - kGround[lane] + uniform(rng, -20, 20);
        double w = uniform(rng, 90, 220), h = uniform(rng, 30, 60);
        double x = uniform(rng, 0, kWidth);
        Rgb tone = look.asphalt.darker(uniform(rng, 0.08, 0.18));
        // A rough-edged rectangle: corners nudged so it looks cut by hand.
        Point corners[4] = {
            {x, cy - h / 2}, {x + w, cy - h / 2}, {x + w, cy + h / 2}, {x, cy + h / 2}};
        for (Point& c : corners) {
            c.x += uniform(rng, -10, 10);
            c.y += uniform(rng, -5, 5);
        }
        wrapped([&](double dx) {
            cairo_new_path(cr);
            for (const Point& c : corners)
                cairo_line_to(cr, c.x + dx, c.y);
            cairo_close_path(cr);
            setColour(cr, tone);
            cairo_fill_preserve(cr);
            setColour(cr, look.asphalt.darker(0.5).withAlpha(0.45));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        });
    }
    // Oil drips down the middle of each lane, where vehicles stand in the go-slow.
    int stains = int(look.wear * 14);
    for (int i = 0; i < stains; ++i) {
        int lane = int(uniform(rng, 0, look.lanes));
        double x = uniform(rng, 0, kWidth), y = height - kGround[lane] - uniform(rng, 20, 36);
        double rx = uniform(rng, 14, 34), ry = rx * 0.3;
        double alpha = uniform(rng, 0.12, 0.25);
        wrapped([&](double dx) {
            ellipse(cr, x + dx, y, rx, ry);
            setColour(cr, Rgb::hex(0x1c1a1c).withAlpha(alpha));
            cairo_fill(cr);
        });
    }
    // Hairline cracks that wander along the road.
    int cracks = int(look.wear * 10);
    for (int i = 0; i < cracks; ++i) {
        std::vector<std::pair<double, double>> points;
        double x = uniform(rng, 0, kWidth), y = uniform(rng, roadTop + 20, height - 10);
        int steps = int(uniform(rng, 4, 9));
        for (int s = 0; s < steps; ++s) {
            points.push_back({x, y});
            x += uniform(rng, 12, 30);
            y += uniform(rng, -8, 8);
        }
        wrapped([&](double dx) {
            cairo_new_path(cr);
            for (auto [px, py] : points)
                cairo_line_to(cr, px + dx, py);
            setColour(cr, look.asphalt.darker(0.55).withAlpha(0.6));
            cairo_set_line_width(cr, 1.6);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
        });
    }
}

// A round iron cover seen from a low angle, in a lane's middle between the wheel tracks.
void drawManhole(cairo_t* cr, double cx, double cy, const Rgb& asphalt) {
    ellipse(cr, cx, cy, 40, 15);
    setColour(cr, asphalt.darker(0.35));
    cairo_fill(cr);
    ellipse(cr, cx, cy - 1, 35, 12);
    fillShaded(cr, Rgb::hex(0x6b6258), 0.2, 0.25);
    setColour(cr, palette::outline.withAlpha(0.7));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_save(cr);
    ellipse(cr, cx, cy - 1, 33, 11);
    cairo_clip(cr);
    setColour(cr, Rgb::hex(0x4c453e).withAlpha(0.8));
    cairo_set_line_width(cr, 2);
    for (double x = -40; x <= 40; x += 10) {
        cairo_move_to(cr, cx + x, cy - 14);
        cairo_line_to(cr, cx + x + 6, cy + 14);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawLaneLines(cairo_t* cr, const RoadLook& look, double height) {
    // Dashes 96 long every 160: twelve to a tile, so the pattern meets itself at the edges.
    const double period = 160, dash = 96, thickness = 8;
    for (int lane = 0; lane + 1 < look.lanes; ++lane) {
        double y = height - (kGround[lane] + kHalfLane);
        for (double x = 32; x < kWidth; x += period) {
            roundedRect(cr, x, y - thickness / 2, dash, thickness, 3);
            double fade = look.wear > 0.5 ? 0.78 : 0.95;
            setColour(cr, palette::laneWhite.withAlpha(fade));
            cairo_fill(cr);
        }
    }
    if (look.edgeLine) {
        double y = height - (kGround[look.lanes - 1] + kHalfLane) + 10;
        cairo_rectangle(cr, 0, y - 3, kWidth, 6);
        setColour(cr, palette::danfoYellow.withAlpha(0.92));
        cairo_fill(cr);
    }
}

void drawKerbAndPavement(cairo_t* cr, const RoadLook& look, double roadTop, std::mt19937& rng) {
    // The kerb: a painted face (blocks of 60, 32 to a tile) under a light top edge.
    const double kerbFaceTop = roadTop - 13, kerbTop = roadTop - 17;
    const double block = 60;
    for (int i = 0; i < kWidth / block; ++i) {
        cairo_rectangle(cr, i * block, kerbFaceTop, block, roadTop - kerbFaceTop);
        const Rgb& paint = i % 2 ? look.kerbB : look.kerbA;
        fillShaded(cr, paint, 0.15, 0.2);
        cairo_new_path(cr);
    }
    // Chipped paint on an old kerb.
    int chips = int(look.wear * 40);
    for (int i = 0; i < chips; ++i) {
        double x = uniform(rng, 0, kWidth), y = uniform(rng, kerbFaceTop + 2, roadTop - 2);
        double w = uniform(rng, 2, 6);
        wrapped([&](double dx) {
            ellipse(cr, x + dx, y, w, 1.6);
            setColour(cr, palette::kerb.darker(0.35).withAlpha(0.7));
            cairo_fill(cr);
        });
    }
    cairo_rectangle(cr, 0, kerbTop, kWidth, kerbFaceTop - kerbTop);
    setColour(cr, palette::kerb.lighter(0.2));
    cairo_fill(cr);
    // The kerb's shadow on the road.
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, roadTop, 0, roadTop + 14);
    cairo_pattern_add_color_stop_rgba(shade, 0, 0.1, 0.06, 0.04, 0.35);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0.1, 0.06, 0.04, 0);
    cairo_rectangle(cr, 0, roadTop, kWidth, 14);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    cairo_rectangle(cr, 0, roadTop - 1, kWidth, 2);
    setColour(cr, palette::outline.withAlpha(0.8));
    cairo_fill(cr);

    // Pavers: three staggered rows of laterite bricks, 32 wide (60 to a tile), the nearer rows
    // taller as the pavement comes towards the viewer; dark mortar shows between them.
    cairo_rectangle(cr, 0, 0, kWidth, kerbTop);
    setColour(cr, palette::roofRust.darker(0.45));
    cairo_fill(cr);
    const double paverWidth = 32;
    const int perRow = int(kWidth / paverWidth);
    const double rowTops[] = {2.5, 9, 16.5, kerbTop};
    for (int row = 0; row < 3; ++row) {
        double y0 = rowTops[row] + 0.75, h = rowTops[row + 1] - rowTops[row] - 1.5;
        std::vector<Rgb> tones;
        for (int i = 0; i < perRow; ++i)
            tones.push_back(palette::laterite.mix(palette::roofRust, uniform(rng, 0, 0.5))
                                .lighter(0.1 - row * 0.04));
        // Odd rows are staggered by half a paver: the last one wraps onto the first.
        for (int i = 0; i <= perRow; ++i) {
            double x = i * paverWidth - (row % 2 ? paverWidth / 2 : 0);
            roundedRect(cr, x + 0.75, y0, paverWidth - 1.5, h, 1.5);
            fillShaded(cr, tones[size_t(i % perRow)], 0.15, 0.1);
            cairo_new_path(cr);
        }
    }
    // The pavement's far edge gets the house outline.
    cairo_rectangle(cr, 0, 0, kWidth, 2.5);
    setColour(cr, palette::outline);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, kerbTop - 1, kWidth, 1.5);
    setColour(cr, palette::outline.withAlpha(0.6));
    cairo_fill(cr);
}

void drawSand(cairo_t* cr, double roadTop, std::mt19937& rng) {
    // Low drifts against the kerb, lit on top, and a dusting over the pavers, blown in from
    // the beach.
    for (int i = 0; i < 22; ++i) {
        double x = uniform(rng, 0, kWidth), w = uniform(rng, 70, 200);
        double h = uniform(rng, 5, 10);
        wrapped([&](double dx) {
            cairo_new_path(cr);
            cairo_move_to(cr, x + dx - w / 2, roadTop + h * 0.6);
            cairo_curve_to(cr, x + dx - w / 4, roadTop - h * 0.4, x + dx + w / 4, roadTop - h * 0.5,
                           x + dx + w / 2, roadTop + h * 0.6);
            cairo_curve_to(cr, x + dx + w / 4, roadTop + h * 1.1, x + dx - w / 4, roadTop + h * 1.1,
                           x + dx - w / 2, roadTop + h * 0.6);
            cairo_close_path(cr);
            fillShaded(cr, palette::sand, 0.3, 0.15);
            cairo_new_path(cr);
        });
    }
    for (int i = 0; i < 400; ++i) {
        double x = uniform(rng, 0, kWidth), y = uniform(rng, roadTop, roadTop + 40);
        double r = uniform(rng, 0.8, 1.8);
        wrapped([&](double dx) {
            ellipse(cr, x + dx, y, r, r * 0.7);
            setColour(cr, palette::sand.withAlpha(0.6));
            cairo_fill(cr);
        });
    }
    for (int i = 0; i < 24; ++i) {
        double x = uniform(rng, 0, kWidth), w = uniform(rng, 30, 90);
        double y = uniform(rng, 4, roadTop - 20), h = uniform(rng, 2, 4);
        wrapped([&](double dx) {
            ellipse(cr, x + dx, y, w / 2, h);
            setColour(cr, palette::sand.lighter(0.2).withAlpha(0.45));
            cairo_fill(cr);
        });
    }
}

void drawLightPools(cairo_t* cr, double roadTop, double height) {
    // Four lamps to a tile (every 480): warm pools spreading from the kerb down the road.
    for (double x = 240; x < kWidth; x += 480) {
        cairo_save(cr);
        cairo_translate(cr, x, roadTop + 30);
        cairo_scale(cr, 230, (height - roadTop) * 0.55);
        cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
        Rgb warm = Rgb::hex(0xffd98a);
        cairo_pattern_add_color_stop_rgba(glow, 0, warm.r, warm.g, warm.b, 0.3);
        cairo_pattern_add_color_stop_rgba(glow, 0.6, warm.r, warm.g, warm.b, 0.12);
        cairo_pattern_add_color_stop_rgba(glow, 1, warm.r, warm.g, warm.b, 0);
        cairo_set_source(cr, glow);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
        cairo_restore(cr);
    }
}

Picture drawRoad(const RoadLook& look) {
    const double roadTop = kKerbAndPavement; // picture row of the road's far edge
    const int height = int(kGround[look.lanes - 1] + kHalfLane + kKerbAndPavement);
    Picture picture(kWidth, height);
    cairo_t* cr = picture.cr();
    std::mt19937 rng(look.seed);

    drawAsphalt(cr, look, roadTop, height, rng);
    drawWheelTracks(cr, look, height);
    drawPatchesAndCracks(cr, look, roadTop, height, rng);
    // Manholes sit in a lane's middle, away from the dashes; one or two to a tile.
    int manholes = look.wear > 0.5 ? 2 : 1;
    for (int i = 0; i < manholes; ++i) {
        int lane = (i * 2 + int(look.seed)) % look.lanes;
        double x = 420 + i * 860 + (look.seed % 7) * 40;
        drawManhole(cr, x, height - kGround[lane] - 28, look.asphalt);
    }
    drawLaneLines(cr, look, height);
    if (look.lightPools)
        drawLightPools(cr, roadTop, height);
    drawKerbAndPavement(cr, look, roadTop, rng);
    if (look.sand)
        drawSand(cr, roadTop, rng);
    return picture;
}

} // namespace

void makeRoadTiles(Output& out) {
    const Rgb yellow = palette::danfoYellow, black = Rgb::hex(0x2e2a28);
    const Rgb red = palette::okadaRed, white = palette::white;
    const RoadLook looks[] = {
        // MARINA, by the sea: warm grey, sandy edge.
        {"2lanes.png", 2, Rgb::hex(0x5a5652), yellow, black, 0.35, true, false, false, 11},
        // MUSHIN: busy and worn, patched and cracked.
        {"3lanes.png", 3, Rgb::hex(0x55514e), yellow, black, 0.9, false, false, false, 23},
        // LERE at night: kept mid-tone so it reads under the dark sky, with lamp light.
        {"4lanes.png", 4, Rgb::hex(0x64646c), red, white, 0.5, false, true, false, 37},
        // LEKKI: new smooth tarmac.
        {"5lanes", 5, Rgb::hex(0x505058), red, white, 0.1, false, false, true, 41},
    };
    for (const RoadLook& look : looks)
        out.png(look.name, drawRoad(look));
}

} // namespace art::roads
