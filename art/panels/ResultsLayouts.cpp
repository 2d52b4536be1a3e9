// The run's result overlays: "level completed.csb" (a bus stop reached, with its stars) and
// "GAMEOVER.csb" (a crash). Both lie over the running road behind the game's dimmer.
#include "panels/PanelLayouts.h"

#include "fonts/FontNames.h"
#include "panels/PanelArt.h"
#include "panels/PanelMotion.h"

namespace art::panels {

namespace {

// Captions share the text font and one gold colour, so the small headings match on both result
// screens.
LayoutNode caption(const std::string& name, const std::string& text) {
    return label(name, text, fonts::kText).colour(255, 214, 96);
}

// Picture pixel (y down, from the board's top-left) to design point on the screen.
struct BoardFrame {
    // The centre is in design points with y up, so y() subtracts where x() adds: py 0 gives the
    // board's top edge and py equal to height its bottom edge.
    double centreX, centreY, width, height;
    double x(double px) const { return centreX - width / 2 + px; }
    double y(double py) const { return centreY + height / 2 - py; }
};

} // namespace

void makeLevelCompleted(Output& out) {
    // The last keys below, on the rays and on fowardbtn, fall on frame 140, so this number has to
    // move with them.
    Layout layout("root", 140);
    layout.root().size(1920, 1080);
    const BoardFrame board{geo::kResultsX, geo::kResultsY, geo::kResultsW, geo::kResultsH};
    LayoutNode& root = layout.root();
    // The board is parked 1100 above its resting place, more than the 1080 screen height, and the
    // track brings it down by frame 30. The track finds the node by its name, so the two strings
    // must match.
    root.add(sprite("board", pic::kResultsBoard).pos(geo::kResultsX, geo::kResultsY + 1100));
    layout.track("board", "position", dropIn(geo::kResultsX, geo::kResultsY, 0, 30));

    // Light rays open behind the stars as they fill in, turning slowly to the end.
    root.add(sprite("rays", pic::kRays).pos(960, board.y(205)).scale(0).opacity(0));
    // Opens from frame 60, together with the first star, and rests at 0.85 of the picture's size.
    layout.track("rays", "scale", popIn(60, 30, 0.85));
    layout.track("rays", "opacity", {{60, 0}, {80, 255}});
    // 40 degrees over 80 frames is half a degree a frame.
    layout.track("rays", "rotation", {{60, 0.0}, {140, 40.0}});

    // The golden stars over the board's empty slots (the star picture's centre sits 4 px low).
    struct Star {
        const char* name;
        // px and py are board picture pixels that still have to go through BoardFrame; scale is
        // the size the star rests at.
        double px, py, scale;
        int start;
    };
    const double mid = board.width / 2;
    // The outer stars mirror each other 210 px either side of the middle one, which is larger and
    // 20 px higher. Each takes 15 frames, so the starts 60, 74 and 90 make them land nearly one
    // after another, at 75, 89 and 105.
    const Star stars[] = {{"goldenstar1", mid - 210, 215, 0.97, 60},
                          {"goldenstar2", mid, 195, 1.18, 74},
                          {"goldenstar3", mid + 210, 215, 0.97, 90}};
    for (const Star& s : stars) {
        // The 4 px correction grows with the star, so the middle one is raised by 4 * 1.18 = 4.72.
        root.add(
            sprite(s.name, pic::kStar).pos(board.x(s.px), board.y(s.py) + 4 * s.scale).scale(0));
        layout.track(s.name, "scale", popIn(s.start, 15, s.scale));
        // Shares the 15 frames of the scale track, so the star comes upright just as it reaches
        // full size.
        layout.track(s.name, "rotation", {{s.start, -140.0, "out"}, {s.start + 15, 0.0}});
    }

    root.add(
        label("awarded", "", fonts::kButton).pos(960, board.y(345)).colour(255, 236, 150).scale(0));
    // Starts at 104, as the third star settles, and is done by 120, before the way on pulses at
    // 122.
    layout.track("awarded", "scale", popIn(104, 16));

    // Both columns are 325 px in from their own edge of the board, which keeps them symmetrical
    // about its centre.
    const double leftX = board.x(325), rightX = board.x(board.width - 325);
    root.add(caption("coins_caption", "COINS").pos(leftX, board.y(445)).scale(0));
    root.add(caption("score_caption", "SCORE").pos(rightX, board.y(445)).scale(0));
    root.add(label("NOOFCOINSTEXT", "0", fonts::kNumber).pos(leftX, board.y(535)).scale(0));
    root.add(label("TOTALSCORENO", "0", fonts::kNumber).pos(rightX, board.y(535)).scale(0));
    // Captions and then numbers follow three frames apart, the first while the board is still
    // dropping. The last is finished at 35 + 16 = 51, ahead of the stars at 60.
    layout.track("coins_caption", "scale", popIn(26, 14));
    layout.track("score_caption", "scale", popIn(29, 14));
    layout.track("NOOFCOINSTEXT", "scale", popIn(32, 16));
    layout.track("TOTALSCORENO", "scale", popIn(35, 16));

    struct Btn {
        const char* name;
        ButtonPictures pictures;
        // A design point on the screen, not a board pixel, so it is used without board.x().
        double x;
    };
    const Btn buttons[] = {{"menubtn", btn::menu(), 660},
                           {"leaderboardlevelcomplete", btn::trophy(), 860},
                           {"replaybtn", btn::replay(), 1060},
                           {"fowardbtn", btn::next(), 1260}};
    const double buttonY = board.y(735);
    // The buttons start at 40, 45, 50 and 55. The loop leaves start at 60, so the fowardbtn keys
    // after it fall on 55, 64 and 69; this holds only while fowardbtn is last in the table.
    int start = 40;
    for (const Btn& b : buttons) {
        root.add(buttonNode(b.name, b.pictures).pos(b.x, buttonY).scale(0));
        // Wrapped in std::string to compare the letters rather than two pointers. This button gets
        // a longer scale track of its own after the loop.
        if (std::string(b.name) != "fowardbtn")
            layout.track(b.name, "scale", popIn(start, 14));
        start += 5;
    }
    // The way on pulses once the opening has played.
    layout.track("fowardbtn", "scale",
                 {{start - 5, 0.0, "out"},
                  {start + 4, 1.15, "inOut"},
                  {start + 9, 1.0},
                  {122, 1.0, "inOut"},
                  {131, 1.14, "inOut"},
                  {140, 1.0}});
    out.layout("level completed.csb", layout);
}

void makeGameOver(Output& out) {
    Layout layout("root", 60);
    layout.root().size(1920, 1080);
    LayoutNode& root = layout.root();
    const BoardFrame board{geo::kGameOverX, geo::kGameOverY, geo::kGameOverW, geo::kGameOverH};
    root.add(sprite("board", pic::kGameOverBoard).pos(geo::kGameOverX, geo::kGameOverY + 1100));
    layout.track("board", "position", dropIn(geo::kGameOverX, geo::kGameOverY, 0, 30));

    const double statX = board.x(885);
    root.add(caption("coins_caption", "COINS").pos(statX, board.y(190)).scale(0));
    root.add(label("score", "0", fonts::kNumber).pos(statX, board.y(290)).scale(0));
    // "score_Copy" shows the run's total score, the figure the bus-stop board captions "SCORE".
    root.add(caption("score_caption", "SCORE").pos(statX, board.y(450)).scale(0));
    root.add(label("score_Copy", "0", fonts::kNumber).pos(statX, board.y(550)).scale(0));
    layout.track("coins_caption", "scale", popIn(24, 14));
    layout.track("score", "scale", popIn(27, 16));
    layout.track("score_caption", "scale", popIn(30, 14));
    layout.track("score_Copy", "scale", popIn(33, 16));

    // The store button the game adds at (960, 216) sits between MENU and REPLAY.
    struct Btn {
        const char* name;
        ButtonPictures pictures;
        double x;
        int start;
    };
    const Btn buttons[] = {{"MAP", btn::map(), 420, 44},
                           {"MENU", btn::menu(), 660, 36},
                           {"REPLAY", btn::replay(), 1260, 40},
                           {"FORWARD", btn::next(), 1500, 44},
                           {"leaderboardbtn", btn::trophy(), 1720, 46}};
    for (const Btn& b : buttons) {
        root.add(buttonNode(b.name, b.pictures).pos(b.x, 216).scale(0));
        layout.track(b.name, "scale", popIn(b.start, 14, 1.15));
    }
    out.layout("GAMEOVER.csb", layout);
}

} // namespace art::panels
