// District 0, MARINA: a sunny morning on the lagoon shore, Lagos Island's towers across the
// water. The layout has no sky of its own: the shared morning sky shows through.

#include "scenery/Backdrops.h"
#include "scenery/Districts.h"
#include "scenery/Pieces.h"

#include <cmath>

namespace art::scenery {

namespace {

const Rgb kHaze = Rgb::hex(0xcfe4f2);

// The lagoon with the island skyline beyond it; stands at y 240 of the screen.
Picture lagoonBackdrop() {
    const int w = 1920, h = 460;
    Picture p(w, h);
    cairo_t* cr = p.cr();
    double shore = 300;
    // The skyline, drawn on its own and hazed into the distance.
    Picture towers(w, h);
    skyline(towers.cr(), 40, 1300, shore, 250, 17, false);
    skyline(towers.cr(), 1380, 1900, shore, 150, 23, false);
    // Two cranes on a building site.
    for (double cx : {760.0, 1500.0}) {
        cairo_t* t = towers.cr();
        cairo_move_to(t, cx, shore);
        cairo_line_to(t, cx, shore - 230);
        cairo_move_to(t, cx - 60, shore - 220);
        cairo_line_to(t, cx + 160, shore - 220);
        cairo_move_to(t, cx + 140, shore - 220);
        cairo_line_to(t, cx + 140, shore - 150);
        strokeOutline(t, 4, palette::danfoYellow.darker(0.2));
        cairo_new_path(t);
    }
    // Two landmarks of the Marina: the cathedral's spire and a slim tower with its mast.
    {
        cairo_t* t = towers.cr();
        const Rgb stone = Rgb::hex(0xe8dcc4);
        box(t, 1120, shore - 150, 120, 150, stone, 3);
        cairo_move_to(t, 1110, shore - 150);
        cairo_line_to(t, 1180, shore - 200);
        cairo_line_to(t, 1250, shore - 150);
        cairo_close_path(t);
        shape(t, palette::roofRust, 3);
        box(t, 1230, shore - 230, 44, 230, stone, 3);
        cairo_move_to(t, 1226, shore - 230);
        cairo_line_to(t, 1252, shore - 300);
        cairo_line_to(t, 1278, shore - 230);
        cairo_close_path(t);
        shape(t, stone.darker(0.1), 3);
        for (int i = 0; i < 3; ++i) {
            roundedRect(t, 1136 + i * 34, shore - 120, 18, 40, 9);
            shape(t, palette::glass.darker(0.2), 2);
        }
        box(t, 600, shore - 290, 56, 290, Rgb::hex(0xf4f2ec), 3);
        for (int i = 0; i < 6; ++i) {
            box(t, 624, shore - 380 + i * 15, 8, 15, i % 2 ? palette::white : palette::okadaRed,
                1.5);
        }
        for (double y = shore - 276; y < shore - 8; y += 14) {
            cairo_rectangle(t, 606, y, 44, 5);
            setColour(t, Rgb::hex(0x8fb0c8));
            cairo_fill(t);
        }
    }
    haze(towers, kHaze, 0.42);
    cairo_set_source_surface(cr, towers.surface(), 0, 0);
    cairo_paint(cr);
    // The far shore: a low green band with palms.
    cairo_move_to(cr, 0, shore + 6);
    for (double x = 0; x <= w; x += 80)
        cairo_line_to(cr, x, shore - 6 - 6 * unit(uint32_t(x) + 5));
    cairo_line_to(cr, w, shore + 10);
    cairo_line_to(cr, 0, shore + 10);
    cairo_close_path(cr);
    fillFlat(cr, palette::palm.mix(kHaze, 0.45));
    cairo_new_path(cr);
    // The lagoon: lighter and greener near the shore, sparkling.
    verticalGradient(cr, 0, shore + 4, w, h - shore - 4,
                     {{0, palette::lagoon.lighter(0.35)},
                      {0.4, palette::lagoon},
                      {1, palette::sea.darker(0.05)}});
    for (int i = 0; i < 70; ++i) {
        double x = unit(i + 500) * w, t = unit(i + 600);
        double y = shore + 14 + t * (h - shore - 30);
        double len = 20 + 50 * t;
        setColour(cr, palette::white.withAlpha(0.35 + 0.35 * unit(i + 700)));
        cairo_set_line_width(cr, 2 + 2 * t);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + len, y);
        cairo_stroke(cr);
    }
    // Wooden fishing stakes in the water.
    for (int i = 0; i < 9; ++i) {
        double x = 200 + i * 34 + 10 * unit(i + 40), y = shore + 60 + 10 * unit(i + 41);
        box(cr, x, y - 40, 6, 46, palette::trunk, 2);
    }
    return p;
}

} // namespace

void makeMarina(Output& out) {
    const int duration = 600;
    DistrictBuilder d(out, "marina", 260, duration);
    Layout& layout = d.layout();

    d.sprite("lagoon", d.picture("lagoon", lagoonBackdrop()), 0, 240, kBackdropZ);
    std::string canoe = d.picture("canoe", scenery::canoe());
    std::string ferry = d.picture("ferry", scenery::ferry());
    layout.root().add(sprite("canoe", canoe).pos(1400, 330).z(kDecorZ));
    layout.root().add(sprite("ferry", ferry).pos(260, 420).scale(0.8).z(kDecorZ - 1));
    layout.track("canoe", "position",
                 {{0, numberPair(1400, 330), "out"}, {duration, numberPair(1080, 334)}});
    layout.track("ferry", "position",
                 {{0, numberPair(260, 420), "inOut"}, {duration, numberPair(620, 420)}});
    // The canoe bobs on the water.
    std::vector<Key> bob;
    for (int f = 0; f <= duration; f += 50)
        bob.push_back({f, (f / 50) % 2 ? 2.5 : -2.5, "inOut"});
    layout.track("canoe", "rotation", std::move(bob));
    for (int i = 0; i < 3; ++i) {
        std::string name = "gull" + std::to_string(i + 1);
        layout.root().add(sprite(name, kBirdUp).pos(2000, 860).scale(0.9 - 0.15 * i).z(kDecorZ));
        gullFlight(layout, name, 2000 + i * 90, 860 + i * 40, -200 + i * 120, 900 + i * 30, i * 60,
                   duration - 60 + i * 20, duration);
    }

    d.piece("Bridge", bridgePiece(Mood::Day));
    d.piece("Foga", fogaPiece(Mood::Day));
    d.piece("Beach", beachPiece(Mood::Day));
    d.piece("Cafe", cafePiece(Mood::Day));
    for (int i = 0; i < 4; ++i)
        d.board("Bustop" + std::to_string(i + 1), busStopBoard(i, Mood::Day));
    d.write("GamePlay.csb");
}

} // namespace art::scenery
