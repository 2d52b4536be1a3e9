// District 2, LERE: night around the National Stadium. A starry sky with the moon, the dark
// town beyond, the stadium's lit perimeter wall, and lights that twinkle and blink.

#include "scenery/Backdrops.h"
#include "scenery/Districts.h"
#include "scenery/Pieces.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace art::scenery {

namespace {

// Scatters count stars over the full width, above maxY. The same seed gives the same sky, since
// each value comes from unit() at an index built from seed and i.
void stars(cairo_t* cr, int count, uint32_t seed, double maxY, double bright) {
    for (int i = 0; i < count; ++i) {
        double x = unit(seed + i * 3) * 1920, y = unit(seed + i * 3 + 1) * maxY;
        // Multiplying two values favours small stars: r ranges from 1 to 3.2, and the cross of
        // rays below needs a product above about 0.64.
        double r = 1 + 2.2 * unit(seed + i * 3 + 2) * unit(seed + i * 5);
        setColour(cr, Rgb::hex(0xfffbe8, bright * (0.5 + 0.5 * unit(seed + i * 7))));
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
        if (r > 2.4) {
            cairo_set_line_width(cr, 1.2);
            cairo_move_to(cr, x - r * 3, y);
            cairo_line_to(cr, x + r * 3, y);
            cairo_move_to(cr, x, y - r * 3);
            cairo_line_to(cr, x, y + r * 3);
            cairo_stroke(cr);
        }
    }
}

Picture nightSky() {
    Picture p(1920, 1080);
    cairo_t* cr = p.cr();
    verticalGradient(
        cr, 0, 0, 1920, 1080,
        {{0, palette::nightTop}, {0.6, palette::nightBottom}, {1, Rgb::hex(0x4a4f8a)}});
    // Stars stop at y 700, where the city glow begins; the glow starts at zero alpha, so no edge
    // shows there.
    stars(cr, 160, 11, 700, 0.9);
    // City glow along the horizon.
    verticalGradient(cr, 0, 700, 1920, 380,
                     {{0, Rgb::hex(0xff9a5a, 0)}, {1, Rgb::hex(0xff9a5a, 0.35)}});
    return p;
}

// Brighter stars that twinkle over the sky.
Picture twinkles(uint32_t seed) {
    Picture p(1920, 700);
    cairo_t* cr = p.cr();
    for (int i = 0; i < 14; ++i) {
        // Star i reads indices seed + 3i and seed + 3i + 1. Two seeds a multiple of 3 apart would
        // repeat positions: with 5 and 8, star 1 of the first would sit on star 0 of the second.
        // The layout uses 5 and 9.
        double x = unit(seed + i * 3) * 1900 + 10, y = unit(seed + i * 3 + 1) * 600 + 20;
        glow(cr, x, y, 14, Rgb::hex(0xfffbe8, 0.8));
        star(cr, x, y, 7, 2, 4);
        setColour(cr, Rgb::hex(0xffffff));
        cairo_fill(cr);
    }
    return p;
}

Picture nightTown() {
    const int w = 1920, h = 400;
    Picture p(w, h);
    cairo_t* cr = p.cr();
    double base = h - 20;
    skyline(cr, -20, 1940, base, 300, 71, true);
    // A mast with its warning lamp (the lamp blinks in the layout).
    cairo_move_to(cr, 1200, base);
    cairo_line_to(cr, 1200, 20);
    strokeOutline(cr, 5, Rgb::hex(0x9aa3aa));
    cairo_new_path(cr);
    tint(p, {0.3, 0.36, 0.62});
    // Lit windows come back after the tint.
    for (int i = 0; i < 220; ++i) {
        // The product of two values crowds the windows towards the ground line.
        double x = unit(i + 2000) * w, y = base - unit(i + 2100) * unit(i + 2200) * 260;
        // Clamping keeps the pixel lookup inside the picture even if x or y lands on its edge.
        uint32_t px = uint32_t(std::clamp(x, 0.0, w - 1.0)),
                 py = uint32_t(std::clamp(y, 0.0, h - 1.0));
        const auto* row = reinterpret_cast<const uint32_t*>(p.data() + py * p.stride());
        // The top byte is alpha: a window is kept only where its corner falls on a fully opaque
        // pixel, so none starts in open sky and fewer than 220 may be drawn.
        if ((row[px] >> 24) < 255)
            continue;
        cairo_rectangle(cr, x, y, 6, 5);
        setColour(cr, Rgb::hex(0xffd27a, 0.9));
        cairo_fill(cr);
    }
    return p;
}

// The moon with its halo, on its own so the sky's tint does not dim it.
Picture moon() {
    Picture p(520, 520);
    cairo_t* cr = p.cr();
    glow(cr, 260, 260, 258, Rgb::hex(0xdfe6ff, 0.35));
    cairo_arc(cr, 260, 260, 70, 0, 2 * M_PI);
    fillShaded(cr, Rgb::hex(0xfff6d8), 0.2, 0.1);
    // fillShaded leaves the path in place. Without this, the first crater's fill would include the
    // moon's disc and paint it over.
    cairo_new_path(cr);
    const double craters[][3] = {{240, 240, 14}, {288, 286, 10}, {282, 230, 7}};
    for (const auto& c : craters) {
        cairo_arc(cr, c[0], c[1], c[2], 0, 2 * M_PI);
        setColour(cr, Rgb::hex(0xe8dcb8));
        cairo_fill(cr);
    }
    return p;
}

Picture redLamp() {
    Picture p(60, 60);
    glow(p.cr(), 30, 30, 30, Rgb::hex(0xff4a3a, 0.9));
    cairo_arc(p.cr(), 30, 30, 5, 0, 2 * M_PI);
    setColour(p.cr(), Rgb::hex(0xffd0c8));
    cairo_fill(p.cr());
    return p;
}

} // namespace

void makeLere(Output& out) {
    const int duration = 600;
    DistrictBuilder d(out, "lere", 500, duration);
    Layout& layout = d.layout();

    d.sky("night_sky", nightSky(), {0.45, 0.5, 0.72});
    d.sprite("moon", d.picture("moon", moon()), 1300, 620, kSkyZ + 1);
    std::string twinkleA = d.picture("twinkle_a", twinkles(5));
    std::string twinkleB = d.picture("twinkle_b", twinkles(9));
    d.sprite("twinkle1", twinkleA, 0, 380, kSkyZ + 1);
    d.sprite("twinkle2", twinkleB, 0, 380, kSkyZ + 1, 0);
    std::vector<Key> a, b;
    // The two layers cross-fade in opposite phase, so one is at 255 while the other is dim. Eight
    // steps of 75 frames bring both back to their starting values.
    for (int f = 0; f <= duration; f += 75) {
        bool up = (f / 75) % 2;
        a.push_back({f, up ? 60 : 255, "inOut"});
        b.push_back({f, up ? 255 : 40, "inOut"});
    }
    layout.track("twinkle1", "opacity", std::move(a));
    layout.track("twinkle2", "opacity", std::move(b));
    d.sprite("town", d.picture("town", nightTown()), 0, 560, kBackdropZ);
    // The mast's warning lamp blinks once a second.
    std::string lamp = d.picture("red_lamp", redLamp());
    // The lamp's centre is 30 px into its picture, so it sits at (1200, 940). That is the mast's
    // tip: x 1200, and 560 + 400 - 20 = 940 in upward layout y. Moving the town means moving the
    // lamp.
    d.sprite("mast_lamp", lamp, 1170, 910, kBackdropZ + 1);
    std::vector<Key> blink;
    for (int f = 0; f <= duration; f += 30)
        blink.push_back({f, (f / 30) % 2 == 0, "step"});
    layout.track("mast_lamp", "visible", std::move(blink));
    // A plane crossing high up, its light blinking too.
    layout.root().add(sprite("plane", lamp).pos(-40, 1000).scale(0.6).z(kSkyZ + 2));
    layout.track("plane", "position",
                 {{0, numberPair(-40, 1000)}, {duration, numberPair(1100, 1040)}});
    std::vector<Key> planeBlink;
    // Bright for one 20-frame step in three, dimmed to 90 for the other two; the light never goes
    // out fully.
    for (int f = 0; f <= duration; f += 20)
        planeBlink.push_back({f, (f / 20) % 3 ? 90 : 255, "step"});
    layout.track("plane", "opacity", std::move(planeBlink));

    // The game places the walls at y 242.58 and 240.58.
    d.wall("wall1", stadiumWall(1), 0, 242.58);
    // Starts at 1920 because a wall is exactly one screen wide, so the two tiles meet edge to
    // edge.
    d.wall("wall2", stadiumWall(2), 1920, 240.58);
    d.piece("national", nationalStadiumPiece());
    // "statdium" is the gate and "stadium" below is the floodlight stand: two separate nodes, told
    // apart by that spelling.
    d.piece("statdium", stadiumGatePiece());
    d.piece("building", officeBlockPiece());
    d.piece("stadium", floodlightStandPiece());
    d.board("Bustop", busStopBoard(1, Mood::Night));
    d.write("Scene3.csb");
}

} // namespace art::scenery
