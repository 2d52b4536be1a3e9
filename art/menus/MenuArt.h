// The menu screens' drawing pieces: the okada rider, the danfo bus, the Lagos skyline, palms,
// sky and the golden "VANTU VIROR" title, shared by the splash, poster, menus and tutorial so
// that every screen shows the same city and the same rider.
#pragma once

#include "core/Draw.h"
#include "core/Picture.h"

#include <string>
#include <vector>

namespace art::menus {

// The rider on his okada, side view, riding right; about 300 x 250 at scale 1, drawn with the
// middle of the bike at x and the wheels on groundY. wheelTurn (radians) turns the spokes;
// without shadow the ground shadow is left to the caller (a sprite that jumps).
void drawOkada(cairo_t* cr, double x, double groundY, double scale, double wheelTurn = 0,
               bool shadow = true);
// A yellow danfo minibus, about 470 x 230 at scale 1, facing right (facingRight false mirrors).
void drawDanfo(cairo_t* cr, double x, double groundY, double scale, bool facingRight = true);
// A palm tree about height tall standing at (x, groundY); lean bends the trunk (points).
void drawPalm(cairo_t* cr, double x, double groundY, double height, double lean);
// A puffy cloud about width wide centred at (cx, cy).
void drawCloud(cairo_t* cr, double cx, double cy, double width, double alpha = 0.95);
// The sun with a soft glow.
void drawSun(cairo_t* cr, double cx, double cy, double radius);
// A vertical sky gradient over the rectangle.
void drawSky(cairo_t* cr, double x, double y, double width, double height, const Rgb& top,
             const Rgb& bottom);
// Marina towers standing on horizonY from x0 to x1; haze (0..1) fades them into the sky.
void drawSkyline(cairo_t* cr, double x0, double x1, double horizonY, double scale, double haze,
                 unsigned seed = 7);
// The lagoon: water from y to y + height with light ripples.
void drawLagoon(cairo_t* cr, double x, double y, double width, double height);
// The Third Mainland bridge: a long low deck on pillars across the lagoon.
void drawBridge(cairo_t* cr, double x0, double x1, double deckY, double waterY);
// A road surface from topY down to bottomY split into equal lanes by dashed lines, with a kerb
// and pavement in the 40 points above topY.
void drawStreet(cairo_t* cr, double width, double topY, double bottomY, int lanes);
// A row of low painted houses with rusty roofs standing on groundY.
void drawHouses(cairo_t* cr, double x0, double x1, double groundY, double scale, unsigned seed);
// A dust puff (trail behind the bike).
void drawDust(cairo_t* cr, double cx, double cy, double radius, double alpha);
// A four-pointed sparkle.
void drawSparkle(cairo_t* cr, double cx, double cy, double radius, double alpha = 1);

// The sunny Lagos street the poster and the menus stand on (1920 x 1080): sky, sun, clouds,
// skyline across the lagoon, the bridge, houses, the street with palms. horizonY is where the
// lagoon meets the skyline, streetTop where the road surface begins.
void drawCityScene(cairo_t* cr, double horizonY, double streetTop, int lanes);

// The golden title lettering: per-letter placement so animations can pop letters one by one.
struct TitleLetter {
    std::string glyph;
    double centreX; // from the text's left edge
};
std::vector<TitleLetter> titleLetters(cairo_t* cr, const std::string& text, double size);
double titleWidth(cairo_t* cr, const std::string& text, double size);
// Draws one piece of the title (a whole word or one letter) centred on cx with its baseline
// at y: drop shadow, thick outline, golden gradient, a light glint.
void drawTitleText(cairo_t* cr, const std::string& text, double cx, double baseline, double size);
// The whole title on two lines: "VANTU" over "VIROR", centred on cx.
void drawTitleLogo(cairo_t* cr, double cx, double topY, double size);

} // namespace art::menus
