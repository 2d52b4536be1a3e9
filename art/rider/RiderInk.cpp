/*
 * Paints the parts of the rider and bike, and works out where joints and points lie. ink and
 * inkFlat finish a path the caller has already laid and leave none behind, while limb and stick
 * lay their own.
 */
#include "rider/RiderInk.h"

#include <algorithm>
#include <cmath>

namespace art::rider {

namespace {

// Cairo stores path points already transformed, so resetting the matrix leaves the shape in place
// and only makes the line width count in picture pixels, however the part is turned or scaled.
void strokeInPictureSpace(cairo_t* cr, double width, const Rgb& colour) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    strokeOutline(cr, width, colour);
    cairo_restore(cr);
}

} // namespace

void ink(cairo_t* cr, const Rgb& colour, double outline) {
    cairo_save(cr);
    cairo_identity_matrix(cr); // light from the picture's top, not the part's
    fillShaded(cr, colour);
    cairo_restore(cr);
    if (outline > 0)
        strokeInPictureSpace(cr, outline, palette::outline);
    cairo_new_path(cr);
}

// A flat colour has no light direction, so the fill can keep the part's own matrix.
void inkFlat(cairo_t* cr, const Rgb& colour, double outline) {
    fillFlat(cr, colour);
    if (outline > 0)
        strokeInPictureSpace(cr, outline, palette::outline);
    cairo_new_path(cr);
}

// Strokes the same line twice, dark and wide, then coloured and narrower: width 10 with outline 3
// gives 16 under 10, a border of 3 on each side. Both widths follow the current matrix, unlike
// those in ink, and the round caps and joins stay set on cr.
void limb(cairo_t* cr, Point a, Point b, Point c, double width, const Rgb& colour, double outline) {
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_line_to(cr, c.x, c.y);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, palette::outline);
    cairo_set_line_width(cr, width + 2 * outline);
    cairo_stroke_preserve(cr);
    setColour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void stick(cairo_t* cr, Point a, Point b, double width, const Rgb& colour, double outline) {
    // The midpoint serves as the middle joint, which makes the limb straight.
    limb(cr, a, {(a.x + b.x) / 2, (a.y + b.y) / 2}, b, width, colour, outline);
}

// Finds the middle joint of two bones by the law of cosines and returns it, with the point
// actually reached in end. bend should be 1 or -1 and picks the side the joint bulges to.
Point reach(Point root, Point target, double first, double second, double bend, Point& end) {
    double dx = target.x - root.x, dy = target.y - root.y;
    double d = std::hypot(dx, dy);
    double base = std::atan2(dy, dx);
    double dMin = std::abs(first - second) + 1, dMax = first + second - 0.5;
    // A target too far or too near is pulled into range along the same direction: bones of 44 and
    // 42 reach from 3 to 85.5. This also keeps d above zero for the division.
    d = std::clamp(d, dMin, dMax);
    end = {root.x + d * std::cos(base), root.y + d * std::sin(base)};
    double cosA = (first * first + d * d - second * second) / (2 * first * d);
    // Two bones of 30 and a distance of 30 give a cosine of 0.5, so the first bone turns 60
    // degrees off the line. The clamp keeps rounding from making acos return NaN.
    double a = std::acos(std::clamp(cosA, -1.0, 1.0));
    return {root.x + first * std::cos(base + bend * a), root.y + first * std::sin(base + bend * a)};
}

Point add(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}

// With y running down, 0 degrees points right and 90 points down.
Point towards(Point p, double degrees, double d) {
    double r = degrees * M_PI / 180;
    return {p.x + d * std::cos(r), p.y + d * std::sin(r)};
}

} // namespace art::rider
