#include "panels/PanelArt.h"

#include "core/Ui.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace art::panels {

namespace {

using ui::Glyph;

// A button's file names from its stem ("store" → panel_btn_store.png, ..._pressed.png).
ButtonPictures named(const std::string& stem, bool withDisabled = false) {
    std::string base = "panel_btn_" + stem;
    // The third name stays empty unless withDisabled is set: named("next", true) ends with
    // panel_btn_next_disabled.png, while named("store") has two names only.
    return {base + ".png", base + "_pressed.png", withDisabled ? base + "_disabled.png" : ""};
}

// A candy button with a glyph on its left and the word beside it.
Picture iconWordButton(int width, int height, const Rgb& base, Glyph glyph, const std::string& word,
                       bool pressed) {
    // The plate and its pressed look come from wordButton. The glyph and the word go on top here,
    // so they have to follow the plate's movement themselves.
    Picture p = ui::wordButton(width, height, base, "", pressed);
    cairo_t* cr = p.cr();
    const double lip = height * 0.08;
    const double top = pressed ? lip : 0;
    // Middle of the button's face without its lower lip. At height 130 the lip is 10.4, so this is
    // 59.8 at rest and 70.2 when pressed: glyph and word sink by exactly the lip.
    const double middle = top + (height - lip - 6) / 2 + 3;
    ui::drawGlyph(cr, glyph, height * 0.62, middle, height * 0.5);
    const double left = height * 1.05, right = width - height * 0.35;
    // The word starts at 40% of the height and shrinks by 2 until it fits between left and right.
    // On a 720 by 130 button that is size 52 in a space of 538. Shrinking ends at 10 even if the
    // word is still too wide.
    double size = height * 0.4;
    while (size > 10 && textWidth(cr, Face::Black, size, word) > right - left)
        size -= 2;
    drawText(cr, Face::Black, size, word, (left + right) / 2, middle + size * 0.36, Align::Center,
             palette::white, size * 0.09);
    return p;
}

Picture disabledIconWordButton(int width, int height, Glyph glyph, const std::string& word) {
    Picture p = iconWordButton(width, height, Rgb::hex(0x9a9a9a), glyph, word, false);
    // The grey base covers just the plate, so the whole picture is desaturated afterwards to take
    // any colour out of the glyph as well.
    desaturate(p);
    return p;
}

// One row of the button table: the file names and the painters that fill them. drawDisabled has to
// be tested before it is called, because calling an empty std::function throws.
struct ButtonArt {
    ButtonPictures names;
    std::function<Picture(bool pressed)> draw;
    std::function<Picture()> drawDisabled; // empty: no disabled picture
};

std::vector<ButtonArt> buttonArt() {
    const int wordW = 320, wordH = 120;
    auto word = [=](const Rgb& base, const char* text) {
        return [=](bool pressed) { return ui::wordButton(wordW, wordH, base, text, pressed); };
    };
    auto round = [](int diameter, const Rgb& base, Glyph glyph) {
        return [=](bool pressed) { return ui::glyphButton(diameter, base, glyph, pressed); };
    };
    const int bigW = 720, bigH = 130;
    auto big = [=](const Rgb& base, Glyph glyph, const char* text) {
        return [=](bool pressed) { return iconWordButton(bigW, bigH, base, glyph, text, pressed); };
    };
    return {
        {btn::store(), word(palette::buttonGreen, "STORE"), {}},
        {btn::rate(), word(palette::buttonGreen, "RATE"), {}},
        {btn::later(), word(palette::buttonRed, "LATER"), {}},
        {btn::buy(), word(palette::buttonGreen, "BUY"),
         [=] {
             Picture p = ui::wordButton(wordW, wordH, Rgb::hex(0x9a9a9a), "BUY", false);
             desaturate(p);
             return p;
         }},
        {btn::back(), round(130, palette::buttonOrange, Glyph::Back), {}},
        {btn::menu(), round(150, palette::buttonBlue, Glyph::Menu), {}},
        {btn::replay(), round(150, palette::buttonOrange, Glyph::Replay), {}},
        {btn::trophy(), round(150, palette::lagoon, Glyph::Trophy), {}},
        {btn::next(), round(150, palette::buttonGreen, Glyph::Next),
         [] { return ui::disabledGlyphButton(150, Glyph::Next); }},
        {btn::map(), round(150, palette::sea, Glyph::Map), {}},
        {btn::freeCoins(),
         [](bool pressed) {
             return ui::wordButton(380, 110, palette::buttonOrange, "FREE COINS", pressed);
         },
         {}},
        {btn::watchAd(), big(palette::buttonOrange, Glyph::Video, "WATCH AD +500"), {}},
        {btn::like(), big(palette::buttonBlue, Glyph::Like, "LIKE +1000"),
         [=] { return disabledIconWordButton(bigW, bigH, Glyph::Check, "LIKED"); }},
        {btn::follow(), big(palette::sea, Glyph::Bird, "FOLLOW +1000"),
         [=] { return disabledIconWordButton(bigW, bigH, Glyph::Check, "FOLLOWING"); }},
    };
}

// ---- small pieces ----

Picture starPicture() {
    Picture p(150, 150);
    cairo_t* cr = p.cr();
    ui::drawStar(cr, 75, 79, 68, true);
    // A glint on the upper left arm.
    ellipse(cr, 52, 58, 9, 5);
    setColour(cr, Rgb{1, 1, 1, 0.7});
    cairo_fill(cr);
    return p;
}

Picture raysPicture() {
    const int size = 520;
    Picture p(size, size);
    cairo_t* cr = p.cr();
    const double c = size / 2.0;
    // The circle is cut into 24 slices of 15 degrees and every other one is drawn: i = 0 covers 0
    // to 15 degrees, i = 2 covers 30 to 45. The twelve wedges collect in one path and are filled
    // together below.
    for (int i = 0; i < 24; i += 2) {
        double a0 = i * M_PI / 12, a1 = (i + 1) * M_PI / 12;
        cairo_move_to(cr, c, c);
        cairo_line_to(cr, c + c * std::cos(a0), c + c * std::sin(a0));
        cairo_line_to(cr, c + c * std::cos(a1), c + c * std::sin(a1));
        cairo_close_path(cr);
    }
    // The colour fades to nothing at radius c, half the picture's width. That hides the straight
    // outer edges of the wedges, which lie just inside that radius.
    cairo_pattern_t* fade = cairo_pattern_create_radial(c, c, 20, c, c, c);
    cairo_pattern_add_color_stop_rgba(fade, 0, 1.0, 0.9, 0.5, 0.75);
    cairo_pattern_add_color_stop_rgba(fade, 1, 1.0, 0.8, 0.3, 0.0);
    cairo_set_source(cr, fade);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this releases the one made at
    // creation. The other gradients in these painters need the same pairing to avoid a leak.
    cairo_pattern_destroy(fade);
    return p;
}

Picture coinPicture() {
    Picture p(72, 72);
    ui::drawCoin(p.cr(), 36, 36, 32);
    return p;
}

// Leaves the closed outline as the current path and paints nothing; the caller fills it. The
// widest points lie r to each side, the flat top 0.8 r above the centre and the tip 0.9 r below.
void gemPath(cairo_t* cr, double cx, double cy, double r) {
    cairo_move_to(cr, cx - r, cy - r * 0.3);
    cairo_line_to(cr, cx - r * 0.5, cy - r * 0.8);
    cairo_line_to(cr, cx + r * 0.5, cy - r * 0.8);
    cairo_line_to(cr, cx + r, cy - r * 0.3);
    cairo_line_to(cr, cx, cy + r * 0.9);
    cairo_close_path(cr);
}

Picture gemPicture() {
    Picture p(72, 72);
    cairo_t* cr = p.cr();
    gemPath(cr, 36, 38, 30);
    shape(cr, palette::green.lighter(0.1), 3);
    // The facet lines repeat numbers that gemPath works out for centre (36, 38) and r 30: the
    // widest line runs from 6 to 66 at y 29 and the tip is at (36, 65). Moving or resizing the gem
    // means changing these too.
    cairo_move_to(cr, 6, 29);
    cairo_line_to(cr, 66, 29);
    cairo_move_to(cr, 24, 29);
    cairo_line_to(cr, 36, 65);
    cairo_line_to(cr, 48, 29);
    setColour(cr, palette::greenDark);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return p;
}

// The toast's banner: a dark-blue band with golden trim and folded tails.
Picture toastRibbon() {
    const int w = 1200, h = 170;
    Picture p(w, h);
    cairo_t* cr = p.cr();
    const double bandX = 90, bandW = w - 180, bandY = 24, bandH = 118;
    // The tails are painted before the band so that it covers their inner ends. The left one runs
    // from 10 to 130 and the band starts at 90; the right one runs from 1070 to 1190 and the band
    // ends at 1110, so 40 pixels are hidden on each side. Both hang 22 lower than the band.
    for (int side = 0; side < 2; ++side) {
        double x = side ? bandX + bandW - 40 : 10;
        double tipX = side ? w - 10 : 10;
        double innerX = side ? x + 40 + 80 : x + 120;
        cairo_move_to(cr, side ? x : innerX, bandY + 22);
        cairo_line_to(cr, tipX, bandY + 22);
        // The notch of the swallowtail: halfway down, the edge steps 40 inwards from the tip, to x
        // 50 on the left and 1150 on the right.
        cairo_line_to(cr, side ? tipX - 40 : tipX + 40, bandY + 22 + (bandH) / 2);
        cairo_line_to(cr, tipX, bandY + bandH + 22);
        cairo_line_to(cr, side ? x : innerX, bandY + bandH + 22);
        cairo_close_path(cr);
        shape(cr, palette::panel.darker(0.2), kOutline);
    }
    roundedRect(cr, bandX, bandY, bandW, bandH, 22);
    shape(cr, palette::panelLight, 5);
    roundedRect(cr, bandX + 12, bandY + 10, bandW - 24, bandH - 20, 14);
    setColour(cr, palette::gold);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    roundedRect(cr, bandX + 30, bandY + 16, bandW - 60, 24, 12);
    setColour(cr, Rgb{1, 1, 1, 0.12});
    cairo_fill(cr);
    return p;
}

Picture coinBox() {
    const int w = 420, h = 110;
    Picture p(w, h);
    cairo_t* cr = p.cr();
    roundedRect(cr, 6, 8, w - 12, h - 16, (h - 16) / 2.0);
    setColour(cr, palette::panel.withAlpha(0.85));
    cairo_fill_preserve(cr);
    strokeOutline(cr, 4, palette::outline);
    // Drops the outer shape from the path, so the gold stroke below follows the inner line alone.
    cairo_new_path(cr);
    roundedRect(cr, 14, 16, w - 28, h - 32, (h - 32) / 2.0);
    setColour(cr, palette::gold);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    ui::drawCoin(cr, 58, h / 2.0, 38);
    return p;
}

// ---- notice boards ----

void drawMessage(cairo_t* cr, const std::string& text, double cx, double top, double bottom,
                 double maxWidth) {
    // The size comes down from 52 in steps of 2 until the wrapped lines fit the height at 1.25
    // line spacing. In the 240 that noticeBoard allows, three lines fit at 52 since they take 195,
    // but four need 260 and first fit at 48. Size 18 is taken whether it fits or not, which ends
    // the loop.
    double size = 52;
    std::vector<std::string> lines;
    for (;; size -= 2) {
        lines = wrapText(cr, Face::Black, size, text, maxWidth);
        if (lines.size() * size * 1.25 <= bottom - top || size < 20)
            break;
    }
    // Even the lines out: the narrowest width that needs no more lines.
    for (double narrower = maxWidth - 10; narrower > maxWidth / 3; narrower -= 10) {
        // A narrower wrap replaces the last one as long as it adds no line, so a long line above a
        // single short word turns into lines of similar length. The size stays as found above, and
        // the width stops shrinking at a third of maxWidth.
        auto tighter = wrapText(cr, Face::Black, size, text, narrower);
        if (tighter.size() > lines.size())
            break;
        lines = std::move(tighter);
    }
    double lineH = size * 1.25;
    // Centres the block of lines between top and bottom, then goes 0.95 of the size down for the
    // first line. Three lines at 52 between 120 and 360 make a block of 195 starting at 142.5, so
    // the first y is 191.9.
    double y = (top + bottom) / 2 - lineH * lines.size() / 2 + size * 0.95;
    for (const auto& line : lines) {
        drawText(cr, Face::Black, size, line, cx, y, Align::Center, palette::white, 3.5);
        y += lineH;
    }
}

void drawCoinPile(cairo_t* cr, double cx, double cy) {
    groundShadow(cr, cx, cy + 92, 120, 18);
    // Each entry is an x and y offset from the centre and a radius. The rows are listed from the
    // bottom up, four, three, two and one, so that higher coins overlap those beneath.
    const double coins[][3] = {{-70, 60, 34}, {-20, 70, 34}, {40, 64, 34}, {84, 72, 30},
                               {-46, 24, 34}, {12, 28, 34},  {62, 30, 32}, {-16, -14, 36},
                               {36, -8, 34},  {6, -56, 40}};
    for (const auto& c : coins)
        ui::drawCoin(cr, cx + c[0], cy + c[1], c[2]);
}

void drawGrenade(cairo_t* cr, double cx, double cy, double r) {
    // Lever and ring behind the body.
    cairo_move_to(cr, cx - r * 0.15, cy - r * 0.95);
    cairo_curve_to(cr, cx + r * 0.3, cy - r * 1.25, cx + r * 0.8, cy - r * 1.0, cx + r * 0.9,
                   cy - r * 0.4);
    // The lever is stroked twice along one path: first wide and dark, then narrower in metal,
    // which leaves kOutline showing on both sides. cairo_stroke_preserve keeps the path for the
    // second stroke. The ring below is made in the same way.
    cairo_set_line_width(cr, r * 0.22 + kOutline * 2);
    setColour(cr, palette::outline);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, r * 0.22);
    setColour(cr, Rgb::hex(0xb8bcc6));
    cairo_stroke(cr);
    ellipse(cr, cx - r * 0.55, cy - r * 1.1, r * 0.3, r * 0.3);
    cairo_set_line_width(cr, r * 0.09 + kOutline * 1.5);
    setColour(cr, palette::outline);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, r * 0.09);
    setColour(cr, Rgb::hex(0xd9dce4));
    cairo_stroke(cr);
    roundedRect(cr, cx - r * 0.35, cy - r * 1.1, r * 0.7, r * 0.4, r * 0.08);
    shape(cr, Rgb::hex(0x8d939f));
    // The body comes after the lever, ring and neck, and hides the ends that run into it.
    ellipse(cr, cx, cy, r * 0.82, r * 0.95);
    shape(cr, Rgb::hex(0x4f7a3a), kOutline);
    cairo_set_line_width(cr, 3);
    setColour(cr, Rgb::hex(0x2f4f22));
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, cx + i * r * 0.38, cy - r * 0.85);
        cairo_line_to(cr, cx + i * r * 0.38, cy + r * 0.85);
    }
    cairo_move_to(cr, cx - r * 0.8, cy);
    cairo_line_to(cr, cx + r * 0.8, cy);
    cairo_stroke(cr);
    ellipse(cr, cx - r * 0.35, cy - r * 0.45, r * 0.16, r * 0.22);
    setColour(cr, Rgb{1, 1, 1, 0.3});
    cairo_fill(cr);
}

void drawStarFan(cairo_t* cr, double cx, double cy) {
    const double pos[][3] = {
        {-100, 30, 44}, {100, 30, 44}, {-52, -10, 52}, {52, -10, 52}, {0, -40, 62}};
    // The outer pairs come first and the largest star last, so the middle one lies over its
    // neighbours.
    for (const auto& s : pos)
        ui::drawStar(cr, cx + s[0], cy + s[1], s[2], true);
    // A heart under the stars.
    double hx = cx, hy = cy + 62, hr = 30;
    cairo_move_to(cr, hx, hy + hr * 1.1);
    // Two mirrored curves make the heart: up the left side from the bottom tip to the notch, then
    // down the right side back to the tip.
    cairo_curve_to(cr, hx - hr * 2.0, hy - hr * 0.2, hx - hr * 0.8, hy - hr * 1.5, hx,
                   hy - hr * 0.45);
    cairo_curve_to(cr, hx + hr * 0.8, hy - hr * 1.5, hx + hr * 2.0, hy - hr * 0.2, hx,
                   hy + hr * 1.1);
    cairo_close_path(cr);
    shape(cr, palette::okadaRed);
}

enum class NoticeIcon { Coins, Stars, Grenade };

Picture noticeBoard(const std::string& title, const std::string& message, NoticeIcon icon) {
    const int w = geo::kNoticeW, h = geo::kNoticeH;
    Picture p = ui::board(w, h, title);
    cairo_t* cr = p.cr();
    // Icon column on a lighter round plate.
    const double iconX = 200, iconY = 250;
    ellipse(cr, iconX, iconY, 130, 130);
    setColour(cr, palette::panelLight.withAlpha(0.7));
    cairo_fill(cr);
    // A new NoticeIcon needs a case here, or its board shows the bare plate. The offsets balance
    // each drawing on the plate, since their own centres are not in the middle of what they draw.
    switch (icon) {
    case NoticeIcon::Coins:
        drawCoinPile(cr, iconX, iconY - 10);
        break;
    case NoticeIcon::Stars:
        drawStarFan(cr, iconX, iconY - 10);
        break;
    case NoticeIcon::Grenade:
        drawGrenade(cr, iconX, iconY + 20, 80);
        break;
    }
    // The text column runs from 370 to w - 60, clear of the plate, whose right edge is at 330. The
    // centre and the width are both worked out from those two edges, so they have to change
    // together.
    drawMessage(cr, message, (370 + w - 60) / 2.0, 120, 360, w - 60 - 370);
    return p;
}

// ---- result boards ----

enum class StatIcon { Coin, Star };

// A dark plaque a caption and a number stand on, with an icon beside the caption at (ix, iy).
void statPlaque(cairo_t* cr, double x, double y, double w, double h, StatIcon icon, double ix,
                double iy) {
    roundedRect(cr, x, y, w, h, 24);
    setColour(cr, palette::outline.withAlpha(0.35));
    cairo_fill_preserve(cr);
    setColour(cr, palette::panelLight);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    switch (icon) {
    case StatIcon::Coin:
        ui::drawCoin(cr, ix, iy, 20);
        break;
    case StatIcon::Star:
        ui::drawStar(cr, ix, iy, 22, true);
        break;
    }
}

Picture resultsBoard() {
    const int w = geo::kResultsW, h = geo::kResultsH;
    Picture p = ui::board(w, h, "BUS STOP REACHED!");
    cairo_t* cr = p.cr();
    // Empty star slots the golden stars fill.
    const double cx = w / 2.0;
    // The side slots are mirrored about the middle of the board, while the centre one is larger
    // and 20 higher.
    ui::drawStar(cr, cx - 210, 215, 66, false);
    ui::drawStar(cr, cx + 210, 215, 66, false);
    ui::drawStar(cr, cx, 195, 80, false);
    // 325 is the middle of the left plaque, 110 + 430 / 2, and the coin sits 100 to its left. The
    // right plaque mirrors the left one, so its middle is w - 325. Moving a plaque means moving
    // its icon by the same amount.
    statPlaque(cr, 110, 400, 430, 200, StatIcon::Coin, 325 - 100, 443);
    statPlaque(cr, w - 540, 400, 430, 200, StatIcon::Star, w - 325 - 104, 443);
    return p;
}

Picture gameOverBoard() {
    const int w = geo::kGameOverW, h = geo::kGameOverH;
    Picture p = ui::board(w, h, "GAME OVER");
    cairo_t* cr = p.cr();
    // The crash, on a strip of road, in the left half.
    roundedRect(cr, 50, 140, 560, 500, 26);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 140, 0, 640);
    cairo_pattern_add_color_stop_rgb(sky, 0, palette::sunsetTop.r, palette::sunsetTop.g,
                                     palette::sunsetTop.b);
    cairo_pattern_add_color_stop_rgb(sky, 0.7, palette::sunsetBottom.r, palette::sunsetBottom.g,
                                     palette::sunsetBottom.b);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    // Distant roofs.
    const double roofs[][3] = {{60, 80, 110},   {150, 100, 150}, {260, 70, 90},
                               {340, 120, 130}, {470, 90, 120},  {560, 60, 100}};
    for (const auto& r : roofs) {
        cairo_rectangle(cr, r[0], 470 - r[2], r[1], r[2] + 10);
        fillFlat(cr, palette::sunsetTop.mix(palette::sunsetBottom, 0.45).withAlpha(0.8));
        cairo_new_path(cr);
    }
    cairo_rectangle(cr, 50, 470, 560, 170);
    fillFlat(cr, palette::asphalt);
    cairo_new_path(cr);
    cairo_rectangle(cr, 50, 462, 560, 14);
    fillFlat(cr, palette::kerb);
    cairo_new_path(cr);
    for (int i = 0; i < 4; ++i) {
        cairo_rectangle(cr, 70 + i * 150, 590, 80, 10);
        fillFlat(cr, palette::laneWhite.withAlpha(0.8));
        cairo_new_path(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, 336, 570);
    cairo_scale(cr, 0.88, 0.88);
    drawCrash(cr, 0, -50);
    cairo_restore(cr);
    cairo_restore(cr);
    roundedRect(cr, 50, 140, 560, 500, 26);
    strokeOutline(cr, 5);
    cairo_new_path(cr);
    statPlaque(cr, 650, 140, 470, 230, StatIcon::Coin, 885 - 100, 188);
    // The run's score, captioned "SCORE" as on the bus-stop board, with the same star.
    statPlaque(cr, 650, 400, 470, 230, StatIcon::Star, 885 - 104, 448);
    return p;
}

Picture freeCoinsBoard() {
    const int w = geo::kFreeCoinsW, h = geo::kFreeCoinsH;
    Picture p = ui::board(w, h, "FREE COINS");
    cairo_t* cr = p.cr();
    drawText(cr, Face::Bold, 32, "Coins are paid as soon as you are back in the game", w / 2.0,
             h - 80, Align::Center, palette::white.withAlpha(0.8));
    return p;
}

// ---- store ----

Picture storeCard() {
    const int w = geo::kCardW, h = geo::kCardH;
    Picture p(w, h);
    cairo_t* cr = p.cr();
    // The shadow has the card's size but lies 6 further right and 8 further down. The card is
    // smaller than the picture to leave room for it.
    roundedRect(cr, 10, 12, w - 16, h - 18, 40);
    setColour(cr, Rgb{0, 0, 0, 0.25});
    cairo_fill(cr);
    roundedRect(cr, 4, 4, w - 16, h - 18, 40);
    fillShaded(cr, palette::panel, 0.12, 0.2);
    strokeOutline(cr, 6);
    cairo_new_path(cr);
    roundedRect(cr, 20, 20, w - 48, h - 50, 28);
    setColour(cr, palette::panelLight.withAlpha(0.9));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The item's spotlight: a sunburst disc on the left.
    const double cx = 290, cy = 300, r = 230;
    // The clip limits the glow and the rays to the disc. cairo_paint fills everything the clip
    // allows, so no path is needed for the glow.
    cairo_save(cr);
    ellipse(cr, cx, cy, r, r);
    cairo_clip(cr);
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 10, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(glow, 0, 1.0, 0.93, 0.6);
    cairo_pattern_add_color_stop_rgb(glow, 1, palette::buttonOrange.r, palette::buttonOrange.g,
                                     palette::buttonOrange.b);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    for (int i = 0; i < 16; i += 2) {
        double a0 = i * M_PI / 8, a1 = (i + 1) * M_PI / 8;
        cairo_move_to(cr, cx, cy);
        // The rays reach twice the disc's radius, so the clip gives them round ends; at radius r
        // their straight outer edges would show. Sixteen slices of 22.5 degrees, every other one
        // drawn, give eight rays.
        cairo_line_to(cr, cx + 2 * r * std::cos(a0), cy + 2 * r * std::sin(a0));
        cairo_line_to(cr, cx + 2 * r * std::cos(a1), cy + 2 * r * std::sin(a1));
        cairo_close_path(cr);
    }
    setColour(cr, Rgb{1, 1, 1, 0.18});
    cairo_fill(cr);
    cairo_restore(cr);
    // The rim is drawn after the restore, because the clip would cut away its outer half.
    ellipse(cr, cx, cy, r, r);
    strokeOutline(cr, 5);
    cairo_new_path(cr);
    groundShadow(cr, cx, cy + 150, 130, 24, 0.3);
    // The price plate on the right.
    roundedRect(cr, 580, 330, 400, 110, 55);
    setColour(cr, palette::outline.withAlpha(0.4));
    cairo_fill_preserve(cr);
    setColour(cr, palette::gold);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    return p;
}

// The store's page-turning arrow; pressed, it darkens and steps a little in the way it points.
Picture swipeArrow(bool right, bool pressed) {
    Picture p(90, 140);
    cairo_t* cr = p.cr();
    double s = right ? 1 : -1, cx = pressed ? 45 + s * 3 : 45;
    cairo_move_to(cr, cx - s * 22, 20);
    cairo_line_to(cr, cx + s * 26, 70);
    cairo_line_to(cr, cx - s * 22, 120);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 30);
    setColour(cr, palette::outline);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 20);
    setColour(cr, pressed ? palette::goldDark : palette::gold);
    cairo_stroke(cr);
    return p;
}

// One good on a market shelf, standing on (cx, base): 0 a jar, 1 folded cloth, 2 a helmet.
void drawMarketGood(cairo_t* cr, int kind, double cx, double base) {
    // Goods are built upwards from base, which is the top of the shelf. Any kind other than 0 or 1
    // gives the helmet, so callers reduce their counter to 0, 1 or 2.
    switch (kind) {
    case 0:
        roundedRect(cr, cx - 28, base - 80, 56, 80, 14);
        shape(cr, palette::glass.mix(palette::lagoon, 0.3), 3);
        roundedRect(cr, cx - 22, base - 94, 44, 18, 5);
        shape(cr, palette::okadaRed, 3);
        roundedRect(cr, cx - 16, base - 56, 32, 26, 5);
        fillFlat(cr, palette::white.withAlpha(0.8));
        cairo_new_path(cr);
        break;
    case 1: {
        const Rgb cloth[] = {palette::wallTeal, palette::danfoYellow, palette::wallPink};
        for (int i = 0; i < 3; ++i) {
            // The cloths stack upwards, with their top edges 24, 48 and 72 above the shelf.
            double y = base - 24 * (i + 1);
            roundedRect(cr, cx - 38, y, 76, 24, 8);
            shape(cr, cloth[i], 3);
            setColour(cr, palette::white.withAlpha(0.6));
            // cairo_fill empties the path but keeps the colour, so setting it once serves all four
            // dots. They lie at -24, -8, 8 and 24 from the middle.
            for (int d = 0; d < 4; ++d) {
                ellipse(cr, cx - 24 + d * 16, y + 12, 3.5, 3.5);
                cairo_fill(cr);
            }
        }
        break;
    }
    default:
        cairo_move_to(cr, cx - 36, base);
        cairo_curve_to(cr, cx - 36, base - 70, cx + 36, base - 70, cx + 36, base);
        cairo_close_path(cr);
        shape(cr, palette::danfoYellow, 3);
        roundedRect(cr, cx + 2, base - 36, 32, 14, 6);
        shape(cr, palette::glass, 2.5);
        break;
    }
}

// Market stall: a striped awning over a laterite wall, the counter at the bottom.
Picture storeBackground() {
    const int w = 1920, h = 1080;
    Picture p(w, h);
    cairo_t* cr = p.cr();
    cairo_pattern_t* wall = cairo_pattern_create_linear(0, 0, 0, h);
    Rgb top = palette::laterite.lighter(0.15), bottom = palette::laterite.darker(0.35);
    cairo_pattern_add_color_stop_rgb(wall, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(wall, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, wall);
    cairo_paint(cr);
    cairo_pattern_destroy(wall);
    // Plank lines on the wall.
    setColour(cr, palette::outline.withAlpha(0.12));
    cairo_set_line_width(cr, 4);
    for (int x = 0; x < w; x += 160) {
        cairo_move_to(cr, x + 0.5, 180);
        cairo_line_to(cr, x + 0.5, h);
    }
    cairo_stroke(cr);
    // Shelves of market goods: jars, folded ankara cloth, okada helmets.
    for (int row = 0; row < 2; ++row) {
        double y = 480 + row * 300;
        for (int side = 0; side < 2; ++side) {
            double x0 = side ? 1560 : 40, x1 = side ? 1880 : 360;
            // Starting the count at row + side varies which good comes first. Each shelf has room
            // for three, so it shows every kind once, in a different order: the top left one
            // starts with a jar and the top right one with cloth.
            int k = row + side;
            for (double x = x0 + 20; x < x1 - 70; x += 95, ++k)
                drawMarketGood(cr, k % 3, x + 36, y);
            // The board comes after the goods, so its outline runs over their bases and they
            // appear to stand on it.
            cairo_rectangle(cr, x0, y, x1 - x0, 22);
            shape(cr, palette::trunk, 4);
        }
    }
    // Awning.
    const int stripes = 16;
    const double stripeW = static_cast<double>(w) / stripes, awningH = 150;
    for (int i = 0; i < stripes; ++i) {
        double x = i * stripeW;
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + stripeW, 0);
        cairo_line_to(cr, x + stripeW, awningH);
        // With y pointing down, the arc from 0 to pi runs from the right edge through the bottom
        // to the left edge. A stripe is 120 wide, so its scallop hangs 60 below the straight part,
        // down to y 210.
        cairo_arc(cr, x + stripeW / 2, awningH, stripeW / 2, 0, M_PI);
        cairo_close_path(cr);
        fillShaded(cr, i % 2 ? palette::white : palette::okadaRed, 0.1, 0.15);
        strokeOutline(cr, 4);
        cairo_new_path(cr);
    }
    // Counter.
    cairo_rectangle(cr, -10, h - 70, w + 20, 80);
    shape(cr, palette::trunk.lighter(0.1), 5);
    cairo_rectangle(cr, -10, h - 90, w + 20, 26);
    shape(cr, palette::trunk.lighter(0.3), 5);
    // Soft vignette so the middle reads first.
    cairo_pattern_t* vignette =
        cairo_pattern_create_radial(w / 2.0, h / 2.0, 300, w / 2.0, h / 2.0, 1100);
    // Fully clear within 300 of the centre and darkest at 1100, which is almost exactly the
    // distance to the corners. It has to come last to shade everything painted before it.
    cairo_pattern_add_color_stop_rgba(vignette, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(vignette, 1, 0, 0, 0, 0.35);
    cairo_set_source(cr, vignette);
    cairo_paint(cr);
    cairo_pattern_destroy(vignette);
    return p;
}

// Sun rays with coins scattered over them.
Picture freeCoinsBackground() {
    const int w = 1920, h = 1080;
    Picture p(w, h);
    cairo_t* cr = p.cr();
    const double cx = w / 2.0, cy = h * 0.45;
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 50, cx, cy, 1200);
    cairo_pattern_add_color_stop_rgb(glow, 0, 1.0, 0.86, 0.45);
    cairo_pattern_add_color_stop_rgb(glow, 1, palette::buttonOrange.r * 0.8,
                                     palette::buttonOrange.g * 0.55, palette::buttonOrange.b);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    // Eighteen rays of 10 degrees with equal gaps. Their length of 2000 takes the outer edges well
    // past the farthest corner, about 1130 from the centre, so they are not seen.
    for (int i = 0; i < 36; i += 2) {
        double a0 = i * M_PI / 18, a1 = (i + 1) * M_PI / 18;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + 2000 * std::cos(a0), cy + 2000 * std::sin(a0));
        cairo_line_to(cr, cx + 2000 * std::cos(a1), cy + 2000 * std::sin(a1));
        cairo_close_path(cr);
    }
    setColour(cr, Rgb{1, 1, 1, 0.12});
    cairo_fill(cr);
    // Coins in fixed places, away from the board in the middle.
    const double coins[][3] = {{150, 260, 50},  {300, 520, 40},  {180, 820, 60},  {380, 980, 36},
                               {1760, 300, 56}, {1600, 620, 42}, {1780, 880, 50}, {1540, 1000, 34},
                               {90, 560, 30},   {1860, 560, 32}};
    for (const auto& c : coins) {
        // The shadow is shifted right and down and painted before its own coin, so the coin covers
        // most of it.
        groundShadow(cr, c[0] + 8, c[1] + 10, c[2], c[2], 0.18);
        ui::drawCoin(cr, c[0], c[1], c[2]);
    }
    return p;
}

Picture cartButton() {
    Picture p = ui::glyphButton(150, palette::buttonGreen, Glyph::Cart);
    return p;
}

} // namespace

namespace btn {
ButtonPictures store() {
    return named("store");
}
ButtonPictures rate() {
    return named("rate");
}
ButtonPictures later() {
    return named("later");
}
ButtonPictures buy() {
    return named("buy", true);
}
ButtonPictures back() {
    return named("back");
}
ButtonPictures menu() {
    return named("menu");
}
ButtonPictures replay() {
    return named("replay");
}
ButtonPictures trophy() {
    return named("trophy");
}
ButtonPictures next() {
    return named("next", true);
}
ButtonPictures map() {
    return named("map");
}
ButtonPictures freeCoins() {
    return named("freecoins");
}
ButtonPictures watchAd() {
    return named("watchad");
}
ButtonPictures like() {
    return named("like", true);
}
ButtonPictures follow() {
    return named("follow", true);
}
} // namespace btn

// Fills lines greedily, breaking at spaces only. Repeated spaces count as one, since an empty word
// is skipped, and a text without words gives no lines. The result depends on face and size, so
// text must be wrapped again whenever either changes.
std::vector<std::string> wrapText(cairo_t* cr, Face face, double size, const std::string& text,
                                  double maxWidth) {
    std::vector<std::string> lines;
    std::string line, word;
    auto flushWord = [&] {
        if (word.empty())
            return;
        std::string candidate = line.empty() ? word : line + " " + word;
        // A word that does not fit starts a new line. The first word of a line is taken whatever
        // its width, so no empty line is stored, and a word wider than maxWidth stands alone and
        // sticks out.
        if (!line.empty() && textWidth(cr, face, size, candidate) > maxWidth) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
        word.clear();
    };
    for (char c : text) {
        if (c == ' ')
            flushWord();
        else
            word += c;
    }
    // The last word has no space after it to trigger a flush, and the last line has no following
    // word to push it out, so both are stored here.
    flushWord();
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

void desaturate(Picture& picture) {
    unsigned char* data = picture.mutableData();
    for (int y = 0; y < picture.height(); ++y) {
        // Rows are stride bytes apart, which can be more than four times the width, so the offset
        // is taken in bytes before the cast.
        auto* row = reinterpret_cast<uint32_t*>(data + y * picture.stride());
        for (int x = 0; x < picture.width(); ++x) {
            uint32_t v = row[x];
            uint32_t a = v >> 24, r = (v >> 16) & 0xff, g = (v >> 8) & 0xff, b = v & 0xff;
            // The weights add up to 100, so grey stays in the range of the channels: 200, 100, 50
            // gives 124. The colours are stored multiplied by alpha, where none may exceed it, and
            // min holds grey to that.
            uint32_t grey = std::min(a, (r * 30 + g * 59 + b * 11) / 100);
            row[x] = (a << 24) | (grey << 16) | (grey << 8) | grey;
        }
    }
    // The pixels were changed behind cairo's back; this tells it to drop anything it had cached
    // for the surface.
    cairo_surface_mark_dirty(picture.surface());
}

void makePanelPictures(Output& out) {
    for (const ButtonArt& art : buttonArt()) {
        out.png(art.names.normal, art.draw(false));
        out.png(art.names.pressed, art.draw(true));
        if (art.drawDisabled)
            out.png(art.names.disabled, art.drawDisabled());
    }
    out.png(pic::kStar, starPicture());
    out.png(pic::kRays, raysPicture());
    out.png(pic::kCoin, coinPicture());
    out.png(pic::kGem, gemPicture());
    out.png(pic::kToast, toastRibbon());
    out.png(pic::kCoinBox, coinBox());
    out.png(pic::kCoinBoard, noticeBoard("NEED COINS?", "Not enough coins! Get more in the store?",
                                         NoticeIcon::Coins));
    out.png(pic::kRateBoard,
            noticeBoard("RATE US", "Enjoying Vantu Viror? Rate us!", NoticeIcon::Stars));
    out.png(pic::kGrenadeBoard,
            noticeBoard("GRENADES", "Grenades blow obstacles away! Buy some in the store?",
                        NoticeIcon::Grenade));
    out.png(pic::kResultsBoard, resultsBoard());
    out.png(pic::kGameOverBoard, gameOverBoard());
    out.png(pic::kFreeCoinsBoard, freeCoinsBoard());
    out.png(pic::kStoreCard, storeCard());
    out.png(pic::kSwipeLeft, swipeArrow(false, false));
    out.png(pic::kSwipeRight, swipeArrow(true, false));
    out.png(pic::kSwipeLeftPressed, swipeArrow(false, true));
    out.png(pic::kSwipeRightPressed, swipeArrow(true, true));
    Picture store = storeBackground();
    out.jpeg(pic::kStoreBackground, store);
    out.review("panel_store_bg.jpg (review)", store);
    Picture free = freeCoinsBackground();
    out.jpeg(pic::kFreeCoinsBackground, free);
    out.review("panel_freecoins_bg.jpg (review)", free);
    out.png(pic::kCart, cartButton());
    out.png(pic::kHouseAd, houseAd());
}

} // namespace art::panels
