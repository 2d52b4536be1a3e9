// Drawing pieces the district scenery is built from: skies, palms and trees, buildings and
// their windows, awnings, umbrellas, boats, birds, lamps and the mood tints that turn a day
// picture into a hot afternoon, a sunset or a night. Coordinates are picture pixels, y down.
#pragma once

#include "core/Draw.h"
#include "core/Picture.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace art::scenery {

// Rows of every piece and board picture below the horizon line; the road tile covers them.
inline constexpr double kFoot = 16;

using Stops = std::initializer_list<std::pair<double, Rgb>>;

// Fills a rectangle with a vertical gradient (stop 0 at y, 1 at y + height).
void verticalGradient(cairo_t* cr, double x, double y, double width, double height, Stops stops);
// A soft round glow (lamps, sun, moon), fading to nothing at radius; the radius shrinks to keep
// the glow inside the picture.
void glow(cairo_t* cr, double cx, double cy, double radius, const Rgb& colour);

// A rectangle in the house style (shaded fill, outline).
void box(cairo_t* cr, double x, double y, double width, double height, const Rgb& colour,
         double outline = kOutline);

// A palm: a curved trunk from (x, groundY) rising height, leaning sideways by lean pixels.
void palmTree(cairo_t* cr, double x, double groundY, double height, double lean,
              const Rgb& leaves = palette::palm);
// A broad shade tree (mango, neem): trunk and a cloud of round leaf clumps.
void roundTree(cairo_t* cr, double x, double groundY, double height, double width,
               const Rgb& leaves = palette::palm, uint32_t seed = 1);
// A low bush of a few leaf clumps.
void bush(cairo_t* cr, double x, double groundY, double width, double height,
          const Rgb& leaves = palette::leaf);

// A grid of windows inside (x, y, width, height). lit: the share of windows glowing warm.
void windowGrid(cairo_t* cr, double x, double y, double width, double height, int columns, int rows,
                const Rgb& frame, const Rgb& pane, double lit = 0, uint32_t seed = 7);
// A corrugated iron roof sloping over (x, y, width, height): ridges and rust streaks.
void corrugatedRoof(cairo_t* cr, double x, double y, double width, double height,
                    const Rgb& colour = palette::roofRust);
// A striped awning: a band of stripes with a scalloped lower edge.
void awning(cairo_t* cr, double x, double y, double width, double height, const Rgb& first,
            const Rgb& second, int stripes);
// A beach or market umbrella on its pole, canopy centred on x.
void umbrella(cairo_t* cr, double x, double groundY, double height, double radius, const Rgb& first,
              const Rgb& second);
// A signboard with a word on it (Lato Black, fitted to the board).
void signBoard(cairo_t* cr, double x, double y, double width, double height, const Rgb& colour,
               const std::string& words, const Rgb& ink, double outline = kOutline);
// A street lamp: pole from groundY up height, head leaning right. lit adds the glow.
void streetLamp(cairo_t* cr, double x, double groundY, double height, bool lit);
// A cloud of round puffs over a flat base: one outline round the whole, a fill from top to
// bottom colour, all drawn at the given opacity.
void cloud(cairo_t* cr, double cx, double baseY, double width, double height, uint32_t seed,
           const Rgb& top, const Rgb& bottom, const Rgb& outline, double alpha);
// A danfo bus (yellow, black stripes) standing on groundY, facing left, length long.
void danfo(cairo_t* cr, double x, double groundY, double length);
// A small person standing (market women, passengers): a simple rounded figure.
void person(cairo_t* cr, double x, double groundY, double height, const Rgb& cloth,
            bool headTie = false);

// The light a district is seen in; day art is tinted into the others.
enum class Mood { Day, Hot, Night, Sunset };
// Tints a finished picture into the mood (lights drawn after it stay bright).
void applyMood(Picture& picture, Mood mood);

// Multiplies every pixel's colour by tint (keeps alpha): day art turned into a mood.
void tint(Picture& picture, const Rgb& multiply);
// Mixes every opaque pixel towards colour by amount (distance haze), keeping alpha.
void haze(Picture& picture, const Rgb& colour, double amount);

// Deterministic noise for placing windows, stars and clutter.
uint32_t hash(uint32_t value);
double unit(uint32_t value); // 0..1

} // namespace art::scenery
