// District 3, LEKKI: a coastal evening. A sunset sky over the sea, the Lekki-Ikoyi bridge and
// the new towers far away; the coast's pieces in the warm evening light.

#include "scenery/Backdrops.h"
#include "scenery/Districts.h"
#include "scenery/Pieces.h"

#include <cmath>
#include <vector>

namespace art::scenery {

namespace {

const Rgb kEvening = Rgb::hex(0xf6b888);

Picture sunsetSky() {
    Picture p(1920, 1080);
    cairo_t* cr = p.cr();
    verticalGradient(cr, 0, 0, 1920, 1080,
                     {{0, palette::sunsetTop},
                      {0.35, Rgb::hex(0xb0669a)},
                      {0.6, Rgb::hex(0xf2867a)},
                      {0.8, palette::sunsetBottom},
                      {1, Rgb::hex(0xffd89a)}});
    // The sun low over the sea, banded by thin clouds.
    glow(cr, 820, 300, 520, Rgb::hex(0xffe0a0, 0.55));
    // The glints in seaAndBridge are centred on this same x of 820, so move the sun and its path
    // together.
    cairo_arc(cr, 820, 300, 100, 0, 2 * M_PI);
    fillShaded(cr, Rgb::hex(0xffe27a), 0.35, 0.1);
    cairo_new_path(cr);
    for (int i = 0; i < 4; ++i) {
        // With unit() between 0 and 1, left ends fall at 560 to 680 and widths at 380 to 540, so
        // each band overshoots the disc, which spans x 720 to 920.
        roundedRect(cr, 560 + 120 * unit(i + 3), 250 + i * 30, 380 + 160 * unit(i + 4), 9, 4.5);
        setColour(cr, Rgb::hex(0xd86a7a, 0.55));
        cairo_fill(cr);
    }
    return p;
}

Picture seaAndBridge() {
    const int w = 1920, h = 380;
    Picture p(w, h);
    cairo_t* cr = p.cr();
    double sea = h - 100;
    // Far: the cable-stayed bridge on the left, new towers on the right, hazed pink.
    Picture far(w, h);
    // The far layer has its own picture so that haze() fades the bridge and towers but not the sea
    // painted afterwards.
    cairo_t* fc = far.cr();
    const Rgb steel = Rgb::hex(0xe8e4e0);
    double deck = sea - 40, pylon = 300, pylonTop = 40;
    cairo_move_to(fc, pylon - 16, sea);
    cairo_line_to(fc, pylon - 6, pylonTop);
    cairo_line_to(fc, pylon + 6, pylonTop);
    cairo_line_to(fc, pylon + 16, sea);
    cairo_close_path(fc);
    shape(fc, steel, 3);
    cairo_set_line_width(fc, 1.8);
    setColour(fc, steel.darker(0.25));
    // Cables come in pairs: i = 1 leaves the pylon at y 59 and meets the deck 30 px to either
    // side, i = 9 leaves at y 131 and lands 270 px out.
    for (int i = 1; i <= 9; ++i) {
        double y = pylonTop + 10 + i * 9;
        cairo_move_to(fc, pylon, y);
        cairo_line_to(fc, pylon - i * 30, deck);
        cairo_move_to(fc, pylon, y);
        cairo_line_to(fc, pylon + i * 30, deck);
    }
    cairo_stroke(fc);
    box(fc, -10, deck, 640, 14, steel, 3);
    for (double x = 60; x < 620; x += 140)
        box(fc, x, deck + 14, 12, sea - deck - 14, steel.darker(0.1), 2);
    skyline(fc, 1000, 1900, sea, 240, 37, false);
    haze(far, kEvening, 0.55);
    cairo_set_source_surface(cr, far.surface(), 0, 0);
    cairo_paint(cr);
    // The sea, catching the sun's path.
    verticalGradient(cr, 0, sea, w, h - sea,
                     {{0, Rgb::hex(0xd98a8a)}, {0.4, Rgb::hex(0x8a6aa0)}, {1, Rgb::hex(0x4a5a9a)}});
    for (int i = 0; i < 40; ++i) {
        // t runs from the horizon (0) to the front (1) and widens the path: at t = 0.5 a glint
        // lies at y 330, centred within 115 px of x 820, 70 px long and 3 thick.
        double t = unit(i + 800), y = sea + 8 + t * (h - sea - 16);
        double x = 820 + (unit(i + 810) - 0.5) * (80 + 300 * t);
        setColour(cr, Rgb::hex(0xffe0a0, 0.7));
        cairo_set_line_width(cr, 2 + 2 * t);
        cairo_move_to(cr, x - 20 - 30 * t, y);
        cairo_line_to(cr, x + 20 + 30 * t, y);
        cairo_stroke(cr);
    }
    // Palms along the shore in silhouette.
    for (int i = 0; i < 6; ++i) {
        double x = 760 + i * 230 * unit(i + 20) + i * 60;
        palmTree(cr, x, h, 150 + 60 * unit(i + 30), (unit(i + 40) - 0.5) * 60, Rgb::hex(0x3a4a3a));
    }
    // Comes last so the hazed layer, the sea and the palms share one cast.
    tint(p, {0.95, 0.85, 0.85});
    return p;
}

} // namespace

void makeLekki(Output& out) {
    const int duration = 600;
    DistrictBuilder d(out, "lekki", 620, duration);
    Layout& layout = d.layout();

    d.sky("background2", sunsetSky(), {1.0, 0.84, 0.78});
    // Layout y runs upward, so the waterline, 100 px above the picture's foot, lands at 700, where
    // the sailboat floats. The sun's centre is at 1080 - 300 = 780 with radius 100, so its lowest
    // 20 px sink behind the sea.
    d.sprite("sea", d.picture("sea", seaAndBridge()), 0, 600, kBackdropZ);
    std::string boat = d.picture("sailboat", sailingBoat());
    layout.root().add(sprite("sailboat", boat).pos(560, 700).scale(0.55).z(kDecorZ));
    layout.track("sailboat", "position",
                 {{0, numberPair(560, 700), "inOut"}, {duration, numberPair(420, 702)}});
    std::vector<Key> rock;
    // Ten steps of 60 frames end on an even key, so the last angle equals the first (-3). A
    // duration that is an odd multiple of 60 would break that match.
    for (int f = 0; f <= duration; f += 60)
        rock.push_back({f, (f / 60) % 2 ? 3.0 : -3.0, "inOut"});
    layout.track("sailboat", "rotation", std::move(rock));
    for (int i = 0; i < 4; ++i) {
        std::string name = "gull" + std::to_string(i + 1);
        layout.root().add(
            sprite(name, kBirdUp).pos(-100, 900).scale(0.7).colour(70, 50, 70).z(kDecorZ));
        gullFlight(layout, name, -100 - i * 80, 880 + i * 30, 2040 + i * 60, 960 - i * 20, i * 40,
                   duration, duration);
    }

    d.piece("rockHouse", villaPiece(Mood::Sunset));
    d.piece("Beach", beachPiece(Mood::Sunset));
    d.piece("Trees1", treesPiece(1, Mood::Sunset));
    d.piece("Trees2", treesPiece(2, Mood::Sunset));
    d.piece("market", craftMarketPiece(Mood::Sunset));
    d.piece("Foga", fogaPiece(Mood::Sunset));
    d.piece("Cafe", cafePiece(Mood::Sunset, "SUYA SPOT"));
    // Boards 1 to 4 take variants 2, 3, 0, 1, while Marina passes i unshifted, so the same stop
    // number looks different here.
    for (int i = 0; i < 4; ++i)
        d.board("Bustop" + std::to_string(i + 1), busStopBoard((i + 2) % 4, Mood::Sunset));
    d.write("lekki.csb");
}

} // namespace art::scenery
