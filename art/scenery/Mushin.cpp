// District 1, MUSHIN: a hot, busy afternoon in a dense market town. Its own hazy sky, a sea of
// rust roofs, the painted compound walls, and an ambient loop (smoke, a flag, birds) that
// wraps seamlessly, since this district's timeline loops.

#include "scenery/Backdrops.h"
#include "scenery/Districts.h"
#include "scenery/Pieces.h"

#include <cmath>
#include <vector>

namespace art::scenery {

namespace {

const Rgb kHotHaze = Rgb::hex(0xf6e2b8);

Picture hotSky() {
    Picture p(1920, 1080);
    cairo_t* cr = p.cr();
    verticalGradient(cr, 0, 0, 1920, 1080,
                     {{0, Rgb::hex(0x3d8fcf)},
                      {0.4, Rgb::hex(0x86bfe0)},
                      {0.7, Rgb::hex(0xe8e0c0)},
                      {1, Rgb::hex(0xfbd99a)}});
    // A white-hot sun with a wide glare.
    glow(cr, 420, 180, 560, Rgb::hex(0xfff3c8, 0.6));
    glow(cr, 420, 180, 200, Rgb::hex(0xffffff, 0.8));
    cairo_arc(cr, 420, 180, 70, 0, 2 * M_PI);
    setColour(cr, Rgb::hex(0xfffbe8));
    cairo_fill(cr);
    // Dust haze low over the roofs.
    verticalGradient(cr, 0, 560, 1920, 520,
                     {{0, kHotHaze.withAlpha(0)}, {1, kHotHaze.withAlpha(0.7)}});
    return p;
}

// A small house of the roofscape: walls, a pitched tin roof, a window or two.
void house(cairo_t* cr, double x, double base, double w, double h, const Rgb& wall, uint32_t seed) {
    box(cr, x, base - h, w, h + 4, wall, 3);
    double roofH = 24 + 18 * unit(seed);
    cairo_move_to(cr, x - 10, base - h + 4);
    cairo_line_to(cr, x + w * (0.3 + 0.4 * unit(seed + 1)), base - h - roofH);
    cairo_line_to(cr, x + w + 10, base - h + 4);
    cairo_close_path(cr);
    shape(cr, unit(seed + 2) < 0.75 ? palette::roofRust : Rgb::hex(0xb8b2a4), 3);
    int windows = std::max(1, int(w / 50));
    for (int i = 0; i < windows; ++i) {
        double wx = x + (i + 0.5) * w / windows - 12;
        box(cr, wx, base - h + 18, 24, 22, Rgb::hex(0x6f8fa0), 2);
    }
}

Picture roofscape() {
    const int w = 1920, h = 420;
    Picture p(w, h);
    cairo_t* cr = p.cr();
    double base = h - 20;
    const Rgb walls[] = {palette::wallCream, palette::wallPink,  palette::wallTeal,
                         Rgb::hex(0xe8c07a), Rgb::hex(0xd8d2c4), Rgb::hex(0xb8d8a0)};
    // The far town, pale with dust.
    Picture far(w, h);
    cairo_t* fc = far.cr();
    // A telecom mast, red and white.
    for (int i = 0; i < 8; ++i) {
        cairo_rectangle(fc, 286, 20 + i * 40, 18, 40);
        fillFlat(fc, i % 2 ? palette::white : palette::okadaRed);
        cairo_new_path(fc);
    }
    cairo_rectangle(fc, 286, 20, 18, 320);
    strokeOutline(fc, 2.5);
    cairo_new_path(fc);
    ellipse(fc, 316, 90, 12, 16);
    shape(fc, palette::white, 2);
    // A mosque's dome and minaret.
    box(fc, 1500, base - 250, 30, 250, palette::wallCream, 3);
    cairo_arc(fc, 1515, base - 250, 22, M_PI, 2 * M_PI);
    shape(fc, palette::green, 3);
    cairo_arc(fc, 1610, base - 130, 70, M_PI, 2 * M_PI);
    cairo_close_path(fc);
    shape(fc, palette::green.lighter(0.1), 3);
    box(fc, 1540, base - 130, 140, 130, palette::wallCream, 3);
    for (int i = 0; i < 30; ++i) {
        double x = i * 66 - 20 + 20 * unit(i + 100);
        house(fc, x, base - 60, 60 + 40 * unit(i + 110), 60 + 70 * unit(i + 120),
              walls[hash(i + 130) % 6], i + 140);
    }
    haze(far, kHotHaze, 0.5);
    cairo_set_source_surface(cr, far.surface(), 0, 0);
    cairo_paint(cr);
    // A billboard over the roofs.
    box(cr, 930, base - 210, 10, 120, Rgb::hex(0x5b5b60), 2);
    box(cr, 1100, base - 210, 10, 120, Rgb::hex(0x5b5b60), 2);
    box(cr, 860, base - 320, 320, 120, palette::danfoYellow);
    drawText(cr, Face::Title, 54, "Buy Naija!", 1020, base - 248, Align::Center, palette::green, 3);
    // The flag's pole (the flag itself waves in the layout).
    box(cr, 1317, base - 300, 6, 200, Rgb::hex(0xb0b6bb), 2);
    // The near roofs.
    for (int i = 0; i < 22; ++i) {
        double x = i * 92 - 30 + 24 * unit(i + 200);
        house(cr, x, base + 6, 80 + 50 * unit(i + 210), 90 + 110 * unit(i + 220),
              walls[hash(i + 230) % 6], i + 240);
    }
    // The chimney of a bakery's wood oven; its smoke rises in the layout.
    box(cr, 548, base - 232, 24, 140, Rgb::hex(0x9a8a7a), 3);
    box(cr, 542, base - 240, 36, 14, Rgb::hex(0x6b5a4a), 3);
    // Electricity poles and their sagging wires.
    std::vector<double> poles = {120, 620, 1120, 1620};
    for (double x : poles)
        box(cr, x, base - 230, 10, 236, Rgb::hex(0x6b5440), 2.5);
    setColour(cr, palette::outline);
    cairo_set_line_width(cr, 2);
    for (double dy : {0.0, 14.0, 28.0}) {
        cairo_move_to(cr, -20, base - 200 + dy);
        for (size_t i = 0; i < poles.size(); ++i)
            cairo_curve_to(cr, poles[i] - 300, base - 160 + dy, poles[i] - 200, base - 160 + dy,
                           poles[i] + 5, base - 222 + dy);
        cairo_curve_to(cr, 1800, base - 170 + dy, 1900, base - 170 + dy, 1940, base - 190 + dy);
        cairo_stroke(cr);
    }
    for (double x : poles)
        box(cr, x - 24, base - 226, 58, 8, Rgb::hex(0x6b5440), 2);
    return p;
}

// A puff's cycle: rising from `from` to `to`, growing and fading in then out, once per
// period, starting at phase; written as keyframes over [0, duration] that wrap seamlessly.
void puffTracks(Layout& layout, const std::string& path, double fromX, double fromY, double toX,
                double toY, int period, int phase, int duration) {
    std::vector<Key> position, opacity, scale;
    auto at = [&](double t, int frame, const std::string& ease) {
        position.push_back(
            {frame, numberPair(fromX + (toX - fromX) * t, fromY + (toY - fromY) * t), ease});
        double fade = t < 0.3 ? t / 0.3 : (1 - t) / 0.7;
        opacity.push_back({frame, int(std::lround(180 * fade))});
        scale.push_back({frame, 0.3 + 0.7 * t});
    };
    // Cycles start at phase - period, phase, phase + period, ...
    for (int start = phase - period; start < duration; start += period) {
        int end = start + period - 1;
        int a = std::max(start, 0), b = std::min(end, duration);
        if (a > b)
            continue;
        int peak = start + int(std::lround(0.3 * (period - 1)));
        auto t = [&](int frame) { return double(frame - start) / (period - 1); };
        at(t(a), a, "linear");
        if (peak > a && peak < b)
            at(t(peak), peak, "linear");
        at(t(b), b, b == end ? "step" : "linear");
    }
    layout.track(path, "position", std::move(position));
    layout.track(path, "opacity", std::move(opacity));
    layout.track(path, "scale", std::move(scale));
}

} // namespace

void makeMushin(Output& out) {
    const int duration = 600;
    DistrictBuilder d(out, "mushin", 380, duration);
    Layout& layout = d.layout();

    d.sky("sky4", hotSky(), {1.0, 0.95, 0.86});
    d.sprite("roofs", d.picture("roofs", roofscape()), 0, 500, kBackdropZ);
    // The flag on its pole waves: squeezed and tilted back and forth, back where it began.
    std::string flagName = d.picture("flag", flag());
    layout.root().add(sprite("flag", flagName).anchor(0, 1).pos(1322, 820).z(kBackdropZ + 1));
    std::vector<Key> wave, tilt;
    for (int f = 0; f <= duration; f += 30) {
        wave.push_back({f, numberPair((f / 30) % 2 ? 0.82 : 1.0, 1), "inOut"});
        tilt.push_back({f, (f / 30) % 2 ? 4.0 : -2.0, "inOut"});
    }
    layout.track("flag", "scale", std::move(wave));
    layout.track("flag", "rotation", std::move(tilt));
    // Smoke from a cooking fire behind the roofs.
    std::string puff = d.picture("smoke", smokePuff());
    for (int i = 0; i < 3; ++i) {
        std::string name = "smoke" + std::to_string(i + 1);
        layout.root().add(sprite(name, puff).pos(560, 770).opacity(0).z(kBackdropZ - 1));
        puffTracks(layout, name, 560, 770, 600 + 20 * i, 930, 300, i * 100, duration);
    }
    // Birds crossing from off screen right to off screen left: the loop's seam is unseen.
    for (int i = 0; i < 3; ++i) {
        std::string name = "bird" + std::to_string(i + 1);
        layout.root().add(
            sprite(name, kBirdUp).pos(2000, 900).scale(0.8).colour(90, 80, 76).z(kDecorZ));
        gullFlight(layout, name, 2000 + i * 70, 880 + i * 36, -120 - i * 60, 940 - i * 20, 0,
                   duration, duration);
    }

    d.wall("wall1", compoundWall(1), 0, 340);
    d.wall("wall2", compoundWall(2), 1920, 340);
    d.piece("rockHouse", rockHousePiece(Mood::Hot));
    d.piece("building", townBuildingPiece(1, Mood::Hot));
    d.piece("Trees1", treesPiece(1, Mood::Hot));
    d.piece("Trees2", treesPiece(2, Mood::Hot));
    d.piece("market", marketPiece(Mood::Hot));
    for (int i = 2; i <= 5; ++i)
        d.piece("building" + std::to_string(i), townBuildingPiece(i, Mood::Hot));
    for (int i = 0; i < 4; ++i)
        d.board("Bustop" + std::to_string(i + 1), busStopBoard(i, Mood::Hot));
    d.write("Scene4.csb");
}

} // namespace art::scenery
