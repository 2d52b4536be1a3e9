// The bus-stop map pins: a round-headed map pin with a danfo bus on its face. The pin is a
// button centred on its stop, so the head sits at the picture's centre and the point is short.
#include "roads/RoadParts.h"

#include "core/Draw.h"

#include <cmath>

namespace art::roads {

namespace {

struct PinColours {
    Rgb body, face, bus, stripe, window;
};

// A small side view of a yellow danfo minibus, centred on (cx, cy).
void drawBus(cairo_t* cr, double cx, double cy, const PinColours& c) {
    const double w = 34, h = 20, left = cx - w / 2, top = cy - h / 2 - 2;
    // Body with a sloped nose.
    cairo_new_path(cr);
    cairo_move_to(cr, left + 3, top);
    cairo_line_to(cr, left + w - 8, top);
    cairo_line_to(cr, left + w, top + 8);
    cairo_line_to(cr, left + w, top + h - 3);
    cairo_line_to(cr, left, top + h - 3);
    cairo_line_to(cr, left, top + 3);
    cairo_close_path(cr);
    shape(cr, c.bus, 2.2);
    // The black stripe along the side, then the windows.
    cairo_rectangle(cr, left + 1.2, top + 11, w - 2.4, 2.6);
    fillFlat(cr, c.stripe);
    cairo_new_path(cr);
    for (int i = 0; i < 3; ++i)
        roundedRect(cr, left + 3 + i * 7.5, top + 3, 6, 6, 1.2);
    cairo_move_to(cr, left + 25.5, top + 3);
    cairo_line_to(cr, left + 28, top + 3);
    cairo_line_to(cr, left + 31.5, top + 9);
    cairo_line_to(cr, left + 25.5, top + 9);
    cairo_close_path(cr);
    fillFlat(cr, c.window);
    cairo_new_path(cr);
    // Wheels.
    for (double x : {left + 8, left + w - 8}) {
        ellipse(cr, x, top + h - 2.5, 4.2, 4.2);
        shape(cr, c.stripe, 1.5);
        ellipse(cr, x, top + h - 2.5, 1.6, 1.6);
        fillFlat(cr, c.face);
        cairo_new_path(cr);
    }
}

} // namespace

Picture drawPin(bool enabled) {
    Picture picture(90, 110);
    cairo_t* cr = picture.cr();
    const PinColours c =
        enabled ? PinColours{palette::okadaRed, palette::white, palette::danfoYellow,
                             Rgb::hex(0x2e2a28), palette::glass.darker(0.15)}
                : PinColours{Rgb::hex(0x8e8984), Rgb::hex(0xd6d2cc), Rgb::hex(0xb3aea8),
                             Rgb::hex(0x6a6560), Rgb::hex(0x9b9792)};
    const double cx = 45, cy = 50, r = 36, tipY = 104;
    groundShadow(cr, cx, tipY, 16, 5, enabled ? 0.35 : 0.25);
    // The teardrop: the head's circle joined to the point by its tangents.
    double half = std::asin(r / (tipY - cy));
    double a0 = M_PI / 2 + (M_PI / 2 - half), a1 = M_PI / 2 - (M_PI / 2 - half) + 2 * M_PI;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, tipY);
    cairo_arc(cr, cx, cy, r, a0, a1);
    cairo_close_path(cr);
    fillShaded(cr, c.body, 0.25, 0.22);
    strokeOutline(cr);
    cairo_new_path(cr);
    // Face: a disc holding the bus.
    ellipse(cr, cx, cy, 25, 25);
    fillShaded(cr, c.face, 0.1, 0.12);
    strokeOutline(cr, 2.5);
    cairo_new_path(cr);
    drawBus(cr, cx, cy + 1, c);
    // A gloss on the head's upper left.
    ellipse(cr, cx - 16, cy - 21, 6.5, 4);
    setColour(cr, Rgb{1, 1, 1, enabled ? 0.45 : 0.3});
    cairo_fill(cr);
    return picture;
}

void makePins(Output& out) {
    out.png("bus_stop_pin.png", drawPin(true));
    out.png("bus_stop_pin2.png", drawPin(false));
}

} // namespace art::roads
