/*
 * Paints a row of towers straight onto a caller's cairo context, builds small sprites that are
 * each returned as their own Picture, and writes a bird's movement into a Layout as key frames.
 * The functions don't call one another and share no state. Shapes are laid down back to front, so
 * a later one covers an earlier one. Cairo's current path carries over from step to step, so a
 * path that has only been outlined must be cleared before the next shape begins.
 */
#include "scenery/Backdrops.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace art::scenery {

// Walks right from x0, one tower per pass, with each tower's look drawn from values keyed on seed
// and i. Only the left edge is tested against x1, so the last tower can stick out past it. The lit
// flag changes just the window colours and the strength of the glass reflection.
void skyline(cairo_t* cr, double x0, double x1, double baseY, double tallest, uint32_t seed,
             bool lit) {
    const Rgb towers[] = {Rgb::hex(0xb9c8d6), Rgb::hex(0xeedcb8), Rgb::hex(0x8fc0dc),
                          Rgb::hex(0xf4f2ec), Rgb::hex(0xd89a78), Rgb::hex(0xb8d8c4),
                          Rgb::hex(0xa8c0d0)};
    double x = x0;
    int i = 0;
    while (x < x1) {
        uint32_t s = seed * 1009 + i * 13;
        double w = 40 + 90 * unit(s);
        // Multiplying two fractions pulls heights down, so tall towers are rarer: three values of
        // 0.5 give 0.51 of tallest. Values near 1 would sum to 1.15, hence the cap on the next
        // line.
        double hgt = tallest * (0.25 + 0.75 * unit(s + 1) * unit(s + 2) + 0.15 * unit(s + 9));
        hgt = std::min(hgt, tallest);
        Rgb colour = towers[hash(s + 3) % 7];
        double top = baseY - hgt;
        int kind = hash(s + 4) % 4;
        if (kind == 0) {
            // A tower with a spire and a stepped top.
            box(cr, x, top, w, hgt + 2, colour, 2.5);
            box(cr, x + w * 0.2, top - 20, w * 0.6, 22, colour.lighter(0.1), 2.5);
            // The spire is not part of hgt: it ends 60 above top, so it can rise beyond tallest.
            cairo_move_to(cr, x + w / 2, top - 20);
            cairo_line_to(cr, x + w / 2, top - 60);
            strokeOutline(cr, 2.5);
            cairo_new_path(cr);
        } else if (kind == 1) {
            // A rounded glass tower, with mullions and a sky reflection.
            colour = Rgb::hex(0x7fb8d8);
            cairo_move_to(cr, x, baseY + 2);
            cairo_line_to(cr, x, top + w * 0.3);
            cairo_curve_to(cr, x, top, x + w, top, x + w, top + w * 0.3);
            cairo_line_to(cr, x + w, baseY + 2);
            cairo_close_path(cr);
            shape(cr, colour, 2.5);
            setColour(cr, colour.darker(0.2));
            cairo_set_line_width(cr, 1.5);
            for (double mx = x + 12; mx < x + w - 6; mx += 12) {
                cairo_move_to(cr, mx, top + w * 0.25);
                cairo_line_to(cr, mx, baseY);
            }
            cairo_stroke(cr);
            cairo_move_to(cr, x + w * 0.2, top + w * 0.4);
            cairo_line_to(cr, x + w * 0.45, top + w * 0.4);
            cairo_line_to(cr, x + w * 0.15, top + hgt * 0.6);
            cairo_close_path(cr);
            setColour(cr, palette::white.withAlpha(lit ? 0.1 : 0.35));
            cairo_fill(cr);
        } else {
            // Kinds 2 and 3 both land here as plain blocks.
            box(cr, x, top, w, hgt + 2, colour, 2.5);
        }
        // Window bands.
        int floors = int(hgt / 16);
        // Starting at 1 and stopping short of floors keeps bands off the roof and the ground: a
        // height of 100 gives 6 floors and bands at 16 to 80 below the top.
        for (int f = 1; f < floors; ++f) {
            bool on = lit && unit(s + f * 7) < 0.45;
            double y = top + f * 16;
            cairo_rectangle(cr, x + 5, y, w - 10, 5);
            setColour(cr, on ? Rgb::hex(0xffd06a) : colour.darker(0.18));
            cairo_fill(cr);
        }
        // Either a gap of 10 or more, or an overlap of 6 that lets the next tower cover this one's
        // right edge.
        x += w + (unit(s + 5) < 0.3 ? 10 + 40 * unit(s + 6) : -6);
        ++i;
    }
}

Picture canoe() {
    Picture p(200, 110);
    cairo_t* cr = p.cr();
    // The paddler.
    person(cr, 110, 84, 70, palette::okadaRed);
    cairo_move_to(cr, 80, 40);
    cairo_line_to(cr, 150, 100);
    // The outline call keeps the path, so the narrower stroke below runs along the same line and
    // leaves a 1.5 rim on each side.
    strokeOutline(cr, 6);
    setColour(cr, palette::trunk.lighter(0.2));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The hull.
    cairo_move_to(cr, 4, 74);
    // The curve sags to 93.5 at mid-length, below the straight edge at 86, which makes a thin
    // crescent.
    cairo_curve_to(cr, 40, 100, 160, 100, 196, 74);
    cairo_line_to(cr, 170, 86);
    cairo_line_to(cr, 30, 86);
    cairo_close_path(cr);
    shape(cr, Rgb::hex(0x7b4b2a), 3);
    cairo_move_to(cr, 20, 82);
    cairo_line_to(cr, 180, 82);
    strokeOutline(cr, 3, palette::danfoYellow);
    cairo_new_path(cr);
    return p;
}

Picture ferry() {
    Picture p(300, 140);
    cairo_t* cr = p.cr();
    cairo_move_to(cr, 4, 84);
    cairo_line_to(cr, 296, 84);
    cairo_line_to(cr, 270, 124);
    cairo_line_to(cr, 30, 124);
    cairo_close_path(cr);
    shape(cr, palette::white, 3);
    cairo_rectangle(cr, 14, 104, 270, 10);
    fillFlat(cr, palette::buttonBlue);
    cairo_new_path(cr);
    box(cr, 50, 40, 200, 44, palette::danfoYellow, 3);
    // The last window ends at 62 + 5 * 31 + 22 = 239, inside the cabin's right wall at 250.
    for (int i = 0; i < 6; ++i) {
        roundedRect(cr, 62 + i * 31, 50, 22, 18, 4);
        shape(cr, palette::glass, 2);
    }
    box(cr, 90, 14, 110, 26, palette::white, 3);
    box(cr, 200, 0, 16, 22, palette::okadaRed, 2.5);
    return p;
}

Picture sailingBoat() {
    Picture p(160, 190);
    cairo_t* cr = p.cr();
    cairo_move_to(cr, 80, 10);
    cairo_line_to(cr, 80, 150);
    strokeOutline(cr, 5);
    // Without this the mast's line would still be in the path and be drawn again with the sail.
    cairo_new_path(cr);
    cairo_move_to(cr, 86, 14);
    cairo_curve_to(cr, 130, 60, 150, 110, 150, 140);
    cairo_line_to(cr, 86, 140);
    cairo_close_path(cr);
    shape(cr, palette::white, 3);
    cairo_move_to(cr, 74, 30);
    cairo_curve_to(cr, 50, 70, 30, 110, 22, 140);
    cairo_line_to(cr, 74, 140);
    cairo_close_path(cr);
    shape(cr, palette::buttonOrange, 3);
    cairo_move_to(cr, 6, 150);
    cairo_line_to(cr, 154, 150);
    cairo_line_to(cr, 134, 176);
    cairo_line_to(cr, 24, 176);
    cairo_close_path(cr);
    shape(cr, palette::buttonBlue, 3);
    return p;
}

Picture flag() {
    Picture p(96, 60);
    cairo_t* cr = p.cr();
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 4 + i * 29, 8 + i * 2);
        cairo_curve_to(cr, 14 + i * 29, 2 + i * 2, 24 + i * 29, 12 + i * 2, 33 + i * 29,
                       6 + i * 2 + 2);
        cairo_line_to(cr, 33 + i * 29, 50 + i * 2 + 2);
        cairo_curve_to(cr, 24 + i * 29, 56 + i * 2, 14 + i * 29, 46 + i * 2, 4 + i * 29,
                       52 + i * 2);
        cairo_close_path(cr);
        fillShaded(cr, i == 1 ? palette::white : palette::green, 0.15, 0.15);
        cairo_new_path(cr);
    }
    // One outline goes round all three stripes; its corners match the outer corners of the first
    // and last, such as (91, 12) at the top right.
    cairo_move_to(cr, 4, 8);
    cairo_curve_to(cr, 40, 0, 60, 18, 91, 12);
    cairo_line_to(cr, 91, 56);
    cairo_curve_to(cr, 60, 62, 40, 44, 4, 52);
    cairo_close_path(cr);
    strokeOutline(cr, 3);
    cairo_new_path(cr);
    return p;
}

Picture smokePuff() {
    Picture p(120, 100);
    cairo_t* cr = p.cr();
    cloud(cr, 60, 90, 104, 76, 77, Rgb::hex(0xd8d4ce), Rgb::hex(0x9a968f), Rgb::hex(0x7a7670),
          0.85);
    return p;
}

void gullFlight(Layout& layout, const std::string& path, double x0, double y0, double x1, double y1,
                int start, int end, int duration) {
    std::vector<Key> moves;
    // Holds the gull at its starting point until it sets off. With start at 0 the key is left out,
    // as the next one already sits on frame 0.
    if (start > 0)
        moves.push_back({0, numberPair(x0, y0)});
    moves.push_back({start, numberPair(x0, y0)});
    moves.push_back({end, numberPair(x1, y1)});
    if (end < duration)
        moves.push_back({duration, numberPair(x1, y1)});
    layout.track(path, "position", std::move(moves));
    // Wing beats: the picture squashed and stretched, about three a second.
    std::vector<Key> beats;
    // Even multiples of 10 are full height and odd ones squashed, over the whole duration, even
    // while the gull is held still.
    for (int f = 0; f <= duration; f += 10)
        beats.push_back({f, numberPair(1, (f / 10) % 2 ? 0.45 : 1.0), "inOut"});
    // Closes the track exactly on duration: 45 gives keys at 0 to 40, then one at 45.
    if (beats.back().frame != duration)
        beats.push_back({duration, numberPair(1, 1)});
    layout.track(path, "scale", std::move(beats));
}

} // namespace art::scenery
