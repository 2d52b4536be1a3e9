// The wall tiles that scroll behind the road in Mushin and Lere. Each is one screen wide and
// made so that wall1 and wall2 join in either order: whatever crosses an edge is drawn on both
// ends, half on each.

#include "scenery/Pieces.h"

#include <cmath>
#include <functional>
#include <stdexcept>

namespace art::scenery {

namespace {

// Draws something centred on the tile's left edge, on both edges, so the halves meet.
void onBothEdges(const std::function<void(double x)>& draw) {
    draw(0);
    draw(1920);
}

struct Poster {
    const char* top;
    const char* bottom;
    Rgb paper, ink;
};

void poster(cairo_t* cr, double x, double y, double w, double h, const Poster& p, double tilt) {
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, y + h / 2);
    cairo_rotate(cr, tilt);
    box(cr, -w / 2, -h / 2, w, h, p.paper, 3);
    double size = std::min(h * 0.3, 28.0);
    while (size > 8 && textWidth(cr, Face::Black, size, p.top) > w - 16)
        size -= 1;
    drawText(cr, Face::Black, size, p.top, 0, -h / 2 + size + 8, Align::Center, p.ink);
    double small = std::min(size * 0.7, 20.0);
    while (small > 8 && textWidth(cr, Face::Bold, small, p.bottom) > w - 16)
        small -= 1;
    drawText(cr, Face::Bold, small, p.bottom, 0, h / 2 - 12, Align::Center, p.ink);
    cairo_restore(cr);
}

} // namespace

Picture compoundWall(int variant) {
    if (variant != 1 && variant != 2)
        throw std::invalid_argument("no compound wall " + std::to_string(variant));
    const int w = 1920, h = 250;
    Picture p(w, h);
    cairo_t* cr = p.cr();
    double top = 40;
    const Rgb paint = variant == 1 ? palette::wallCream : Rgb::hex(0xf0d7a8);
    // Rendered wall: a painted upper part over a laterite-red skirting.
    cairo_rectangle(cr, -10, top, w + 20, h - top);
    fillShaded(cr, paint, 0.1, 0.1);
    strokeOutline(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, -10, h - 80, w + 20, 80);
    fillShaded(cr, palette::laterite, 0.1, 0.15);
    strokeOutline(cr);
    cairo_new_path(cr);
    // Stains and cracks.
    for (int i = 0; i < 14; ++i) {
        double x = 60 + unit(variant * 100 + i) * 1800;
        setColour(cr, Rgb::hex(0x7a5a3a, 0.12));
        ellipse(cr, x, h - 86, 30 + 40 * unit(i + 7), 14);
        cairo_fill(cr);
    }
    // Coping along the top, with bottle shards set in it.
    cairo_rectangle(cr, -10, top - 14, w + 20, 18);
    fillShaded(cr, Rgb::hex(0xd8d2c4), 0.2, 0.2);
    strokeOutline(cr, 3);
    cairo_new_path(cr);
    for (int i = 0; i < 96; ++i) {
        double x = i * 20 + 6;
        cairo_move_to(cr, x, top - 14);
        cairo_line_to(cr, x + 5, top - 26 - 6 * unit(i * 3 + variant));
        cairo_line_to(cr, x + 10, top - 14);
        cairo_close_path(cr);
        fillFlat(cr, i % 3 ? Rgb::hex(0x4f9a6a) : Rgb::hex(0x9ac8c0));
        strokeOutline(cr, 1.2);
        cairo_new_path(cr);
    }
    // Pillars every 480, one straddling the edges.
    auto pillar = [&](double cx) {
        box(cr, cx - 26, top - 24, 52, h - top + 24, paint.darker(0.08), 3);
        box(cr, cx - 32, top - 34, 64, 16, Rgb::hex(0xd8d2c4), 3);
    };
    onBothEdges(pillar);
    for (double x = 480; x < 1920; x += 480)
        pillar(x);
    // Posters and painted notices between the pillars.
    const Poster posters[2][6] = {
        {{"FUJI NITE", "Sat. 8pm", palette::danfoYellow, palette::outline},
         {"POST NO BILL", "by order", palette::white, palette::okadaRed},
         {"LEARN TAILORING", "call 0803", palette::wallPink.lighter(0.4), palette::outline},
         {"HOUSE FOR RENT", "2 bedroom", palette::white, palette::buttonBlue},
         {"OWAMBE!", "Sunday", palette::buttonOrange, palette::white},
         {"AFRO GIG", "live band", palette::green.lighter(0.3), palette::outline}},
        {{"NO PARKING", "keep clear", palette::white, palette::okadaRed},
         {"GRAND FINALE", "football", palette::buttonBlue.lighter(0.3), palette::white},
         {"WEDDING", "all invited", palette::danfoYellow.lighter(0.3), palette::outline},
         {"JUJU NITE", "Fri. 9pm", palette::buttonRed, palette::white},
         {"PHONE REPAIRS", "inside", palette::white, palette::green},
         {"MUSHIN UTD", "vs Isolo", palette::gold, palette::outline}}};
    for (int i = 0; i < 4; ++i) {
        double bay = i * 480 + 40;
        const Poster& a = posters[variant - 1][(i * 2) % 6];
        const Poster& b = posters[variant - 1][(i * 2 + 1) % 6];
        poster(cr, bay + 20 + 30 * unit(i + variant * 9), top + 24, 150, 110, a,
               (unit(i + 20) - 0.5) * 0.08);
        poster(cr, bay + 210 + 40 * unit(i + variant * 5), top + 34, 170, 96, b,
               (unit(i + 30) - 0.5) * 0.1);
    }
    // A painted band and a phone number, as compound walls carry.
    drawText(cr, Face::Black, 26, variant == 1 ? "THIS HOUSE IS NOT FOR SALE" : "BEWARE OF DOG",
             1200, h - 46, Align::Center, palette::white.withAlpha(0.85));
    return p;
}

Picture stadiumWall(int variant) {
    if (variant != 1 && variant != 2)
        throw std::invalid_argument("no stadium wall " + std::to_string(variant));
    const int w = 1920, h = 420;
    Picture p(w, h);
    cairo_t* cr = p.cr();
    double top = 70;
    // The wall in the stadium's green and white bands.
    cairo_rectangle(cr, -10, top, w + 20, h - top);
    fillShaded(cr, palette::wallCream, 0.1, 0.1);
    strokeOutline(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, -10, top + 74, w + 20, 16);
    fillFlat(cr, palette::green);
    strokeOutline(cr, 3);
    cairo_new_path(cr);
    cairo_rectangle(cr, -10, top + 96, w + 20, h);
    fillShaded(cr, palette::greenDark, 0.05, 0.2);
    cairo_new_path(cr);
    // Railing spikes along the top.
    for (int i = 0; i < 128; ++i) {
        double x = i * 15 + 4;
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x, top - 26);
        cairo_line_to(cr, x + 3, top - 34);
        cairo_line_to(cr, x + 6, top - 26);
        cairo_line_to(cr, x + 6, top);
        cairo_close_path(cr);
        shape(cr, Rgb::hex(0x8e979e), 1.5);
    }
    cairo_rectangle(cr, -10, top - 18, w + 20, 6);
    shape(cr, Rgb::hex(0x8e979e), 2);
    // Pillars with lamps every 480, one straddling the edges.
    auto pillar = [&](double cx) {
        box(cr, cx - 30, top - 20, 60, h - top + 20, palette::wallCream.darker(0.08), 3);
        box(cr, cx - 36, top - 30, 72, 14, Rgb::hex(0xd8d2c4), 3);
        box(cr, cx - 4, 10, 8, top - 40, Rgb::hex(0x5e6a72), 2);
        roundedRect(cr, cx - 16, 0, 32, 16, 6);
        shape(cr, Rgb::hex(0xe8e2c8), 2.5);
    };
    onBothEdges(pillar);
    for (double x = 480; x < 1920; x += 480)
        pillar(x);
    // Painted lettering and footballs between the pillars.
    const char* words = variant == 1 ? "NATIONAL STADIUM" : "SURULERE";
    for (int i = 0; i < 4; ++i) {
        double cx = i * 480 + 240;
        if (i % 2 == 0) {
            drawText(cr, Face::Black, 44, words, cx, top + 66, Align::Center, palette::green);
        } else {
            for (double bx : {cx - 90, cx + 90}) {
                cairo_arc(cr, bx, top + 50, 26, 0, 2 * M_PI);
                shape(cr, palette::white, 3);
                star(cr, bx, top + 50, 11, 6, 5);
                fillFlat(cr, palette::outline);
                cairo_new_path(cr);
            }
            drawText(cr, Face::Black, 30, variant == 1 ? "GATE 3" : "GATE 5", cx, top + 62,
                     Align::Center, palette::okadaRed);
        }
    }
    applyMood(p, Mood::Night);
    // Light pools from the lamps on the wall's face (only on the wall, never in the air).
    auto light = [&](double cx) {
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        cairo_pattern_t* pool = cairo_pattern_create_radial(cx, 8, 0, cx, 8, 240);
        cairo_pattern_add_color_stop_rgba(pool, 0, 1, 0.93, 0.7, 0.5);
        cairo_pattern_add_color_stop_rgba(pool, 1, 1, 0.93, 0.7, 0);
        cairo_set_source(cr, pool);
        cairo_paint(cr);
        cairo_pattern_destroy(pool);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        glow(cr, cx, 8, 40, Rgb::hex(0xfff0c0, 0.7));
        cairo_set_source_rgba(cr, 1, 0.98, 0.85, 1);
        roundedRect(cr, cx - 12, 2, 24, 12, 5);
        cairo_fill(cr);
    };
    onBothEdges(light);
    for (double x = 480; x < 1920; x += 480)
        light(x);
    return p;
}

} // namespace art::scenery
