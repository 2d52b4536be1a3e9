/*
 * Builds cairo paths for simple shapes, paints them with shading and outlines, and draws text from
 * font files. The path functions add to the context's current path; the fill and stroke functions
 * paint that path and keep it, so they can be stacked until shape or the caller clears it. Text
 * goes through useFont, which takes its face from a cache filled on first use. Colours and line
 * settings stay set on the context unless a function saves and restores it.
 */
#include "core/Draw.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace art {

// Moves each channel the given part of the way to the other colour: 0.2 towards 1 by 0.25 gives
// 0.4. Alpha stays this colour's own, and amount is not clamped.
Rgb Rgb::mix(const Rgb& other, double amount) const {
    return {r + (other.r - r) * amount, g + (other.g - g) * amount, b + (other.b - b) * amount, a};
}

Rgb Rgb::lighter(double amount) const {
    return mix({1, 1, 1, a}, amount);
}

Rgb Rgb::darker(double amount) const {
    return mix(palette::outline.withAlpha(a), amount);
}

void setColour(cairo_t* cr, const Rgb& colour) {
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
}

// The radius is cut to half the shorter side so that corners cannot overlap: 40 by 10 with radius
// 8 uses 5 and gets round ends. Cairo joins the four corner arcs with straight edges.
void roundedRect(cairo_t* cr, double x, double y, double width, double height, double radius) {
    radius = std::min({radius, width / 2, height / 2});
    // Starts afresh so that no line runs from an earlier current point to the first arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + width - radius, y + height - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + height - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A scale of zero cannot be inverted and would put the context in an error state, so a flat
    // ellipse keeps a tiny radius.
    cairo_scale(cr, std::max(rx, 1e-3), std::max(ry, 1e-3));
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    // Restoring keeps the path but drops the scale, so a later stroke has the same width all round
    // instead of being stretched with the ellipse.
    cairo_restore(cr);
}

// Alternates outer and inner corners at equal angles, starting straight up because y grows
// downwards. Five points give ten corners, 36 degrees apart.
void star(cairo_t* cr, double cx, double cy, double outerRadius, double innerRadius, int points) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double radius = i % 2 ? innerRadius : outerRadius;
        double angle = -M_PI / 2 + i * M_PI / points;
        double x = cx + radius * std::cos(angle), y = cy + radius * std::sin(angle);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void fillShaded(cairo_t* cr, const Rgb& base, double light, double shade) {
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    // Paths less than a pixel high, including empty ones, have no useful height for a gradient.
    if (y1 - y0 < 1) {
        fillFlat(cr, base);
        return;
    }
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y0, 0, y1);
    Rgb top = base.lighter(light), bottom = base.darker(shade);
    cairo_pattern_add_color_stop_rgba(gradient, 0, top.r, top.g, top.b, top.a);
    // The plain base colour sits just below the middle: for a path from y 10 to 110 it falls at
    // 65.
    cairo_pattern_add_color_stop_rgba(gradient, 0.55, base.r, base.g, base.b, base.a);
    cairo_pattern_add_color_stop_rgba(gradient, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, gradient);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the source, so this gives up just the one from
    // creation.
    cairo_pattern_destroy(gradient);
}

void fillFlat(cairo_t* cr, const Rgb& colour) {
    setColour(cr, colour);
    cairo_fill_preserve(cr);
}

void strokeOutline(cairo_t* cr, double width, const Rgb& colour) {
    setColour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
}

// The outline comes second because half its width lies inside the path and must cover the fill's
// edge. Both steps keep the path, so it is cleared here before the next shape.
void shape(cairo_t* cr, const Rgb& base, double outlineWidth) {
    fillShaded(cr, base);
    if (outlineWidth > 0)
        strokeOutline(cr, outlineWidth);
    cairo_new_path(cr);
}

// Draws a unit circle under a scale, so the round gradient becomes an ellipse that fades to
// nothing at its rim. Both radii must be non-zero, and the path should be empty: the fill would
// include and clear what was there.
void groundShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* gradient = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(gradient, 0, 0.1, 0.06, 0.04, alpha);
    cairo_pattern_add_color_stop_rgba(gradient, 1, 0.1, 0.06, 0.04, 0);
    cairo_set_source(cr, gradient);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
    cairo_restore(cr);
}

namespace {

// The cairo face uses the FreeType face without owning it, so ft must live as long as cairo does.
// Both are kept for the whole run.
struct LoadedFace {
    FT_Face ft = nullptr;
    cairo_font_face_t* cairo = nullptr;
};

FT_Library library() {
    // Started on first use and shared by all faces. If starting throws, the static stays unset and
    // the next call tries again.
    static FT_Library lib = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made))
            throw std::runtime_error("FreeType failed to start");
        return made;
    }();
    return lib;
}

} // namespace

const std::string& facePath(Face face) {
    // Indexed by the enum's value, so the order must match Face: Title, Black, Bold, Regular.
    static const std::string paths[] = {VV_FONT_TITLE, VV_FONT_BLACK, VV_FONT_BOLD,
                                        VV_FONT_REGULAR};
    return paths[static_cast<int>(face)];
}

// Opens each face once. The cache keeps ownership, so callers must not destroy the result. A
// failed open throws and leaves the slot empty for another try.
cairo_font_face_t* fontFace(Face face) {
    static LoadedFace faces[4];
    LoadedFace& loaded = faces[static_cast<int>(face)];
    if (!loaded.cairo) {
        const std::string& path = facePath(face);
        if (FT_New_Face(library(), path.c_str(), 0, &loaded.ft))
            throw std::runtime_error("cannot open font " + path);
        loaded.cairo = cairo_ft_font_face_create_for_ft_face(loaded.ft, 0);
    }
    return loaded.cairo;
}

namespace {

// Changes the context's font state, so both callers wrap it in a save and restore.
void useFont(cairo_t* cr, Face face, double size) {
    cairo_set_font_face(cr, fontFace(face));
    cairo_set_font_size(cr, size);
    // Same outlines on every machine: no hinting, grey anti-aliasing.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

} // namespace

double textWidth(cairo_t* cr, Face face, double size, const std::string& text) {
    cairo_save(cr);
    useFont(cr, face, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_restore(cr);
    // The advance, not the inked width, so trailing spaces count and the result agrees with
    // drawText's alignment.
    return extents.x_advance;
}

double drawText(cairo_t* cr, Face face, double size, const std::string& text, double x, double y,
                Align align, const Rgb& fill, double outlineWidth, const Rgb& outlineColour) {
    cairo_save(cr);
    useFont(cr, face, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    double left = x;
    // With an advance of 80 and x at 100, centred text starts at 60 and right-aligned text at 20.
    if (align == Align::Center)
        left = x - extents.x_advance / 2;
    if (align == Align::Right)
        left = x - extents.x_advance;
    cairo_new_path(cr);
    cairo_move_to(cr, left, y);
    cairo_text_path(cr, text.c_str());
    if (outlineWidth > 0) {
        setColour(cr, outlineColour);
        // A stroke is centred on the glyph's edge and the fill then covers its inner half.
        // Doubling leaves the requested width visible: 3 strokes 6 and shows 3 outside.
        cairo_set_line_width(cr, outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColour(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
    return extents.x_advance;
}

} // namespace art
