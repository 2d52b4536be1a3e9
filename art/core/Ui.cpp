/*
 * Draws the interface pieces of the house style with cairo: buttons, title boards, and small
 * symbols such as coins, stars and locks. The functions that return a Picture create it, paint a
 * body and then put a word, glyph or title on top; the disabled buttons are ordinary ones whose
 * pixels are greyed afterwards. The draw functions paint around a centre on a context the caller
 * owns. Most measures are fractions of the requested size, while the standard outline keeps its
 * width in pixels. The current path is shared state: fillShaded and strokeOutline keep it, so it
 * has to be cleared between shapes.
 */
#include "core/Ui.h"

#include <cmath>

namespace art::ui {

namespace {

// Paints the body of a word button inside a 3 pixel margin. With h = 100 the lip is 8 and the face
// 86 tall: the raised face spans y 3 to 89 over a lip layer from 11 to 97, and the pressed face
// spans 11 to 97. Both states therefore end at the same bottom edge.
void buttonBody(cairo_t* cr, double w, double h, const Rgb& base, bool pressed) {
    // The face sits on a darker lip; pressed, the face moves down onto the lip.
    const double lip = h * 0.08;
    const double top = pressed ? lip : 0;
    // The 6 is the 3 pixel margin at top and bottom. It leaves room for the outer half of the
    // outline, which is 2 pixels wide.
    const double faceHeight = h - lip - 6;
    const double r = std::min(w, h) * 0.32;
    // The pressed face fills exactly this rectangle, so the lip is drawn only for the raised
    // state.
    if (!pressed) {
        roundedRect(cr, 3, lip + 3, w - 6, faceHeight, r);
        setColour(cr, base.darker(0.45));
        cairo_fill(cr);
    }
    roundedRect(cr, 3, top + 3, w - 6, faceHeight, r);
    fillShaded(cr, pressed ? base.darker(0.15) : base, 0.25, 0.15);
    strokeOutline(cr, kOutline);
    // The fill and outline helpers both keep the face's path; it is dropped here so that the
    // highlight is filled by itself.
    cairo_new_path(cr);
    // A soft highlight on the upper half.
    roundedRect(cr, w * 0.12, top + h * 0.12, w * 0.76, faceHeight * 0.28, r * 0.6);
    setColour(cr, Rgb{1, 1, 1, pressed ? 0.12 : 0.28});
    cairo_fill(cr);
}

} // namespace

// Fits the word to the button by lowering the type size in steps of 2 until it takes at most 80%
// of the width. With height 100 it starts at 42. The loop gives up once the size is 10 or less, so
// a very long word can still be wider than that.
Picture wordButton(int width, int height, const Rgb& base, const std::string& word, bool pressed) {
    Picture p(width, height);
    cairo_t* cr = p.cr();
    buttonBody(cr, width, height, base, pressed);
    // The same 8% as in buttonBody; the two must change together, or the word no longer moves with
    // the face.
    double lip = height * 0.08;
    double top = pressed ? lip : 0;
    double size = height * 0.42;
    while (size > 10 && textWidth(cr, Face::Black, size, word) > width * 0.8)
        size -= 2;
    // Text is placed by its baseline, so it is lowered from the middle of the face by 0.36 of the
    // type size. For height 100 and size 42 the raised button gives 46 + 15.12 = 61.12, and the
    // pressed one lies 8 lower.
    double baseline = top + (height - lip) / 2 + size * 0.36;
    drawText(cr, Face::Black, size, word, width / 2.0, baseline, Align::Center, palette::white,
             size * 0.09);
    return p;
}

Picture glyphButton(int diameter, const Rgb& base, Glyph glyph, bool pressed) {
    Picture p(diameter, diameter);
    cairo_t* cr = p.cr();
    double d = diameter, lip = pressed ? 0 : d * 0.07, top = pressed ? d * 0.07 : 0;
    if (!pressed) {
        // The lip is an ellipse of the same height as the raised face, set lower by the lip's
        // depth. For diameter 100 the depth is 7: the face spans y 3 to 90 and this one 10 to 97,
        // leaving a dark crescent below.
        ellipse(cr, d / 2, d / 2 + lip / 2, d / 2 - 3, d / 2 - 3 - lip / 2);
        setColour(cr, base.darker(0.45));
        cairo_fill(cr);
    }
    ellipse(cr, d / 2, top + (d - lip) / 2, d / 2 - 3, (d - lip) / 2 - 3);
    fillShaded(cr, pressed ? base.darker(0.15) : base, 0.25, 0.15);
    strokeOutline(cr, kOutline);
    cairo_new_path(cr);
    ellipse(cr, d / 2, top + d * 0.28, d * 0.3, d * 0.13);
    setColour(cr, Rgb{1, 1, 1, pressed ? 0.12 : 0.26});
    cairo_fill(cr);
    // Centred on the face, not on the picture, and drawn last so that the highlight does not veil
    // the glyph.
    drawGlyph(cr, glyph, d / 2, top + (d - lip) / 2, d * 0.5);
    return p;
}

namespace {

// Greys the picture in place, straight on the premultiplied pixels, leaving alpha as it was. The
// formula narrows the range: opaque white becomes 191 + 31 = 222 and opaque black becomes 31. A
// fully transparent pixel stays 0.
void desaturate(Picture& p) {
    unsigned char* data = p.mutableData();
    for (int y = 0; y < p.height(); ++y) {
        // The stride counts bytes and may exceed four times the width, so the row offset is added
        // before the cast to 32-bit pixels.
        auto* row = reinterpret_cast<uint32_t*>(data + y * p.stride());
        for (int x = 0; x < p.width(); ++x) {
            uint32_t v = row[x];
            uint32_t a = v >> 24, r = (v >> 16) & 0xff, g = (v >> 8) & 0xff, b = v & 0xff;
            uint32_t grey = (r * 30 + g * 59 + b * 11) / 100;
            grey = grey * 3 / 4 + a / 8; // a little lighter and flatter
            // A premultiplied channel must not exceed its alpha. For a pixel that obeys this, the
            // line above gives at most 7/8 of alpha.
            if (grey > a)
                grey = a;
            row[x] = (a << 24) | (grey << 16) | (grey << 8) | grey;
        }
    }
    // Cairo has to be told that the pixels changed behind its back before the surface is used
    // again.
    cairo_surface_mark_dirty(p.surface());
}

} // namespace

// Reuses the raised button, so the disabled picture has the same size and outline. The base is
// grey already; the desaturating pass also flattens the white word and the dark outline.
Picture disabledWordButton(int width, int height, const std::string& word) {
    Picture p = wordButton(width, height, Rgb::hex(0x9a9a9a), word, false);
    desaturate(p);
    return p;
}

Picture disabledGlyphButton(int diameter, Glyph glyph) {
    Picture p = glyphButton(diameter, Rgb::hex(0x9a9a9a), glyph, false);
    desaturate(p);
    return p;
}

// Draws a panel with a drop shadow and, if a title is given, a ribbon across its top edge. The
// panel then starts at y = 44 so that the band, from 8 to 92, straddles the edge; without a title
// it starts at 4.
Picture board(int width, int height, const std::string& title) {
    Picture p(width, height);
    cairo_t* cr = p.cr();
    double top = title.empty() ? 4 : 44;
    // The shadow reaches 4 pixels beyond the panel on the right and 10 below, where it shows once
    // the panel is painted over it.
    roundedRect(cr, 8, top + 8, width - 12, height - top - 10, 36);
    setColour(cr, Rgb{0, 0, 0, 0.25});
    cairo_fill(cr);
    roundedRect(cr, 4, top, width - 12, height - top - 12, 36);
    fillShaded(cr, palette::panel, 0.12, 0.2);
    strokeOutline(cr, 6);
    cairo_new_path(cr);
    // An inner rim, 14 pixels inside the panel on all four sides.
    roundedRect(cr, 18, top + 14, width - 40, height - top - 40, 26);
    setColour(cr, palette::panelLight.withAlpha(0.9));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    if (!title.empty()) {
        // The band is the title's width at size 60 plus 140, at least 360 and at most the board's
        // width less 60. A title 300 wide on a board of 800 gives 440, so rx = 180. The upper
        // limit is applied last and wins on boards narrower than 420.
        double rw =
            std::min(width - 60.0, std::max(360.0, textWidth(cr, Face::Title, 60, title) + 140));
        double rx = (width - rw) / 2;
        // Ribbon tails, then the band.
        for (int side = 0; side < 2; ++side) {
            // Each tail is 70 wide: 30 pixels lie under the band, which is painted later, and 40
            // stick out beside it.
            double x = side ? rx + rw - 30 : rx - 40;
            cairo_move_to(cr, x, 34);
            cairo_line_to(cr, x + 70, 34);
            cairo_line_to(cr, x + 70, 104);
            cairo_line_to(cr, x, 104);
            cairo_line_to(cr, x + (side ? 30 : 20) * (side ? 1 : 1), 69);
            cairo_close_path(cr);
            shape(cr, palette::goldDark, 4);
        }
        roundedRect(cr, rx, 8, rw, 84, 18);
        shape(cr, palette::gold, 5);
        drawText(cr, Face::Title, 56, title, width / 2.0, 72, Align::Center, palette::white, 4,
                 palette::outline);
    }
    return p;
}

void drawCoin(cairo_t* cr, double cx, double cy, double radius) {
    ellipse(cr, cx, cy, radius, radius);
    fillShaded(cr, palette::gold, 0.3, 0.2);
    // The lower limits keep the lines visible on tiny coins: below a radius of 12.5 the outline
    // stays at 1.5 pixels.
    strokeOutline(cr, std::max(1.5, radius * 0.12));
    cairo_new_path(cr);
    ellipse(cr, cx, cy, radius * 0.68, radius * 0.68);
    setColour(cr, palette::goldDark);
    cairo_set_line_width(cr, std::max(1.0, radius * 0.09));
    cairo_stroke(cr);
    star(cr, cx, cy, radius * 0.42, radius * 0.18);
    setColour(cr, palette::goldDark);
    cairo_fill(cr);
}

// Lit and unlit stars differ in fill colour alone, so one can stand in for the other without a
// shift. The outline is 2 pixels up to a radius of 25 and grows with the star beyond that.
void drawStar(cairo_t* cr, double cx, double cy, double radius, bool lit) {
    star(cr, cx, cy, radius, radius * 0.48);
    fillShaded(cr, lit ? palette::gold : Rgb::hex(0x55607a), 0.35, 0.2);
    strokeOutline(cr, std::max(2.0, radius * 0.08));
    cairo_new_path(cr);
}

// Draws the shackle first and the body over its ends. With size 100 the body is 70 by 55, and its
// top edge lies 19.25 above cy, at the height of the shackle's centre.
void drawLock(cairo_t* cr, double cx, double cy, double size) {
    double w = size * 0.7, h = size * 0.55;
    // An arc is joined by a line to any current point, so a point left by the caller would add a
    // stray stroke.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy - h * 0.35, w * 0.32, M_PI, 2 * M_PI);
    cairo_set_line_width(cr, size * 0.12 + kOutline);
    setColour(cr, palette::outline);
    cairo_stroke(cr);
    // The first stroke consumed the path, so the arc is laid again. The narrower grey stroke
    // leaves 2 pixels of the dark one showing on either side.
    cairo_arc(cr, cx, cy - h * 0.35, w * 0.32, M_PI, 2 * M_PI);
    cairo_set_line_width(cr, size * 0.12);
    setColour(cr, Rgb::hex(0xc9ccd6));
    cairo_stroke(cr);
    roundedRect(cr, cx - w / 2, cy - h * 0.35, w, h, size * 0.08);
    shape(cr, palette::gold);
    ellipse(cr, cx, cy - h * 0.35 + h * 0.42, size * 0.06, size * 0.06);
    setColour(cr, palette::outline);
    cairo_fill(cr);
}

// Draws one symbol, its points given as fractions of s, half the size, around the centre. Solid
// shapes end in finishFilled and line shapes in strokeWhite; both consume the path, so a case can
// use them one after another. The saved state keeps line caps, colours and the gear's fill rule
// from leaking to the caller.
void drawGlyph(cairo_t* cr, Glyph glyph, double cx, double cy, double size) {
    const double s = size / 2;
    const double line = std::max(3.0, size * 0.16);
    cairo_save(cr);
    // The path is not part of what cairo_save sets aside, so it is cleared separately.
    cairo_new_path(cr);
    // The outline goes first, 6 pixels wide; the white fill then covers its inner half, leaving 3
    // pixels around the shape. This relies on strokeOutline keeping the path.
    auto finishFilled = [&] {
        strokeOutline(cr, kOutline * 1.5);
        setColour(cr, palette::white);
        cairo_fill(cr);
    };
    // The same look for open lines: a dark stroke 6 pixels wider than the white one laid over it.
    // For size 100 that is 22 under 16.
    auto strokeWhite = [&] {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColour(cr, palette::outline);
        cairo_set_line_width(cr, line + kOutline * 1.5);
        cairo_stroke_preserve(cr);
        setColour(cr, palette::white);
        cairo_set_line_width(cr, line);
        cairo_stroke(cr);
    };
    switch (glyph) {
    case Glyph::Back:
        cairo_move_to(cr, cx - s * 0.8, cy);
        cairo_line_to(cr, cx - s * 0.05, cy - s * 0.75);
        cairo_line_to(cr, cx - s * 0.05, cy - s * 0.3);
        cairo_line_to(cr, cx + s * 0.8, cy - s * 0.3);
        cairo_line_to(cr, cx + s * 0.8, cy + s * 0.3);
        cairo_line_to(cr, cx - s * 0.05, cy + s * 0.3);
        cairo_line_to(cr, cx - s * 0.05, cy + s * 0.75);
        cairo_close_path(cr);
        finishFilled();
        break;
    case Glyph::Next:
        cairo_move_to(cr, cx + s * 0.8, cy);
        cairo_line_to(cr, cx + s * 0.05, cy - s * 0.75);
        cairo_line_to(cr, cx + s * 0.05, cy - s * 0.3);
        cairo_line_to(cr, cx - s * 0.8, cy - s * 0.3);
        cairo_line_to(cr, cx - s * 0.8, cy + s * 0.3);
        cairo_line_to(cr, cx + s * 0.05, cy + s * 0.3);
        cairo_line_to(cr, cx + s * 0.05, cy + s * 0.75);
        cairo_close_path(cr);
        finishFilled();
        break;
    case Glyph::Play:
        cairo_move_to(cr, cx - s * 0.5, cy - s * 0.8);
        cairo_line_to(cr, cx + s * 0.8, cy);
        cairo_line_to(cr, cx - s * 0.5, cy + s * 0.8);
        cairo_close_path(cr);
        finishFilled();
        break;
    case Glyph::Question:
        drawText(cr, Face::Black, size * 1.3, "?", cx, cy + size * 0.45, Align::Center,
                 palette::white, kOutline * 0.75);
        break;
    // Sixteen steps of 22.5 degrees alternate between the outer radius (even i, a tooth) and the
    // inner one (odd i, a gap), which makes eight teeth. Each step adds a flat edge from a0 to a1,
    // and the line to the next step forms the tooth's side.
    case Glyph::Gear: {
        for (int i = 0; i < 16; ++i) {
            double a = i * M_PI / 8;
            double r = i % 2 ? s * 0.62 : s * 0.85;
            double a0 = a - M_PI / 16, a1 = a + M_PI / 16;
            if (i == 0)
                cairo_move_to(cr, cx + r * std::cos(a0), cy + r * std::sin(a0));
            else
                cairo_line_to(cr, cx + r * std::cos(a0), cy + r * std::sin(a0));
            cairo_line_to(cr, cx + r * std::cos(a1), cy + r * std::sin(a1));
        }
        cairo_close_path(cr);
        // Without a new subpath the hole would be tied to the rim by a line.
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, cx, cy, s * 0.28, 2 * M_PI, 0);
        // Under the even-odd rule the inner circle stays unfilled whichever way it is traced, so
        // the button shows through.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        finishFilled();
        break;
    }
    case Glyph::Cart:
        cairo_move_to(cr, cx - s * 0.9, cy - s * 0.6);
        cairo_line_to(cr, cx - s * 0.6, cy - s * 0.6);
        cairo_line_to(cr, cx - s * 0.35, cy + s * 0.3);
        cairo_line_to(cr, cx + s * 0.65, cy + s * 0.3);
        cairo_line_to(cr, cx + s * 0.85, cy - s * 0.35);
        cairo_line_to(cr, cx - s * 0.5, cy - s * 0.35);
        strokeWhite();
        // The basket's stroke has emptied the path, so only the two wheels are outlined and filled
        // here.
        ellipse(cr, cx - s * 0.25, cy + s * 0.65, s * 0.16, s * 0.16);
        ellipse(cr, cx + s * 0.55, cy + s * 0.65, s * 0.16, s * 0.16);
        finishFilled();
        break;
    case Glyph::Exit:
    case Glyph::Close:
        // Both bars are in one path, so the whole dark stroke lies below the white one and no
        // outline cuts through the crossing.
        cairo_move_to(cr, cx - s * 0.6, cy - s * 0.6);
        cairo_line_to(cr, cx + s * 0.6, cy + s * 0.6);
        cairo_move_to(cr, cx + s * 0.6, cy - s * 0.6);
        cairo_line_to(cr, cx - s * 0.6, cy + s * 0.6);
        strokeWhite();
        break;
    case Glyph::Trophy:
        // The left half mirrors the right one, traced back up from the foot; a change to a point
        // on one side needs its twin changed too.
        cairo_move_to(cr, cx - s * 0.55, cy - s * 0.7);
        cairo_line_to(cr, cx + s * 0.55, cy - s * 0.7);
        cairo_curve_to(cr, cx + s * 0.55, cy + s * 0.1, cx + s * 0.2, cy + s * 0.25, cx + s * 0.1,
                       cy + s * 0.3);
        cairo_line_to(cr, cx + s * 0.1, cy + s * 0.55);
        cairo_line_to(cr, cx + s * 0.4, cy + s * 0.55);
        cairo_line_to(cr, cx + s * 0.4, cy + s * 0.8);
        cairo_line_to(cr, cx - s * 0.4, cy + s * 0.8);
        cairo_line_to(cr, cx - s * 0.4, cy + s * 0.55);
        cairo_line_to(cr, cx - s * 0.1, cy + s * 0.55);
        cairo_line_to(cr, cx - s * 0.1, cy + s * 0.3);
        cairo_curve_to(cr, cx - s * 0.2, cy + s * 0.25, cx - s * 0.55, cy + s * 0.1, cx - s * 0.55,
                       cy - s * 0.7);
        cairo_close_path(cr);
        finishFilled();
        break;
    case Glyph::SoundOn:
    case Glyph::SoundOff:
        cairo_move_to(cr, cx - s * 0.8, cy - s * 0.3);
        cairo_line_to(cr, cx - s * 0.45, cy - s * 0.3);
        cairo_line_to(cr, cx - s * 0.05, cy - s * 0.7);
        cairo_line_to(cr, cx - s * 0.05, cy + s * 0.7);
        cairo_line_to(cr, cx - s * 0.45, cy + s * 0.3);
        cairo_line_to(cr, cx - s * 0.8, cy + s * 0.3);
        cairo_close_path(cr);
        finishFilled();
        if (glyph == Glyph::SoundOn) {
            // Each sound wave is stroked before the next arc begins; in a single path a line would
            // join the two.
            cairo_arc(cr, cx + s * 0.05, cy, s * 0.4, -M_PI / 4, M_PI / 4);
            strokeWhite();
            cairo_arc(cr, cx + s * 0.05, cy, s * 0.75, -M_PI / 4, M_PI / 4);
            strokeWhite();
        } else {
            cairo_move_to(cr, cx + s * 0.25, cy - s * 0.35);
            cairo_line_to(cr, cx + s * 0.85, cy + s * 0.35);
            cairo_move_to(cr, cx + s * 0.85, cy - s * 0.35);
            cairo_line_to(cr, cx + s * 0.25, cy + s * 0.35);
            strokeWhite();
        }
        break;
    case Glyph::Replay:
        // With y running down, the arc turns clockwise on screen from -27 to 261 degrees. That
        // leaves a gap of 72 degrees at the upper right, where the arrowhead goes.
        cairo_arc(cr, cx, cy, s * 0.6, -M_PI * 0.15, M_PI * 1.45);
        strokeWhite();
        cairo_move_to(cr, cx + s * 0.35, cy - s * 0.75);
        cairo_line_to(cr, cx + s * 0.85, cy - s * 0.5);
        cairo_line_to(cr, cx + s * 0.35, cy - s * 0.05);
        cairo_close_path(cr);
        finishFilled();
        break;
    case Glyph::Menu:
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, cx - s * 0.6, cy + i * s * 0.45);
            cairo_line_to(cr, cx + s * 0.6, cy + i * s * 0.45);
        }
        strokeWhite();
        break;
    case Glyph::Map:
        // The top and bottom edges zigzag in step, 1.3 s apart at each fold, which gives the look
        // of a folded sheet.
        cairo_move_to(cr, cx - s * 0.8, cy - s * 0.55);
        cairo_line_to(cr, cx - s * 0.27, cy - s * 0.75);
        cairo_line_to(cr, cx + s * 0.27, cy - s * 0.55);
        cairo_line_to(cr, cx + s * 0.8, cy - s * 0.75);
        cairo_line_to(cr, cx + s * 0.8, cy + s * 0.55);
        cairo_line_to(cr, cx + s * 0.27, cy + s * 0.75);
        cairo_line_to(cr, cx - s * 0.27, cy + s * 0.55);
        cairo_line_to(cr, cx - s * 0.8, cy + s * 0.75);
        cairo_close_path(cr);
        finishFilled();
        break;
    case Glyph::Video:
        // The body ends at cx + 0.25 s and the lens begins at 0.3 s. Their outlines close that gap
        // as long as it is under 6 pixels.
        roundedRect(cr, cx - s * 0.85, cy - s * 0.5, s * 1.1, s * 1.0, s * 0.15);
        cairo_move_to(cr, cx + s * 0.3, cy - s * 0.1);
        cairo_line_to(cr, cx + s * 0.85, cy - s * 0.45);
        cairo_line_to(cr, cx + s * 0.85, cy + s * 0.45);
        cairo_line_to(cr, cx + s * 0.3, cy + s * 0.1);
        cairo_close_path(cr);
        finishFilled();
        break;
    case Glyph::Like:
        roundedRect(cr, cx - s * 0.8, cy - s * 0.1, s * 0.35, s * 0.85, s * 0.08);
        cairo_move_to(cr, cx - s * 0.35, cy - s * 0.1);
        cairo_line_to(cr, cx - s * 0.05, cy - s * 0.8);
        cairo_curve_to(cr, cx + s * 0.2, cy - s * 0.85, cx + s * 0.25, cy - s * 0.5, cx + s * 0.1,
                       cy - s * 0.2);
        cairo_line_to(cr, cx + s * 0.7, cy - s * 0.2);
        cairo_curve_to(cr, cx + s * 0.95, cy - s * 0.15, cx + s * 0.85, cy + s * 0.75, cx + s * 0.6,
                       cy + s * 0.75);
        cairo_line_to(cr, cx - s * 0.35, cy + s * 0.75);
        cairo_close_path(cr);
        finishFilled();
        break;
    case Glyph::Bird:
        // Body, beak and wing share one path, so their outlines are all stroked before the single
        // white fill.
        ellipse(cr, cx, cy + s * 0.1, s * 0.55, s * 0.45);
        cairo_move_to(cr, cx + s * 0.4, cy - s * 0.2);
        cairo_line_to(cr, cx + s * 0.9, cy - s * 0.4);
        cairo_line_to(cr, cx + s * 0.5, cy + s * 0.05);
        cairo_close_path(cr);
        cairo_move_to(cr, cx - s * 0.5, cy - s * 0.05);
        cairo_curve_to(cr, cx - s * 0.9, cy - s * 0.6, cx - s * 0.3, cy - s * 0.8, cx,
                       cy - s * 0.3);
        cairo_close_path(cr);
        finishFilled();
        break;
    case Glyph::Check:
        cairo_move_to(cr, cx - s * 0.65, cy);
        cairo_line_to(cr, cx - s * 0.15, cy + s * 0.5);
        cairo_line_to(cr, cx + s * 0.7, cy - s * 0.55);
        strokeWhite();
        break;
    case Glyph::Pause: {
        // Two upright bars.
        const double barW = s * 0.52, barH = s * 1.68;
        // For s = 50 the bars are 26 wide and 84 tall with 18 between them. Unlike finishFilled,
        // the outline comes after the fill, so its full 3 pixels show; the path is cleared before
        // the second bar.
        for (double x : {cx - s * 0.44, cx + s * 0.44}) {
            roundedRect(cr, x - barW / 2, cy - barH / 2, barW, barH, barW * 0.3);
            fillFlat(cr, palette::white);
            strokeOutline(cr, kOutline * 0.75);
            cairo_new_path(cr);
        }
        break;
    }
    }
    cairo_restore(cr);
}

} // namespace art::ui
