// The house style's drawing helpers: one palette, one outline, one way of shading, so that
// every picture of the game looks as if one hand drew it. Flat vector shapes with a dark,
// warm outline, lit from above (lighter at the top of each shape, darker at the bottom).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

namespace art {

struct Rgb {
    double r = 0, g = 0, b = 0, a = 1;

    static Rgb hex(uint32_t rgb, double alpha = 1.0) {
        return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0,
                alpha};
    }
    // Mixes towards white (amount 0..1).
    Rgb lighter(double amount) const;
    // Mixes towards the outline's warm near-black (amount 0..1).
    Rgb darker(double amount) const;
    Rgb mix(const Rgb& other, double amount) const;
    Rgb withAlpha(double alpha) const { return {r, g, b, alpha}; }
};

// The city's colours: warm laterite and sand, sea and lagoon blues, palm greens, painted walls,
// the yellow of the danfo buses and okada helmets.
namespace palette {
inline const Rgb outline = Rgb::hex(0x2b1a12);
inline const Rgb white = Rgb::hex(0xfffaf0);
inline const Rgb skyTop = Rgb::hex(0x3f9fe0);
inline const Rgb skyBottom = Rgb::hex(0xbfe6ff);
inline const Rgb sunsetTop = Rgb::hex(0x5b4a9e);
inline const Rgb sunsetBottom = Rgb::hex(0xffb36b);
inline const Rgb nightTop = Rgb::hex(0x0d1436);
inline const Rgb nightBottom = Rgb::hex(0x2e3f7a);
inline const Rgb sea = Rgb::hex(0x1f8fb0);
inline const Rgb lagoon = Rgb::hex(0x3bb3b8);
inline const Rgb sand = Rgb::hex(0xf2d29b);
inline const Rgb laterite = Rgb::hex(0xc8643b);
inline const Rgb asphalt = Rgb::hex(0x4a4a52);
inline const Rgb kerb = Rgb::hex(0xd9d4c7);
inline const Rgb laneWhite = Rgb::hex(0xf4f1e8);
inline const Rgb palm = Rgb::hex(0x3f9b3a);
inline const Rgb leaf = Rgb::hex(0x6cc04a);
inline const Rgb trunk = Rgb::hex(0x8a5a33);
inline const Rgb danfoYellow = Rgb::hex(0xf7c325);
inline const Rgb okadaRed = Rgb::hex(0xd8342c);
inline const Rgb wallCream = Rgb::hex(0xf1e3c6);
inline const Rgb wallPink = Rgb::hex(0xe98a8a);
inline const Rgb wallTeal = Rgb::hex(0x4fb3a5);
inline const Rgb roofRust = Rgb::hex(0xa8492e);
inline const Rgb glass = Rgb::hex(0x9fd6ea);
inline const Rgb skin = Rgb::hex(0x7a4a2c);
inline const Rgb skinShade = Rgb::hex(0x5c3620);
inline const Rgb gold = Rgb::hex(0xffc83a);
inline const Rgb goldDark = Rgb::hex(0xd98b12);
inline const Rgb green = Rgb::hex(0x2fa84f);
inline const Rgb greenDark = Rgb::hex(0x1f7a3a);
inline const Rgb panel = Rgb::hex(0x22364f);
inline const Rgb panelLight = Rgb::hex(0x35567a);
inline const Rgb buttonOrange = Rgb::hex(0xf08a24);
inline const Rgb buttonBlue = Rgb::hex(0x2f86d6);
inline const Rgb buttonGreen = Rgb::hex(0x3dbb4d);
inline const Rgb buttonRed = Rgb::hex(0xd9453b);
} // namespace palette

// The outline width of the house style, in pixels, for a shape of ordinary size; thin details
// use half of it.
inline constexpr double kOutline = 4.0;

void setColour(cairo_t* cr, const Rgb& colour);
void roundedRect(cairo_t* cr, double x, double y, double width, double height, double radius);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// A regular star with its top point up.
void star(cairo_t* cr, double cx, double cy, double outerRadius, double innerRadius,
          int points = 5);

// Fills the current path lit from above: base colour shaded from lighter at the path's top to
// darker at its bottom. Keeps the path.
void fillShaded(cairo_t* cr, const Rgb& base, double light = 0.18, double shade = 0.18);
// Fills the current path with a flat colour. Keeps the path.
void fillFlat(cairo_t* cr, const Rgb& colour);
// Strokes the current path with the house outline (round joins). Keeps the path.
void strokeOutline(cairo_t* cr, double width = kOutline, const Rgb& colour = palette::outline);
// The house shape: shaded fill, then outline; clears the path.
void shape(cairo_t* cr, const Rgb& base, double outlineWidth = kOutline);
// A soft shadow ellipse on the ground (under wheels, obstacles, pickups).
void groundShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.28);

// Fonts the art draws words with (signs, titles, contact-sheet labels).
enum class Face { Title, Black, Bold, Regular };
// The font file behind a face (set by the build; see Fonts.cpp).
const std::string& facePath(Face face);
cairo_font_face_t* fontFace(Face face);

enum class Align { Left, Center, Right };
// Draws one line of text with its baseline at y, aligned on x; fill, then an outline behind it
// when outlineWidth > 0. Returns the text's advance width.
double drawText(cairo_t* cr, Face face, double size, const std::string& text, double x, double y,
                Align align, const Rgb& fill, double outlineWidth = 0,
                const Rgb& outlineColour = palette::outline);
// Width the text would take at that size.
double textWidth(cairo_t* cr, Face face, double size, const std::string& text);

} // namespace art
