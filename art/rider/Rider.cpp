/*
 * Draws the rider's animations into sprite sheets, then the two bar pictures and the review
 * images. For each frame a pose function turns the frame number into a pose, a painter made for
 * one look paints it, and the picture goes into a sheet under its animation name and number. The
 * table of looks in makeRider drives both the sheets and the reviews. A sheet is handed to the
 * output only after its animations have been added.
 */
#include "Generators.h"

#include "rider/PowerBars.h"
#include "rider/RiderPainter.h"
#include "rider/RiderPoses.h"
#include "rider/RiderReview.h"

#include <cstdio>
#include <string>

namespace art {

namespace {

using rider::Look;
using rider::RiderPainter;
using rider::RiderPose;

// "drive/0003": the frame names the game builds with its "%04d"-like patterns.
std::string frameName(const std::string& animation, int frame) {
    // Room for seven characters and the closing zero; snprintf cuts a longer number short and does
    // not write past the end.
    char number[8];
    std::snprintf(number, sizeof number, "%04d", frame);
    return animation + "/" + number;
}

// The pose function is called with 0 up to frames - 1, so the count has to be the one that belongs
// to that function.
void addAnimation(SpriteSheet& sheet, const RiderPainter& painter, const std::string& animation,
                  int frames, RiderPose (*pose)(int)) {
    for (int i = 0; i < frames; ++i)
        sheet.add(frameName(animation, i), painter.paint(pose(i)));
}

// The five moves one look has in its own sheet; suffix names the look ("withhelmet"...), and
// the down animation keeps the game's own spelling for the helmet.
void addMoves(SpriteSheet& sheet, Look look, const std::string& suffix,
              const std::string& downName) {
    // One painter serves all five moves, because the look does not change within a sheet.
    RiderPainter painter(look);
    addAnimation(sheet, painter, "drive" + suffix, rider::kDriveFrames, rider::drivePose);
    addAnimation(sheet, painter, "up" + suffix, rider::kLaneFrames, rider::upPose);
    // The name comes in whole because "down" + suffix would not give the helmet's spelling.
    addAnimation(sheet, painter, downName, rider::kLaneFrames, rider::downPose);
    addAnimation(sheet, painter, "jump" + suffix, rider::kJumpFrames, rider::jumpPose);
    addAnimation(sheet, painter, "collide" + suffix, rider::kCollideFrames, rider::collidePose);
}

} // namespace

void makeRider(Output& out) {
    struct LookSheet {
        const char* sheet;
        Look look;
        const char* suffix;
        const char* down;
    };
    const LookSheet looks[] = {
        {"withoutpowerups", Look::Plain, "", "down"},
        {"withhelmetsonly", Look::Helmet, "withhelmet", "downwithhelemt"},
        {"withgunonly", Look::Gun, "withgun", "downwithgun"},
    };
    // Declared outside the loop since it gathers the falls of all three looks, while each look's
    // other moves get a sheet of their own.
    SpriteSheet ditchfall("ditchfall");
    for (const LookSheet& l : looks) {
        SpriteSheet sheet(l.sheet);
        addMoves(sheet, l.look, l.suffix, l.down);
        out.sheet(sheet);
        addAnimation(ditchfall, RiderPainter(l.look), std::string("ditchfall") + l.suffix,
                     rider::kDitchfallFrames, rider::ditchfallPose);
    }
    // Must stay after the loop, when the last look's fall has been added.
    out.sheet(ditchfall);

    SpriteSheet combined("combinedpowerups");
    // These two animations are painted in the plain look only.
    RiderPainter plain(Look::Plain);
    addAnimation(combined, plain, "jumpwithspeed", rider::kJumpFrames, rider::speedJumpPose);
    addAnimation(combined, plain, "throw", rider::kThrowFrames, rider::throwPose);
    out.sheet(combined);

    out.png("lifefull.png", rider::lifeBar());
    out.png("ammobar.png", rider::ammunitionBar());

    for (const LookSheet& l : looks) {
        // A look with an empty suffix would leave a gap in the review's title, so it is called
        // "plain".
        std::string name = l.suffix[0] ? l.suffix : "plain";
        out.review("rider " + name + ": collision areas", rider::collisionReview(l.look));
        out.review("rider " + name + ": on the road", rider::roadReview(l.look));
    }
}

} // namespace art
