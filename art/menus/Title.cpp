// The golden "VANTU VIROR" lettering of the splash, poster and main menu.
#include "menus/MenuArt.h"

namespace art::menus {

namespace {

// Changes the font face, size and options on cr and leaves them set, so drawTitleText calls it
// between cairo_save and cairo_restore.
void useTitleFont(cairo_t* cr, double size) {
    cairo_set_font_face(cr, fontFace(Face::Title));
    cairo_set_font_size(cr, size);
    // The same outlines on every machine, as Draw.cpp does for drawText.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

} // namespace

double titleWidth(cairo_t* cr, const std::string& text, double size) {
    return textWidth(cr, Face::Title, size, text);
}

// Measures each char alone and returns its centre as an offset from the text's left edge: advances
// of 40 and 30 give 20 and 55. Splitting is by byte, so text must be single-byte characters; empty
// text gives an empty list.
std::vector<TitleLetter> titleLetters(cairo_t* cr, const std::string& text, double size) {
    std::vector<TitleLetter> letters;
    double pen = 0;
    for (char c : text) {
        std::string glyph(1, c);
        double advance = textWidth(cr, Face::Title, size, glyph);
        letters.push_back({glyph, pen + advance / 2});
        pen += advance;
    }
    return letters;
}

void drawTitleText(cairo_t* cr, const std::string& text, double cx, double baseline, double size) {
    cairo_save(cr);
    useTitleFont(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    double left = cx - e.x_advance / 2;
    // Drop shadow.
    cairo_new_path(cr);
    cairo_move_to(cr, left, baseline + size * 0.07);
    cairo_text_path(cr, text.c_str());
    setColour(cr, palette::outline.withAlpha(0.45));
    cairo_set_line_width(cr, size * 0.16);
    // The round join also serves the thick outline below, as both strokes share this saved state.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    // Thick outline, then the golden body.
    cairo_move_to(cr, left, baseline);
    cairo_text_path(cr, text.c_str());
    setColour(cr, palette::outline);
    cairo_set_line_width(cr, size * 0.14);
    // Half the stroke's width falls inside the letters, where the golden fill covers it;
    // preserving the path makes that fill possible.
    cairo_stroke_preserve(cr);
    // y_bearing is negative above the baseline: with baseline 100, bearing -70 and height 72, the
    // gradient runs from 30 to 102.
    double top = baseline + e.y_bearing, bottom = baseline + e.y_bearing + e.height;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
    Rgb a = Rgb::hex(0xfff1a8), b = palette::gold, c = palette::goldDark;
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 0.45, b.r, b.g, b.b);
    cairo_pattern_add_color_stop_rgb(g, 1, c.r, c.g, c.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void drawTitleLogo(cairo_t* cr, double cx, double topY, double size) {
    // Baselines lie 0.9 of size apart: at size 100 and topY 0, 80 and 170.
    drawTitleText(cr, "VANTU", cx, topY + size * 0.8, size);
    drawTitleText(cr, "VIROR", cx, topY + size * 1.7, size);
}

} // namespace art::menus
