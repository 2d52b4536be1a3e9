// Drawing pieces shared by the four bus-stop maps (BusStopMaps.cpp): smooth outlines, water,
// city blocks, avenues, the bus route with its bridges, trees, the title plaque and the
// compass. Everything is in picture coordinates (y down) of the 1920 x 1080 map.
#pragma once

#include "core/Draw.h"

#include <cairo.h>

#include <random>
#include <string>
#include <vector>

namespace art::roads {

struct Point {
    double x = 0, y = 0;
};
using Points = std::vector<Point>;

// A smooth curve through the points (Catmull-Rom), open or closed; replaces the path.
void smoothPath(cairo_t* cr, const Points& points, bool closed);

// Water bodies: filled, with a lighter shallow band along the shore, ripples and an outline.
void drawWater(cairo_t* cr, const std::vector<Points>& bodies, const Rgb& deep, std::mt19937& rng);
// A beach: a sand band along the shore of each water body (drawn before the water).
void drawBeach(cairo_t* cr, const std::vector<Points>& bodies, double width);
// Parks: green shapes filled with round trees.
void drawParks(cairo_t* cr, const std::vector<Points>& parks, std::mt19937& rng);
void drawTree(cairo_t* cr, double x, double y, double r, const Rgb& colour);
void drawPalm(cairo_t* cr, double x, double y, double size);

// Where city blocks may not go: water, parks, the route and the calm rings round the stops.
struct KeepOut {
    std::vector<Points> areas;  // closed shapes
    std::vector<Point> discs;   // centres...
    double discRadius = 0;      // ...and radius of round keep-outs
    std::vector<Points> lines;  // open curves...
    double lineHalfWidth = 0;   // ...and how far blocks stay from them
    std::vector<Points> shores; // closed shapes whose edges...
    double shoreHalfWidth = 0;  // ...blocks stay this far from (beaches, quays)
    bool contains(cairo_t* scratch, double x, double y) const;
};
// Lots and buildings on a street grid (cell size, rotation in degrees) outside the keep-out.
void drawBlocks(cairo_t* cr, const KeepOut& keepOut, double cell, double angle, std::mt19937& rng);
// A secondary street: a pale band with thin edges.
void drawAvenue(cairo_t* cr, const Points& points, double width);
// The bus route through the stops: a dark road with a dashed yellow centre line; where it
// crosses water it rides on a bridge.
void drawRoute(cairo_t* cr, const Points& route, const std::vector<Points>& water);
// A pale round plaza under each stop so the pins read on a calm ground.
void drawStopPlaza(cairo_t* cr, Point at);
// A stop's name on a small white tag centred on at; nameTagWidth is the tag's width (its
// height is kNameTagHeight).
inline constexpr double kNameTagHeight = 34;
double nameTagWidth(cairo_t* cr, const std::string& name);
void drawNameTag(cairo_t* cr, Point at, const std::string& name);
// A smooth open curve through the points (as smoothPath draws it) as a dense polyline.
Points flatten(const Points& points);
// The district's name on a plaque, centred on at.
void drawTitle(cairo_t* cr, Point at, const char* title, const char* subtitle);
// The plaque's width and height.
Point titleSize(cairo_t* cr, const char* title, const char* subtitle);
void drawCompass(cairo_t* cr, Point at, double size);
// A small boat seen from above, heading right (scale 1: about 60 long).
void drawBoat(cairo_t* cr, double x, double y, double scale, const Rgb& hull);

} // namespace art::roads
