// The game's interface kit, drawn one way for every screen: candy buttons with a word, round
// icon buttons with a glyph, dark-blue boards with a golden title ribbon, stars, coins, locks.
// Screens write their own named pictures with these, so all menus match.
#pragma once

#include "core/Draw.h"
#include "core/Picture.h"

#include <string>

namespace art::ui {

// The glyphs a round button can carry, drawn in white with the house outline.
enum class Glyph {
    Back,
    Play,
    Question,
    Gear,
    Cart,
    Exit,
    Close,
    Trophy,
    SoundOn,
    SoundOff,
    Next,
    Replay,
    Menu,
    Map,
    Video,
    Like,
    Bird,
    Check,
    Pause
};

// A rounded "candy" button: base colour shaded, a light rim, the word in Lato Black white with
// an outline. pressed draws it pushed in (darker, without the lower lip).
Picture wordButton(int width, int height, const Rgb& base, const std::string& word,
                   bool pressed = false);
// A round button with a glyph (diameter in pixels).
Picture glyphButton(int diameter, const Rgb& base, Glyph glyph, bool pressed = false);
// A greyed copy look for disabled buttons: same shape, desaturated.
Picture disabledWordButton(int width, int height, const std::string& word);
Picture disabledGlyphButton(int diameter, Glyph glyph);
// A board: dark blue rounded panel with a light border; with a title, a golden ribbon across
// its top edge carrying it (the ribbon reaches 40 px above the board, inside the picture).
Picture board(int width, int height, const std::string& title = "");

// Drawing pieces to compose other pictures.
void drawGlyph(cairo_t* cr, Glyph glyph, double cx, double cy, double size);
void drawCoin(cairo_t* cr, double cx, double cy, double radius);
void drawStar(cairo_t* cr, double cx, double cy, double radius, bool lit = true);
void drawLock(cairo_t* cr, double cx, double cy, double size);

} // namespace art::ui
