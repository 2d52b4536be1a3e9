#include "fonts/FontBaker.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace art {

namespace {

constexpr int kFirstChar = 32;
constexpr int kLastChar = 126;
// Beyond ASCII: the em dash of the game's notices ("Not enough coins — 500 more needed").
constexpr int kExtraChars[] = {0x2014};
constexpr int kPad = 2; // free pixels around each glyph on the page

// Same outlines on every machine: no hinting, grey anti-aliasing (as drawText does).
cairo_scaled_font_t* makeScaledFont(Face face, double size) {
    cairo_matrix_t fontMatrix, identity;
    cairo_matrix_init_scale(&fontMatrix, size, size);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_scaled_font_t* font =
        cairo_scaled_font_create(fontFace(face), &fontMatrix, &identity, options);
    cairo_font_options_destroy(options);
    if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot scale font " + facePath(face));
    return font;
}

struct Glyph {
    int id = 0;
    unsigned long index = 0; // glyph index in the face
    int width = 0, height = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0;
    double originX = 0, originY = 0; // the pen origin inside the glyph's cell
    int x = 0, y = 0;                // the cell's place on the page
};

std::string faceName(Face face) {
    switch (face) {
    case Face::Title:
        return "Cherry Bomb";
    case Face::Black:
        return "Lato Black";
    case Face::Bold:
        return "Lato Bold";
    case Face::Regular:
        return "Lato";
    }
    return "";
}

} // namespace

void FontBaker::bake(Output& out) const {
    const FontStyle& s = style_;
    cairo_scaled_font_t* font = makeScaledFont(s.face, s.size);
    cairo_font_extents_t fontExtents;
    cairo_scaled_font_extents(font, &fontExtents);

    // The outline and the shadow grow each glyph; the line grows with them so that the top of
    // an outlined capital stays inside the line.
    const double o = s.outline;
    const double shadowRight = std::max(0.0, s.shadowX), shadowLeft = std::max(0.0, -s.shadowX);
    const double shadowDown = std::max(0.0, s.shadowY), shadowUp = std::max(0.0, -s.shadowY);
    const int base = int(std::ceil(fontExtents.ascent + o + shadowUp));
    const int lineHeight =
        int(std::ceil(std::max(fontExtents.height, fontExtents.ascent + fontExtents.descent) +
                      2 * o + shadowUp + shadowDown));
    // Each glyph moves right by half its outline and its advance grows by the whole outline:
    // the fills keep the plain font's spacing plus that much, so a glyph's outline only
    // overlaps its neighbour's outline, not its fill.
    const double shift = 0.5 * o;

    FT_Face ft = cairo_ft_scaled_font_lock_face(font);
    if (!ft)
        throw std::runtime_error("cannot read font " + facePath(s.face));
    std::vector<Glyph> glyphs;
    std::vector<int> chars;
    for (int c = kFirstChar; c <= kLastChar; ++c)
        chars.push_back(c);
    chars.insert(chars.end(), std::begin(kExtraChars), std::end(kExtraChars));
    for (int c : chars) {
        Glyph g;
        g.id = c;
        g.index = FT_Get_Char_Index(ft, FT_ULong(c));
        if (c > kLastChar && g.index == 0)
            continue; // a face without it: no box in its place
        glyphs.push_back(g);
    }
    // Kerning from the face's kern table, in font units, scaled here so it does not depend on
    // the size FreeType was last set to.
    struct Kerning {
        int first, second, amount;
    };
    std::vector<Kerning> kernings;
    if (FT_HAS_KERNING(ft)) {
        const double unitsToPixels = s.size / ft->units_per_EM;
        for (const Glyph& a : glyphs)
            for (const Glyph& b : glyphs) {
                FT_Vector delta;
                if (FT_Get_Kerning(ft, FT_UInt(a.index), FT_UInt(b.index), FT_KERNING_UNSCALED,
                                   &delta))
                    continue;
                int amount = int(std::lround(delta.x * unitsToPixels));
                if (amount != 0)
                    kernings.push_back({a.id, b.id, amount});
            }
    }
    cairo_ft_scaled_font_unlock_face(font);

    // The gradient runs over the capitals: from the top of "H" to the baseline.
    cairo_text_extents_t capExtents;
    cairo_scaled_font_text_extents(font, "H", &capExtents);
    const double capTop = capExtents.y_bearing; // negative: above the baseline

    for (Glyph& g : glyphs) {
        cairo_glyph_t cg{g.index, 0, 0};
        cairo_text_extents_t e;
        cairo_scaled_font_glyph_extents(font, &cg, 1, &e);
        g.xadvance = int(std::lround(e.x_advance + 2 * shift));
        if (e.width <= 0 || e.height <= 0)
            continue; // the space: nothing to draw
        // The picture's box in pen coordinates (y down from the line's top), one pixel of
        // anti-aliasing spare on each side.
        double left = shift + e.x_bearing - o - shadowLeft - 1;
        double right = shift + e.x_bearing + e.width + o + shadowRight + 1;
        double top = base + e.y_bearing - o - shadowUp - 1;
        double bottom = base + e.y_bearing + e.height + o + shadowDown + 1;
        g.xoffset = int(std::floor(left));
        g.yoffset = int(std::floor(top));
        g.width = int(std::ceil(right)) - g.xoffset;
        g.height = int(std::ceil(bottom)) - g.yoffset;
        g.originX = shift - g.xoffset;
        g.originY = base - g.yoffset;
    }

    // Shelf packing, tallest first (ties by character) on the narrowest page that stays about
    // square.
    std::vector<Glyph*> order;
    for (Glyph& g : glyphs)
        if (g.width > 0)
            order.push_back(&g);
    std::stable_sort(order.begin(), order.end(),
                     [](const Glyph* a, const Glyph* b) { return a->height > b->height; });
    int pageWidth = 64, pageHeight = 0;
    for (;; pageWidth *= 2) {
        int x = kPad, y = kPad, shelf = 0;
        for (Glyph* g : order) {
            if (x + g->width + kPad > pageWidth) {
                x = kPad;
                y += shelf + kPad;
                shelf = 0;
            }
            g->x = x;
            g->y = y;
            x += g->width + kPad;
            shelf = std::max(shelf, g->height);
        }
        pageHeight = y + shelf + kPad;
        if (pageHeight <= pageWidth || pageWidth >= 4096)
            break;
    }
    pageHeight = (pageHeight + 3) / 4 * 4;

    Picture page(pageWidth, pageHeight);
    cairo_t* cr = page.cr();
    cairo_set_scaled_font(cr, font);
    for (const Glyph& g : glyphs) {
        if (g.width == 0)
            continue;
        cairo_save(cr);
        cairo_rectangle(cr, g.x, g.y, g.width, g.height);
        cairo_clip(cr);
        const double ox = g.x + g.originX, oy = g.y + g.originY;
        cairo_glyph_t cg{g.index, 0, 0};
        auto glyphPath = [&](double dx, double dy) {
            cairo_new_path(cr);
            cg.x = ox + dx;
            cg.y = oy + dy;
            cairo_glyph_path(cr, &cg, 1);
        };
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        if (s.shadowX != 0 || s.shadowY != 0) {
            glyphPath(s.shadowX, s.shadowY);
            setColour(cr, s.shadowColour);
            if (o > 0) {
                // The shadow is of the whole outlined glyph; drawn as one shape so its
                // translucent parts do not double up.
                cairo_push_group(cr);
                setColour(cr, s.shadowColour.withAlpha(1));
                cairo_set_line_width(cr, 2 * o);
                cairo_stroke_preserve(cr);
                cairo_fill(cr);
                cairo_pop_group_to_source(cr);
                cairo_paint_with_alpha(cr, s.shadowColour.a);
            } else {
                cairo_fill(cr);
            }
        }
        if (o > 0) {
            glyphPath(0, 0);
            setColour(cr, s.outlineColour);
            cairo_set_line_width(cr, 2 * o);
            cairo_stroke(cr);
        }
        glyphPath(0, 0);
        cairo_pattern_t* fill = cairo_pattern_create_linear(0, oy + capTop, 0, oy);
        cairo_pattern_add_color_stop_rgba(fill, 0, s.fillTop.r, s.fillTop.g, s.fillTop.b,
                                          s.fillTop.a);
        cairo_pattern_add_color_stop_rgba(fill, 1, s.fillBottom.r, s.fillBottom.g, s.fillBottom.b,
                                          s.fillBottom.a);
        cairo_pattern_set_extend(fill, CAIRO_EXTEND_PAD);
        cairo_set_source(cr, fill);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(fill);
        if (s.gloss > 0) {
            // The shine ends in a soft curve a little above the middle of the capitals.
            cairo_clip(cr);
            cairo_new_path(cr);
            double edge = oy + capTop * 0.5;
            cairo_move_to(cr, g.x, g.y);
            cairo_line_to(cr, g.x + g.width, g.y);
            cairo_line_to(cr, g.x + g.width, edge - 4);
            cairo_curve_to(cr, g.x + g.width * 0.6, edge + 2, g.x + g.width * 0.4, edge + 2, g.x,
                           edge - 4);
            cairo_close_path(cr);
            setColour(cr, Rgb{1, 1, 1, s.gloss});
            cairo_fill(cr);
        }
        cairo_new_path(cr);
        cairo_restore(cr);
    }
    cairo_scaled_font_destroy(font);

    std::string stem = s.fntName.substr(0, s.fntName.rfind('.'));
    std::string pageName = stem + "_0.png";
    std::string text;
    char line[256];
    std::snprintf(line, sizeof line,
                  "info face=\"%s\" size=%d bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 "
                  "smooth=1 aa=1 padding=0,0,0,0 spacing=%d,%d outline=%d\n",
                  faceName(s.face).c_str(), int(std::lround(s.size)), kPad, kPad,
                  int(std::lround(o)));
    text += line;
    std::snprintf(line, sizeof line,
                  "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n", lineHeight,
                  base, pageWidth, pageHeight);
    text += line;
    text += "page id=0 file=\"" + pageName + "\"\n";
    text += "chars count=" + std::to_string(glyphs.size()) + "\n";
    for (const Glyph& g : glyphs) {
        std::snprintf(line, sizeof line,
                      "char id=%-4d x=%-5d y=%-5d width=%-4d height=%-4d xoffset=%-4d "
                      "yoffset=%-4d xadvance=%-4d page=0  chnl=15\n",
                      g.id, g.width ? g.x : 0, g.width ? g.y : 0, g.width, g.height,
                      g.width ? g.xoffset : 0, g.width ? g.yoffset : 0, g.xadvance);
        text += line;
    }
    text += "kernings count=" + std::to_string(kernings.size()) + "\n";
    for (const Kerning& k : kernings) {
        std::snprintf(line, sizeof line, "kerning first=%-4d second=%-4d amount=%d\n", k.first,
                      k.second, k.amount);
        text += line;
    }
    out.font(s.fntName, text, {{pageName, &page}});
}

} // namespace art
