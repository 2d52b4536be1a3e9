// Small drawing helpers of the rider: the house shape with an outline of the same width however
// the path was transformed (the bike is squashed when it lies on its side), outlined limbs, and
// the two-bone reach that bends an arm or a leg towards a hand or foot.
#pragma once

#include "core/Draw.h"
#include "rider/RiderPose.h"

#include <cairo.h>

namespace art::rider {

// Fills the current path lit from above, strokes it with an outline of `outline` pixels in
// picture space, clears the path.
void ink(cairo_t* cr, const Rgb& colour, double outline = kOutline);
// The same with a flat fill.
void inkFlat(cairo_t* cr, const Rgb& colour, double outline = kOutline);
// A thick line through a, b, c with a dark edge: a limb seen from the side.
void limb(cairo_t* cr, Point a, Point b, Point c, double width, const Rgb& colour,
          double outline = 3.5);
void stick(cairo_t* cr, Point a, Point b, double width, const Rgb& colour, double outline = 3);

// Where the middle joint of a two-bone limb lies when its root reaches for target: bend +1
// puts the joint clockwise of the root-to-target line (elbows below, knees behind), -1 the other
// side. `end` receives the target, pulled in when out of reach.
Point reach(Point root, Point target, double first, double second, double bend, Point& end);

Point add(Point a, Point b);
// The point at distance d from p in direction `degrees` (0 right, 90 down).
Point towards(Point p, double degrees, double d);

} // namespace art::rider
