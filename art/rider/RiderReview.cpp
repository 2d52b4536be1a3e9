/*
 * Draws the rider on test pictures with the collision rectangles laid over him, so that poses can
 * be checked against them by eye. World positions have y up, and the helpers flip them at the last
 * moment by subtracting from `bottom`, the picture height of world zero. Each rider takes two
 * calls that must be given the same position and tilt: placeSprite paints the frame, and
 * boundingBox works out the upright box around it, which drawCollisionAreas turns into rectangles.
 * One picture sets a drive frame beside the top of the jump; the other puts both on a road.
 */
#include "rider/RiderReview.h"

#include "core/Draw.h"
#include "rider/PowerBars.h"
#include "rider/RiderPoses.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace art::rider {

namespace {

struct Box {
    double x, y, w, h; // y up, as the game measures
};

// Draws a frame as the game places it: anchor (0.5, 0) at (x, groundY), rotated clockwise by
// `rotation` degrees, into a picture whose world origin is at picture (0, bottom).
void placeSprite(cairo_t* cr, const Picture& frame, double x, double groundY, double rotation,
                 double bottom) {
    // The origin moves to the anchor before the turn, so the frame swings about the middle of its
    // bottom edge. Cairo's y runs down, which makes a positive angle clockwise.
    cairo_save(cr);
    cairo_translate(cr, x, bottom - groundY);
    cairo_rotate(cr, rotation * M_PI / 180);
    cairo_set_source_surface(cr, frame.surface(), -frame.width() / 2.0, -frame.height());
    cairo_paint(cr);
    cairo_restore(cr);
}

// The sprite's bounding box after rotation, world coordinates.
Box boundingBox(double x, double groundY, double rotation) {
    // Turns the four corners of a kWidth by kHeight frame about the anchor and keeps the extremes,
    // so it fits only frames of that size. With no tilt it gives x - kWidth / 2, groundY, kWidth
    // and kHeight.
    double r = rotation * M_PI / 180;
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (double cx : {-kWidth / 2.0, kWidth / 2.0}) {
        for (double cy : {0.0, double(kHeight)}) {
            double wx = x + cx * std::cos(r) + cy * std::sin(r);
            double wy = groundY - cx * std::sin(r) + cy * std::cos(r);
            minX = std::min(minX, wx);
            maxX = std::max(maxX, wx);
            minY = std::min(minY, wy);
            maxY = std::max(maxY, wy);
        }
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void drawBox(cairo_t* cr, const Box& b, double bottom, const Rgb& colour, double width,
             bool dashed = false) {
    cairo_save(cr);
    // The box's y is its lower edge, so the height comes off too: with bottom at 720, a box at 40
    // that is 100 high starts at picture y 580.
    cairo_rectangle(cr, b.x, bottom - b.y - b.h, b.w, b.h);
    if (dashed) {
        const double dash[] = {8, 6};
        cairo_set_dash(cr, dash, 2, 0);
    } else {
        setColour(cr, colour.withAlpha(0.18));
        cairo_fill_preserve(cr);
    }
    setColour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The game's two rectangles for a sprite box.
void drawCollisionAreas(cairo_t* cr, const Box& b, double bottom) {
    const double w = kWidth, h = kHeight;
    drawBox(cr, b, bottom, Rgb::hex(0x707070), 2, true);
    drawBox(cr, {b.x + 0.35 * b.x, b.y, 0.85 * w, 0.35 * h}, bottom, palette::buttonRed, 3);
    // The corner is measured from the middle of the tilted box, but the size comes from the
    // untilted frame, so this rectangle does not grow with the tilt.
    drawBox(cr, {b.x + b.w / 2 + 0.125 * w, b.y + b.h / 2, 0.25 * w, 0.5 * h}, bottom,
            palette::buttonBlue, 3);
}

void groundLine(cairo_t* cr, double y, double x0, double x1) {
    cairo_move_to(cr, x0, y);
    cairo_line_to(cr, x1, y);
    setColour(cr, palette::asphalt);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

} // namespace

Picture collisionReview(Look look) {
    RiderPainter painter(look);
    Picture drive = painter.paint(drivePose(0));
    Picture top = painter.paint(jumpPose(kJumpFrames - 1));
    // Two panels of the world, each 520 wide; x 0..520 of the world in the left panel, the
    // same shifted by 560 in the right one.
    const int width = 1100, height = 760, bottom = 720;
    Picture p(width, height);
    cairo_t* cr = p.cr();
    setColour(cr, palette::white);
    cairo_paint(cr);
    const double ground = 40, jumpGround = ground + 350;
    groundLine(cr, bottom - ground, 0, width);
    placeSprite(cr, drive, kHomeX, ground, 0, bottom);
    drawCollisionAreas(cr, boundingBox(kHomeX, ground, 0), bottom);
    cairo_save(cr);
    // The shift carries sprite and rectangles together. It is undone before the captions, which
    // use picture coordinates: 580 is 560 plus the left caption's 20.
    cairo_translate(cr, 560, 0);
    placeSprite(cr, top, kHomeX, jumpGround, -15, bottom);
    drawCollisionAreas(cr, boundingBox(kHomeX, jumpGround, -15), bottom);
    cairo_restore(cr);
    drawText(cr, Face::Bold, 24, "drive: body (red), head (blue)", 20, 36, Align::Left,
             palette::outline);
    drawText(cr, Face::Bold, 24, "top of the jump, tilted -15", 580, 36, Align::Left,
             palette::outline);
    return p;
}

Picture roadReview(Look look) {
    RiderPainter painter(look);
    const int width = 1920, height = 1080;
    Picture p(width, height);
    cairo_t* cr = p.cr();
    // Sky, a three-lane road with kerb and pavement, as the roads part lays them out.
    cairo_rectangle(cr, 0, 0, width, height);
    fillShaded(cr, palette::skyBottom, 0.1, 0.0);
    cairo_new_path(cr);
    const double lanes[] = {40, 160, 280};
    // The road ends 60 above the top lane, the same distance as from a lane to the markings at 100
    // and 220.
    const double roadTop = 280 + 60;
    cairo_rectangle(cr, 0, height - roadTop - 40, width, 40);
    fillFlat(cr, palette::sand);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, height - roadTop - 8, width, 8);
    fillFlat(cr, palette::kerb);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, height - roadTop, width, roadTop);
    fillFlat(cr, palette::asphalt);
    cairo_new_path(cr);
    for (double g : {100.0, 220.0}) {
        for (int x = 0; x < width; x += 120) {
            cairo_rectangle(cr, x, height - g - 3, 60, 6);
        }
        fillFlat(cr, palette::laneWhite);
        cairo_new_path(cr);
    }
    for (double g : lanes) {
        cairo_move_to(cr, 0, height - g);
        cairo_line_to(cr, width, height - g);
    }
    setColour(cr, palette::laneWhite.withAlpha(0.3));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The rider on lane 1, the top of his jump from there, and the power bar part full.
    placeSprite(cr, painter.paint(drivePose(0)), kHomeX, 160, 0, height);
    drawCollisionAreas(cr, boundingBox(kHomeX, 160, 0), height);
    placeSprite(cr, painter.paint(jumpPose(kJumpFrames - 1)), kHomeX, 160 + 350, -15, height);
    drawCollisionAreas(cr, boundingBox(kHomeX, 160 + 350, -15), height);
    Picture bar = lifeBar();
    // Centres the bar 100 to the right of the sprite's left edge; its top is 300 above the lane,
    // at picture y 620.
    double barX = kHomeX - kWidth / 2.0 + 100 - bar.width() / 2.0;
    double barY = height - (160 + 300);
    cairo_save(cr);
    // Clipping to 60 % of the width cuts the bar off there instead of squeezing it.
    cairo_rectangle(cr, barX, barY, bar.width() * 0.6, bar.height());
    cairo_clip(cr);
    cairo_set_source_surface(cr, bar.surface(), barX, barY);
    cairo_paint(cr);
    cairo_restore(cr);
    drawText(cr, Face::Bold, 36,
             "lane 1 at x 260 with the power bar at 60 %, and the top of a jump from lane 1", 40,
             60, Align::Left, palette::outline);
    return p;
}

} // namespace art::rider
