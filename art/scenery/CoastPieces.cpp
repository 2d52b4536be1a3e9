// The coast's pieces: a section of the Eko bridge over the lagoon, the FOGA gate, a beach with
// palms and umbrellas, and a roadside buka.

#include "scenery/Pieces.h"

#include <cmath>

namespace art::scenery {

namespace {

const Rgb kConcrete = Rgb::hex(0xd8d2c4);

} // namespace

Picture bridgePiece(Mood mood) {
    const int w = 1100, h = 390;
    Picture p(w, h);
    cairo_t* cr = p.cr();
    double g = h - kFoot;
    double deckTop = 190, deckBottom = 240;
    // The piers stand in the lagoon of the backdrop; only the ripples round them are drawn.
    // Piers: tapered columns with a cap, standing in the water.
    for (int i = 0; i < 5; ++i) {
        double cx = 230 + i * 160;
        cairo_move_to(cr, cx - 30, deckBottom);
        cairo_line_to(cr, cx + 30, deckBottom);
        cairo_line_to(cr, cx + 22, h);
        cairo_line_to(cr, cx - 22, h);
        cairo_close_path(cr);
        shape(cr, kConcrete.darker(0.08));
        box(cr, cx - 42, deckBottom, 84, 18, kConcrete.darker(0.15), 3);
        // The water line round the pier.
        ellipse(cr, cx, g - 10, 40, 7);
        setColour(cr, palette::white.withAlpha(0.75));
        cairo_fill(cr);
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(cr, cx + side * 50, g - 4);
            cairo_line_to(cr, cx + side * 80, g - 4);
            strokeOutline(cr, 3, palette::white.withAlpha(0.6));
            cairo_new_path(cr);
        }
    }
    // Embankments at both ends bring the deck down to the shore.
    for (int side = 0; side < 2; ++side) {
        double x0 = side ? w : 0, dir = side ? -1 : 1;
        cairo_move_to(cr, x0, deckBottom - 2);
        cairo_line_to(cr, x0 + dir * 60, deckBottom - 2);
        cairo_curve_to(cr, x0 + dir * 70, g - 40, x0 + dir * 120, g - 10, x0 + dir * 170, h);
        cairo_line_to(cr, x0, h);
        cairo_close_path(cr);
        shape(cr, palette::laterite.lighter(0.15));
        bush(cr, side ? w - 150 : 10, g + 8, 140, 36, palette::palm.lighter(0.1));
    }
    // Deck girder with its panel joints.
    box(cr, -6, deckTop, w + 12, deckBottom - deckTop, kConcrete);
    setColour(cr, kConcrete.darker(0.3));
    cairo_set_line_width(cr, 2);
    for (double x = 55; x < w; x += 110) {
        cairo_move_to(cr, x, deckTop + 6);
        cairo_line_to(cr, x, deckBottom - 4);
        cairo_stroke(cr);
    }
    cairo_rectangle(cr, -6, deckTop, w + 12, 10);
    shape(cr, kConcrete.lighter(0.2), 3);
    // Railing: posts and two rails, painted the bridge's blue.
    const Rgb rail = Rgb::hex(0x3d7fb8);
    for (double x = 10; x < w; x += 36) {
        box(cr, x, deckTop - 48, 8, 48, rail, 2);
    }
    for (double y : {deckTop - 50.0, deckTop - 26.0})
        box(cr, -6, y, w + 12, 9, rail, 2.5);
    // Lamp posts along the rail.
    for (int i = 0; i < 3; ++i)
        streetLamp(cr, 170 + i * 380, deckTop - 4, 110, false);
    // The green road sign of the bridge.
    box(cr, 676, deckTop - 118, 8, 70, Rgb::hex(0x6b7680), 2);
    box(cr, 866, deckTop - 118, 8, 70, Rgb::hex(0x6b7680), 2);
    signBoard(cr, 640, deckTop - 150, 270, 62, palette::greenDark, "EKO BRIDGE", palette::white);
    applyMood(p, mood);
    return p;
}

Picture fogaPiece(Mood mood) {
    const int w = 780, h = 430;
    Picture p(w, h);
    cairo_t* cr = p.cr();
    double g = h - kFoot;
    const Rgb pillar = palette::laterite.lighter(0.1);
    const Rgb trim = palette::wallCream;
    // Low flower beds at the pillars' feet.
    bush(cr, 0, g + 4, 110, 34, palette::leaf);
    bush(cr, 470, g + 4, 120, 34, palette::leaf);
    // Pillars with cream caps and bands.
    for (double x : {40.0, 460.0}) {
        box(cr, x, 110, 90, g - 110 + kFoot, pillar);
        for (double y = 160; y < g; y += 70) {
            cairo_rectangle(cr, x + 4, y, 82, 10);
            fillFlat(cr, pillar.darker(0.2));
            cairo_new_path(cr);
        }
        box(cr, x - 10, 96, 110, 22, trim, 3);
        box(cr, x - 14, g - 30, 118, 30 + kFoot, trim, 3);
    }
    // The arch: a curved beam across the pillars carrying the name.
    cairo_move_to(cr, 20, 120);
    cairo_curve_to(cr, 150, 40, 440, 40, 570, 120);
    cairo_line_to(cr, 570, 60);
    cairo_curve_to(cr, 440, -6, 150, -6, 20, 60);
    cairo_close_path(cr);
    shape(cr, palette::okadaRed);
    cairo_move_to(cr, 40, 118);
    cairo_curve_to(cr, 160, 52, 430, 52, 550, 118);
    strokeOutline(cr, 3, palette::gold);
    cairo_new_path(cr);
    drawText(cr, Face::Title, 74, "FOGA", 295, 96, Align::Center, palette::gold, 4);
    // Pennants strung under the arch.
    cairo_set_line_width(cr, 2);
    setColour(cr, palette::outline);
    cairo_move_to(cr, 130, 120);
    cairo_curve_to(cr, 230, 170, 360, 170, 460, 120);
    cairo_stroke(cr);
    const Rgb flags[] = {palette::green, palette::white, palette::danfoYellow, palette::buttonBlue};
    for (int i = 0; i < 9; ++i) {
        double t = (i + 0.5) / 9, u = 1 - t;
        double x = u * u * u * 130 + 3 * u * u * t * 230 + 3 * u * t * t * 360 + t * t * t * 460;
        double y = u * u * u * 120 + 3 * u * u * t * 170 + 3 * u * t * t * 170 + t * t * t * 120;
        cairo_move_to(cr, x - 10, y);
        cairo_line_to(cr, x + 10, y);
        cairo_line_to(cr, x, y + 26);
        cairo_close_path(cr);
        shape(cr, flags[i % 4], 2);
    }
    // The gatehouse kiosk beside the arch.
    double kx = 600, kw = 170, kTop = g - 190;
    box(cr, kx, kTop + 30, kw, g - kTop - 30 + kFoot, palette::wallTeal);
    cairo_move_to(cr, kx - 18, kTop + 36);
    cairo_line_to(cr, kx + kw / 2, kTop - 10);
    cairo_line_to(cr, kx + kw + 18, kTop + 36);
    cairo_close_path(cr);
    shape(cr, palette::roofRust);
    roundedRect(cr, kx + 22, kTop + 60, kw - 44, 62, 6);
    shape(cr, palette::glass, 3);
    box(cr, kx + 14, kTop + 122, kw - 28, 12, trim, 2.5);
    signBoard(cr, kx + 16, kTop + 146, kw - 32, 34, palette::white, "TICKETS", palette::okadaRed,
              2.5);
    // A palm behind the kiosk.
    palmTree(cr, 740, kTop + 30, 170, -30);
    applyMood(p, mood);
    return p;
}

Picture beachPiece(Mood mood) {
    const int w = 1060, h = 460;
    Picture p(w, h);
    cairo_t* cr = p.cr();
    double g = h - kFoot;
    // The dune: a broad sand mound sloping down to the road at both ends, a line of foam where
    // the water behind laps at it.
    auto dune = [&] {
        cairo_move_to(cr, -10, h);
        cairo_line_to(cr, -10, g - 10);
        cairo_curve_to(cr, 120, g - 100, 700, g - 110, w - 60, g - 60);
        cairo_curve_to(cr, w - 20, g - 40, w, g - 20, w + 10, g - 6);
        cairo_line_to(cr, w + 10, h);
        cairo_close_path(cr);
    };
    cairo_save(cr);
    cairo_translate(cr, 0, -12);
    dune();
    cairo_restore(cr);
    strokeOutline(cr, 6, palette::white.withAlpha(0.9));
    cairo_new_path(cr);
    dune();
    shape(cr, palette::sand);
    // Sand ripples.
    setColour(cr, palette::sand.darker(0.15));
    cairo_set_line_width(cr, 2.5);
    for (int i = 0; i < 12; ++i) {
        double x = 40 + unit(i + 300) * (w - 120), y = g - 50 + unit(i + 330) * 50;
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 12, y - 6, x + 28, y - 6, x + 40, y);
        cairo_stroke(cr);
    }
    // Palms on the dune.
    palmTree(cr, 150, g - 62, 270, 40);
    palmTree(cr, 520, g - 86, 240, -36, palette::palm.lighter(0.05));
    palmTree(cr, 900, g - 60, 290, -50);
    // Umbrellas, a deck chair and a cooler.
    groundShadow(cr, 340, g - 58, 90, 12);
    umbrella(cr, 340, g - 58, 170, 100, palette::okadaRed, palette::white);
    groundShadow(cr, 740, g - 70, 90, 12);
    umbrella(cr, 740, g - 70, 160, 95, palette::buttonBlue, palette::danfoYellow);
    // A deck chair: a wooden frame and a striped sling, seen from the side.
    {
        double cx = 300, cy = g - 44;
        cairo_move_to(cr, cx - 40, cy + 24);
        cairo_line_to(cr, cx + 30, cy - 60);
        cairo_move_to(cr, cx + 40, cy + 24);
        cairo_line_to(cr, cx - 10, cy - 20);
        cairo_move_to(cr, cx - 24, cy - 4);
        cairo_line_to(cr, cx + 50, cy - 4);
        strokeOutline(cr, 9);
        setColour(cr, palette::trunk.lighter(0.25));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        cairo_move_to(cr, cx + 26, cy - 56);
        cairo_curve_to(cr, cx + 10, cy - 30, cx - 4, cy - 8, cx - 20, cy - 6);
        cairo_line_to(cr, cx + 44, cy - 6);
        cairo_curve_to(cr, cx + 30, cy - 16, cx + 34, cy - 40, cx + 34, cy - 58);
        cairo_close_path(cr);
        fillShaded(cr, palette::okadaRed, 0.2, 0.2);
        cairo_save(cr);
        cairo_path_t* outline = cairo_copy_path(cr);
        cairo_clip(cr);
        for (double sy = cy - 60; sy < cy; sy += 12) {
            cairo_rectangle(cr, cx - 30, sy, 90, 6);
            fillFlat(cr, palette::white);
            cairo_new_path(cr);
        }
        cairo_restore(cr);
        cairo_append_path(cr, outline);
        cairo_path_destroy(outline);
        strokeOutline(cr, 3);
        cairo_new_path(cr);
    }
    box(cr, 790, g - 90, 56, 38, palette::buttonBlue, 3);
    box(cr, 786, g - 96, 64, 12, palette::white, 3);
    // A beach ball.
    cairo_arc(cr, 640, g - 60, 20, 0, 2 * M_PI);
    shape(cr, palette::danfoYellow, 3);
    cairo_move_to(cr, 640, g - 80);
    cairo_curve_to(cr, 628, g - 66, 628, g - 54, 640, g - 40);
    strokeOutline(cr, 3, palette::okadaRed);
    cairo_new_path(cr);
    applyMood(p, mood);
    return p;
}

Picture cafePiece(Mood mood, const std::string& sign) {
    const int w = 840, h = 380;
    Picture p(w, h);
    cairo_t* cr = p.cr();
    double g = h - kFoot;
    double bx = 60, bw = 560, top = 110;
    // The buka: painted block, corrugated roof, striped awning over the counter.
    box(cr, bx, top, bw, g - top + kFoot, palette::wallTeal.lighter(0.1));
    corrugatedRoof(cr, bx - 10, top - 56, bw + 20, 56);
    signBoard(cr, bx + 120, top + 12, 320, 58, palette::danfoYellow, sign, palette::outline);
    // Door and serving window.
    box(cr, bx + 40, top + 110, 100, g - top - 110, Rgb::hex(0x8a5a33));
    cairo_arc(cr, bx + 124, top + 190, 6, 0, 2 * M_PI);
    shape(cr, palette::gold, 2);
    box(cr, bx + 200, top + 110, 320, 110, Rgb::hex(0x4a3424), 3);
    // Pots and bowls in the window.
    for (int i = 0; i < 4; ++i) {
        double cx = bx + 240 + i * 78;
        ellipse(cr, cx, top + 192, 30, 20);
        shape(cr, i % 2 ? Rgb::hex(0xc8c9cc) : palette::okadaRed.lighter(0.1), 3);
        ellipse(cr, cx, top + 176, 24, 6);
        shape(cr, i % 2 ? Rgb::hex(0xe0733a) : palette::white, 2);
    }
    box(cr, bx + 190, top + 220, 340, 16, palette::wallCream, 3);
    awning(cr, bx + 180, top + 74, 360, 54, palette::okadaRed, palette::white, 8);
    // Plastic table and chairs under a parasol out front.
    double tx = 720;
    groundShadow(cr, tx, g, 100, 12);
    umbrella(cr, tx, g - 2, 220, 95, palette::green, palette::white);
    box(cr, tx - 60, g - 76, 120, 12, palette::white, 3);
    box(cr, tx - 50, g - 64, 8, 64, palette::white, 2);
    box(cr, tx + 42, g - 64, 8, 64, palette::white, 2);
    for (double cx : {tx - 92.0, tx + 70.0}) {
        box(cr, cx, g - 96, 22, 60, palette::buttonRed, 3);
        box(cr, cx - 4, g - 44, 30, 10, palette::buttonRed, 3);
        box(cr, cx, g - 34, 6, 34, palette::buttonRed, 2);
        box(cr, cx + 18, g - 34, 6, 34, palette::buttonRed, 2);
    }
    // A gas cylinder by the door, a cooler of drinks in front of the counter.
    roundedRect(cr, 10, g - 70, 42, 70 + kFoot, 16);
    shape(cr, palette::buttonBlue);
    box(cr, 25, g - 82, 12, 12, Rgb::hex(0xb9bcc0), 2.5);
    cairo_rectangle(cr, 12, g - 40, 38, 6);
    fillFlat(cr, palette::white.withAlpha(0.8));
    cairo_new_path(cr);
    box(cr, 560, g - 56, 70, 56 + kFoot, palette::okadaRed, 3);
    box(cr, 556, g - 64, 78, 12, palette::white, 3);
    drawText(cr, Face::Black, 16, "COLD", 595, g - 24, Align::Center, palette::white);
    applyMood(p, mood);
    return p;
}

} // namespace art::scenery
