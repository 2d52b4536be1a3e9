// Bakes one bitmap font: renders the printable ASCII glyphs (and the em dash, where the face has
// one) of a face with their effects (gradient fill, outline, drop shadow) onto a PNG page and
// writes the AngelCode BMFont text file the game's labels read. Used by fonts/Fonts.cpp for every
// font the layouts name.
#pragma once

#include "core/Draw.h"
#include "core/Output.h"
#include "core/Picture.h"

#include <string>

namespace art {

struct FontStyle {
    std::string fntName; // "vv_title.fnt"; its page becomes "vv_title_0.png"
    Face face = Face::Bold;
    double size = 40; // em size in pixels
    // Vertical gradient from the cap top to the baseline (equal colours: a flat fill).
    Rgb fillTop = {1, 1, 1, 1};
    Rgb fillBottom = {1, 1, 1, 1};
    // A shine over the upper part of the fill (white at this opacity, 0: none).
    double gloss = 0;
    double outline = 0; // pixels the outline reaches outside the glyph
    Rgb outlineColour = palette::outline;
    double shadowX = 0; // drop shadow offset in pixels, y down; 0, 0: no shadow
    double shadowY = 0;
    Rgb shadowColour = palette::outline.withAlpha(0.5);
};

class FontBaker {
public:
    explicit FontBaker(FontStyle style) : style_(std::move(style)) {}

    // Renders the page and writes the .fnt with it.
    void bake(Output& out) const;

private:
    FontStyle style_;
};

} // namespace art
