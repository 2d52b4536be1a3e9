// The pieces of the obstacles part: road hazards, coins, pickups, effects and the run HUD, each
// family drawn by its own file and written by makeObstaclesAndHud. The obstacle sizes and
// anchors live here because the review strips check the game's collision areas against them.
#pragma once

#include "core/Output.h"

namespace art::obstacles {

// One obstacle picture: its file, its size and the anchor the game gives the sprite. The
// collision areas the game builds are shares of this size, so the drawing is planned on it.
struct ObstacleShape {
    const char* file;
    int width;
    int height;
    double anchorX;
    double anchorY;
};

inline constexpr ObstacleShape kBarrel{"7.png", 140, 180, 0.5, 0.1};
inline constexpr ObstacleShape kTyre{"8.png", 150, 150, 0.5, 0.1};
inline constexpr ObstacleShape kPothole{"hole.png", 220, 80, 0.5, 0.5};
inline constexpr ObstacleShape kBlock{"obstacle 1.png", 240, 310, 0.5, 0.45};
inline constexpr ObstacleShape kCrevice{"6.png", 440, 350, 0.5, 0.89};
inline constexpr ObstacleShape kRamp{"Ramp.png", 260, 180, 0.5, 0.33};
inline constexpr ObstacleShape kOverhead{"overhead_stand.png", 520, 1000, 0.5, 0.53};

// Ground y of each lane on the design screen, and the rider's place and size.
inline constexpr double kLaneY[] = {40, 160, 280, 400, 520};
inline constexpr double kRiderX = 260;
inline constexpr double kRiderWidth = 300;
inline constexpr double kRiderHeight = 250;

void makeObstacles(Output& out);
// The review strips of the obstacle pictures (contact sheet only).
void makeObstacleReviewsWith(Output& out, const Picture& barrel, const Picture& tyre,
                             const Picture& hole, const Picture& block, const Picture& crevice,
                             const Picture& ramp, const Picture& overhead);
void makeCoins(Output& out);
void makePickups(Output& out);
void makeEffects(Output& out);
void makeHud(Output& out);

// Shows a picture on the contact sheet and, when VV_ART_REVIEW_DIR names a folder, also
// writes it there full size so it can be looked at closely.
void review(Output& out, const std::string& caption, const Picture& picture);

} // namespace art::obstacles
