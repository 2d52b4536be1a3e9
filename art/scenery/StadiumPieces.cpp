// Lere's pieces, seen by night around the National Stadium: the bowl, the gate with its
// letters, an office block and the floodlit stands. Each is drawn by day, tinted into the
// night, then lit (windows, lamps, floodlights) on top.

#include "scenery/Pieces.h"

#include <cmath>

namespace art::scenery {

namespace {

const Rgb kLamp = Rgb::hex(0xffe9a8);
const Rgb kConcrete = Rgb::hex(0xcfc8ba);

// A lattice floodlight mast from groundY up to top, with its bank of lamps (drawn lit later).
void mast(cairo_t* cr, double x, double groundY, double top) {
    const Rgb steel = Rgb::hex(0x9aa3aa);
    cairo_move_to(cr, x - 18, groundY);
    cairo_line_to(cr, x - 6, top);
    cairo_line_to(cr, x + 6, top);
    cairo_line_to(cr, x + 18, groundY);
    cairo_close_path(cr);
    strokeOutline(cr, 3, steel);
    cairo_new_path(cr);
    cairo_set_line_width(cr, 2);
    setColour(cr, steel);
    for (double y = groundY; y > top + 20; y -= 36) {
        double t0 = (groundY - y) / (groundY - top), t1 = (groundY - y + 36) / (groundY - top);
        double w0 = 18 - 12 * t0, w1 = 18 - 12 * t1;
        cairo_move_to(cr, x - w0, y);
        cairo_line_to(cr, x + w1, y - 36);
        cairo_move_to(cr, x + w0, y);
        cairo_line_to(cr, x - w1, y - 36);
    }
    cairo_stroke(cr);
    box(cr, x - 50, top - 56, 100, 56, Rgb::hex(0x59626a), 3);
}

// The lamps of a mast's bank, and the light they throw.
void mastLights(cairo_t* cr, double x, double top) {
    glow(cr, x, top - 28, 160, Rgb::hex(0xfff4d0, 0.5));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) {
            cairo_arc(cr, x - 36 + c * 24, top - 42 + r * 26, 9, 0, 2 * M_PI);
            fillShaded(cr, Rgb::hex(0xfffbe8), 0.3, 0.05);
            strokeOutline(cr, 2, Rgb::hex(0x59626a));
            cairo_new_path(cr);
        }
}

void lampGlow(cairo_t* cr, double x, double y, double radius) {
    glow(cr, x, y, radius, kLamp.withAlpha(0.6));
    cairo_arc(cr, x, y, 6, 0, 2 * M_PI);
    setColour(cr, Rgb::hex(0xfffbe8));
    cairo_fill(cr);
}

void nigerianFlag(cairo_t* cr, double x, double top) {
    box(cr, x - 3, top, 6, 150, Rgb::hex(0xb0b6bb), 2);
    for (int i = 0; i < 3; ++i) {
        cairo_rectangle(cr, x + 3 + i * 26, top + 4, 26, 50);
        fillFlat(cr, i == 1 ? palette::white : palette::green);
        cairo_new_path(cr);
    }
    cairo_rectangle(cr, x + 3, top + 4, 78, 50);
    strokeOutline(cr, 3);
    cairo_new_path(cr);
}

} // namespace

Picture nationalStadiumPiece() {
    // Drawn on a 480-high plan, lowered into a taller picture so the floodlights' glow fits.
    const int w = 1100, h = 480, room = 90;
    Picture p(w, h + room);
    cairo_t* cr = p.cr();
    cairo_translate(cr, 0, room);
    double g = h - kFoot;
    mast(cr, 90, g - 200, 30);
    mast(cr, 1010, g - 200, 30);
    // The bowl: a wide shell rising to a curved rim, ribbed by concrete fins.
    double rim = 170;
    cairo_move_to(cr, 20, h);
    cairo_line_to(cr, 40, rim + 80);
    cairo_curve_to(cr, 250, rim - 20, 850, rim - 20, 1060, rim + 80);
    cairo_line_to(cr, 1080, h);
    cairo_close_path(cr);
    shape(cr, kConcrete);
    // The upper stand's seats showing over the rim, green and white.
    cairo_move_to(cr, 70, rim + 70);
    cairo_curve_to(cr, 260, rim - 40, 840, rim - 40, 1030, rim + 70);
    cairo_curve_to(cr, 840, rim + 10, 260, rim + 10, 70, rim + 70);
    cairo_close_path(cr);
    shape(cr, palette::green, 3);
    // Fins.
    cairo_save(cr);
    cairo_move_to(cr, 20, h);
    cairo_line_to(cr, 40, rim + 80);
    cairo_curve_to(cr, 250, rim - 20, 850, rim - 20, 1060, rim + 80);
    cairo_line_to(cr, 1080, h);
    cairo_close_path(cr);
    cairo_clip(cr);
    for (double x = 70; x < w; x += 60) {
        cairo_rectangle(cr, x, rim + 40, 16, h);
        fillShaded(cr, kConcrete.lighter(0.25), 0.2, 0.2);
        strokeOutline(cr, 2);
        cairo_new_path(cr);
    }
    cairo_restore(cr);
    // The band of the concourse and its entrances.
    box(cr, 30, g - 130, 1040, 22, kConcrete.darker(0.1), 3);
    for (double x = 120; x < 1000; x += 160)
        box(cr, x, g - 96, 70, 96 + kFoot, Rgb::hex(0x3a3028), 3);
    drawText(cr, Face::Black, 40, "NATIONAL STADIUM", 550, g - 150, Align::Center, palette::white,
             3);
    applyMood(p, Mood::Night);
    // Night: floodlight glow over the bowl, lit entrances.
    glow(cr, 550, rim + 60, 520, Rgb::hex(0xfff0c0, 0.22));
    mastLights(cr, 90, 30);
    mastLights(cr, 1010, 30);
    for (double x = 120; x < 1000; x += 160) {
        cairo_rectangle(cr, x + 4, g - 92, 62, 92 + kFoot - 4);
        fillShaded(cr, Rgb::hex(0xffcf6a), 0.3, 0.1);
        cairo_new_path(cr);
        lampGlow(cr, x + 35, g - 112, 50);
    }
    drawText(cr, Face::Black, 40, "NATIONAL STADIUM", 550, g - 150, Align::Center,
             Rgb::hex(0xfff3c8), 3);
    return p;
}

Picture stadiumGatePiece() {
    const int w = 920, h = 430;
    Picture p(w, h);
    cairo_t* cr = p.cr();
    double g = h - kFoot;
    nigerianFlag(cr, 40, 100);
    nigerianFlag(cr, 800, 100);
    // Two pillars and the beam carrying the letters.
    const Rgb pillar = palette::wallCream;
    for (double x : {150.0, 650.0}) {
        box(cr, x, 140, 120, g - 140 + kFoot, pillar);
        box(cr, x + 20, 200, 80, g - 220, palette::green, 3);
    }
    box(cr, 110, 70, 700, 90, pillar);
    box(cr, 110, 150, 700, 16, palette::green, 3);
    // Turnstile gate between the pillars.
    for (double x = 290; x < 640; x += 22) {
        box(cr, x, g - 150, 6, 150 + kFoot, Rgb::hex(0x8e979e), 2);
        cairo_move_to(cr, x + 3, g - 150);
        cairo_line_to(cr, x + 3, g - 164);
        strokeOutline(cr, 3);
        cairo_new_path(cr);
    }
    box(cr, 280, g - 156, 380, 10, Rgb::hex(0x8e979e), 3);
    // A ticket booth to the side.
    box(cr, 20, g - 120, 110, 120 + kFoot, palette::okadaRed);
    box(cr, 10, g - 136, 130, 20, pillar, 3);
    box(cr, 40, g - 96, 70, 44, palette::glass, 3);
    applyMood(p, Mood::Night);
    // The letters are lit, with lamps along the beam.
    glow(cr, 460, 115, 420, Rgb::hex(0xffe08a, 0.3));
    drawText(cr, Face::Title, 76, "STADIUM", 460, 142, Align::Center, palette::gold, 4);
    for (double x : {150.0, 770.0})
        lampGlow(cr, x, 60, 80);
    lampGlow(cr, 75, g - 100, 60);
    cairo_rectangle(cr, 44, g - 92, 62, 36);
    fillShaded(cr, Rgb::hex(0xffcf6a), 0.3, 0.1);
    cairo_new_path(cr);
    return p;
}

Picture officeBlockPiece() {
    const int w = 640, h = 540;
    Picture p(w, h);
    cairo_t* cr = p.cr();
    double g = h - kFoot;
    box(cr, 80, 90, 480, g - 90 + kFoot, Rgb::hex(0x9fb0bd));
    box(cr, 60, 70, 520, 26, palette::wallCream, 3);
    for (double x = 80; x <= 560; x += 120) {
        cairo_rectangle(cr, x - 5, 96, 10, g - 96);
        fillFlat(cr, Rgb::hex(0x7d8f9c));
        cairo_new_path(cr);
    }
    box(cr, 240, g - 110, 160, 110 + kFoot, Rgb::hex(0x3a3028), 3);
    applyMood(p, Mood::Night);
    windowGrid(cr, 96, 110, 448, g - 250, 8, 6, palette::outline, Rgb::hex(0x2c3a5c), 0.55, 61);
    // The lit lobby and the plaza's sign on the roof.
    cairo_rectangle(cr, 246, g - 104, 148, 104 + kFoot);
    fillShaded(cr, Rgb::hex(0xffd98a), 0.3, 0.1);
    cairo_new_path(cr);
    glow(cr, 320, 40, 240, Rgb::hex(0xff6fb0, 0.3));
    roundedRect(cr, 150, 8, 340, 56, 10);
    shape(cr, Rgb::hex(0x221a30), 3);
    drawText(cr, Face::Black, 38, "LERE PLAZA", 320, 50, Align::Center, Rgb::hex(0xff9ad0), 0);
    return p;
}

Picture floodlightStandPiece() {
    const int w = 1000, h = 540, room = 60;
    Picture p(w, h + room);
    cairo_t* cr = p.cr();
    cairo_translate(cr, 0, room);
    double g = h - kFoot;
    mast(cr, 140, g, 60);
    mast(cr, 860, g, 60);
    // Stepped stands, rows of green and white seats.
    double top = 250;
    cairo_move_to(cr, 200, g + kFoot);
    cairo_line_to(cr, 230, top);
    cairo_line_to(cr, 770, top);
    cairo_line_to(cr, 800, g + kFoot);
    cairo_close_path(cr);
    shape(cr, kConcrete);
    for (int row = 0; row < 8; ++row) {
        double y = top + 16 + row * 26;
        for (double x = 246 - row * 1.5; x < 754 + row * 1.5; x += 20) {
            roundedRect(cr, x, y, 14, 16, 3);
            fillFlat(cr, (int(x / 20) + row) % 5 == 0 ? palette::white : palette::green);
            cairo_new_path(cr);
            // Supporters in about half the seats, in the team's colours.
            uint32_t seat = uint32_t(x * 7) + uint32_t(row * 131);
            if (unit(seat) < 0.55) {
                const Rgb shirts[] = {palette::green, palette::white, palette::danfoYellow,
                                      palette::green.lighter(0.3), palette::okadaRed};
                roundedRect(cr, x + 1, y + 6, 12, 10, 4);
                fillFlat(cr, shirts[hash(seat) % 5]);
                cairo_new_path(cr);
                cairo_arc(cr, x + 7, y + 3, 4.5, 0, 2 * M_PI);
                fillFlat(cr, palette::skin);
                cairo_new_path(cr);
            }
        }
        cairo_rectangle(cr, 224, y + 18, 552, 4);
        fillFlat(cr, kConcrete.darker(0.25));
        cairo_new_path(cr);
    }
    // The roof over the stand on slim columns.
    cairo_move_to(cr, 200, top - 30);
    cairo_line_to(cr, 800, top - 30);
    cairo_line_to(cr, 780, top - 60);
    cairo_line_to(cr, 220, top - 60);
    cairo_close_path(cr);
    shape(cr, Rgb::hex(0xdde3e8));
    for (double x : {240.0, 500.0, 760.0})
        box(cr, x - 5, top - 30, 10, 30, Rgb::hex(0x9aa3aa), 2);
    box(cr, 220, g - 60, 560, 60 + kFoot, kConcrete.darker(0.15));
    applyMood(p, Mood::Night);
    // Beams from the masts down onto the stand.
    for (double mx : {140.0, 860.0}) {
        double dir = mx < 500 ? 1 : -1;
        cairo_move_to(cr, mx - 40, 40);
        cairo_line_to(cr, mx + 40, 40);
        cairo_line_to(cr, mx + dir * 460, top + 120);
        cairo_line_to(cr, mx + dir * 220, top + 200);
        cairo_close_path(cr);
        cairo_pattern_t* beam = cairo_pattern_create_linear(mx, 40, mx + dir * 340, top + 160);
        cairo_pattern_add_color_stop_rgba(beam, 0, 1, 0.97, 0.85, 0.35);
        cairo_pattern_add_color_stop_rgba(beam, 1, 1, 0.97, 0.85, 0);
        cairo_set_source(cr, beam);
        cairo_fill(cr);
        cairo_pattern_destroy(beam);
    }
    mastLights(cr, 140, 60);
    mastLights(cr, 860, 60);
    // Light falls on the seats; a scoreboard glows under the roof.
    glow(cr, 500, top + 80, 360, Rgb::hex(0xfff0c0, 0.25));
    roundedRect(cr, 400, top - 150, 200, 80, 8);
    shape(cr, Rgb::hex(0x151a24), 3);
    drawText(cr, Face::Black, 40, "2 - 1", 500, top - 96, Align::Center, Rgb::hex(0xffc24a));
    box(cr, 495, top - 70, 10, 10, Rgb::hex(0x59626a), 2);
    return p;
}

} // namespace art::scenery
