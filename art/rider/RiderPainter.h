// Draws one frame of the rider from a RiderPose in one of his three looks: the okada (a red
// Lagos motorbike taxi) seen from the side riding right, its rider in his green vest, and the
// effects around them. Used by the rider's sheets and their review pictures.
#pragma once

#include "core/Draw.h"
#include "core/Picture.h"
#include "rider/RiderPose.h"

#include <cairo.h>

namespace art::rider {

enum class Look { Plain, Helmet, Gun };

class RiderPainter {
public:
    explicit RiderPainter(Look look) : look_(look) {}

    // A kWidth x kHeight picture; the ground line is its bottom row.
    Picture paint(const RiderPose& pose) const;

    // The bike's frame (wheels; squashed when it lies down) and its sprung body, in picture
    // space.
    static cairo_matrix_t wheelMatrix(const RiderPose& pose);
    static cairo_matrix_t bodyMatrix(const RiderPose& pose);
    // The rider's own frame: the bike's body frame, shifted and spun about the hip.
    static cairo_matrix_t riderMatrix(const RiderPose& pose);
    // Joints in the rider's frame.
    static Point shoulder(const RiderPose& pose);
    static Point headCentre(const RiderPose& pose);
    // Where the front axle is, picture x (the pothole opens under it).
    static double frontWheelX(const RiderPose& pose);
    static Point toPicture(const cairo_matrix_t& m, Point p);

private:
    void drawSpeedLines(cairo_t* cr, const RiderPose& pose) const;
    void drawPothole(cairo_t* cr, const RiderPose& pose) const;
    void drawFlame(cairo_t* cr, const RiderPose& pose) const;
    void drawFarLimbs(cairo_t* cr, const RiderPose& pose) const;
    void drawBike(cairo_t* cr, const RiderPose& pose) const;
    void drawWheel(cairo_t* cr, double cx, double cy, double turn, bool front) const;
    void drawRider(cairo_t* cr, const RiderPose& pose) const;
    void drawHead(cairo_t* cr, const RiderPose& pose) const;
    void drawHelmet(cairo_t* cr) const;
    void drawGun(cairo_t* cr, Point hand, double degrees) const;
    void drawGrenade(cairo_t* cr, Point at) const;
    void drawHand(cairo_t* cr, Point at, const Rgb& skin) const;
    void drawStars(cairo_t* cr, const RiderPose& pose) const;
    void drawImpact(cairo_t* cr, const RiderPose& pose) const;
    void drawDust(cairo_t* cr, const RiderPose& pose) const;
    void drawDebris(cairo_t* cr, const RiderPose& pose) const;

    Point nearHandOf(const RiderPose& pose) const;
    bool holdsGun(const RiderPose& pose) const;

    Look look_;
};

} // namespace art::rider
