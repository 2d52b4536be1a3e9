// The tutorial "HOWTOPLAY.csb": the rider on a three-lane road and a finger showing the three
// controls. The game plays 0-55 (intro), loops 55-80 (swipe up), plays 80-95, loops 95-120
// (swipe down), plays 120-145, loops 145-185 (tap to jump) and plays 185-200 before starting
// again, so every loop starts and ends on the same pose and frame 200 leads back to frame 0.
#include "core/Ui.h"
#include "fonts/FontNames.h"
#include "menus/MenuArt.h"
#include "menus/MenuScreens.h"

#include <cmath>

namespace art::menus {

namespace {

// The run's lane geometry: ground lines at y 40, 160, 280 (y up), the road 380 high.
constexpr double kLane[] = {40, 160, 280};
constexpr double kRiderX = 560;
constexpr double kJump = 350;
constexpr double kHandX = 1320;

Picture background() {
    Picture p(1920, 1080);
    cairo_t* cr = p.cr();
    const double roadTop = 1080 - 340; // y down: the surface ends at the top lane + 60
    drawSky(cr, 0, 0, 1920, 560, palette::skyTop, palette::skyBottom);
    drawSun(cr, 1700, 170, 80);
    drawCloud(cr, 260, 150, 260);
    drawCloud(cr, 1000, 230, 200, 0.85);
    drawSkyline(cr, -20, 1940, 520, 0.9, 0.35, 13);
    drawLagoon(cr, 0, 520, 1920, 110);
    drawBridge(cr, -10, 1930, 575, 640);
    drawSky(cr, 0, 620, 1920, roadTop - 620, palette::sand.lighter(0.1),
            palette::laterite.lighter(0.35));
    drawHouses(cr, -30, 1950, roadTop - 36, 0.65, 23);
    drawPalm(cr, 140, roadTop - 30, 300, 24);
    drawPalm(cr, 1800, roadTop - 30, 280, -24);
    // Three lanes of 120 points; the lowest is cut by the screen edge, as in the run.
    drawStreet(cr, 1920, roadTop, roadTop + 360, 3);
    return p;
}

Picture rider() {
    Picture p(340, 290);
    drawOkada(p.cr(), 170, 286, 1.0, 0.5, false);
    return p;
}

// The rider's shadow stays on the lane while he jumps.
Picture shadow() {
    Picture p(340, 40);
    groundShadow(p.cr(), 170, 20, 160, 16, 0.35);
    return p;
}

// A pointing hand, fingertip near the top left of the picture (anchor (0.3, 0.95)).
Picture hand() {
    Picture p(200, 260);
    cairo_t* cr = p.cr();
    const Rgb skin = Rgb::hex(0xf3c89a);
    // Palm and folded fingers.
    roundedRect(cr, 40, 110, 130, 120, 44);
    shape(cr, skin);
    // Thumb.
    cairo_move_to(cr, 150, 150);
    cairo_curve_to(cr, 190, 130, 196, 170, 170, 190);
    cairo_line_to(cr, 150, 196);
    cairo_close_path(cr);
    shape(cr, skin, 3.5);
    // Index finger pointing up.
    roundedRect(cr, 40, 14, 44, 150, 22);
    shape(cr, skin);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 92 + i * 24, 124);
        cairo_line_to(cr, 92 + i * 24, 150);
    }
    setColour(cr, palette::outline.withAlpha(0.5));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Sleeve cuff.
    roundedRect(cr, 46, 220, 120, 36, 10);
    shape(cr, palette::buttonBlue, 3.5);
    return p;
}

Picture ring() {
    Picture p(200, 200);
    cairo_t* cr = p.cr();
    ellipse(cr, 100, 100, 88, 88);
    setColour(cr, palette::white.withAlpha(0.9));
    cairo_set_line_width(cr, 12);
    cairo_stroke_preserve(cr);
    setColour(cr, palette::outline.withAlpha(0.35));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    return p;
}

// The swipe's trail: a long translucent arrow pointing up.
Picture swipeArrow() {
    Picture p(120, 320);
    cairo_t* cr = p.cr();
    cairo_move_to(cr, 60, 8);
    cairo_line_to(cr, 112, 84);
    cairo_line_to(cr, 78, 84);
    cairo_line_to(cr, 78, 312);
    cairo_line_to(cr, 42, 312);
    cairo_line_to(cr, 42, 84);
    cairo_line_to(cr, 8, 84);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 8, 0, 312);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.98, 0.9, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.98, 0.9, 0.0);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColour(cr, palette::outline.withAlpha(0.6));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    return p;
}

Json at(double x, double y) {
    return numberPair(x, y);
}

} // namespace

void makeHowToPlay(Output& out) {
    Picture bg = background();
    out.jpeg("menu_tutorial_bg.jpg", bg, 90);
    out.png("menu_tutorial_rider.png", rider());
    out.png("menu_tutorial_shadow.png", shadow());
    out.png("menu_hand.png", hand());
    out.png("menu_tap_ring.png", ring());
    out.png("menu_swipe_arrow.png", swipeArrow());
    out.png("menu_caption_board.png", ui::board(1240, 150));
    out.png("menu_tutorial_play.png", ui::wordButton(360, 140, palette::buttonGreen, "PLAY"));
    out.png("menu_tutorial_play_pressed.png",
            ui::wordButton(360, 140, palette::buttonGreen, "PLAY", true));

    Layout l("HOWTOPLAY", 200);
    LayoutNode& root = l.root();
    root.size(1920, 1080);
    root.add(sprite("background", "menu_tutorial_bg.jpg").pos(960, 540).z(-1));
    root.add(label("heading", "HOW TO PLAY", fonts::kTitle).pos(960, 985));
    root.add(sprite("caption_board", "menu_caption_board.png").pos(960, 820));
    root.add(label("caption_up", "SWIPE UP TO CHANGE LANE", fonts::kButton)
                 .pos(960, 828)
                 .scale(1.2)
                 .opacity(0));
    root.add(label("caption_down", "SWIPE DOWN TO CHANGE LANE", fonts::kButton)
                 .pos(960, 828)
                 .scale(1.2)
                 .opacity(0));
    root.add(
        label("caption_jump", "TAP TO JUMP", fonts::kButton).pos(960, 828).scale(1.2).opacity(0));
    root.add(sprite("shadow", "menu_tutorial_shadow.png").pos(-250, kLane[1]));
    root.add(sprite("rider", "menu_tutorial_rider.png").anchor(0.5, 0).pos(-250, kLane[1]));
    root.add(sprite("swipe", "menu_swipe_arrow.png").pos(kHandX + 130, 530).opacity(0));
    root.add(sprite("ring", "menu_tap_ring.png").pos(kHandX, 480).scale(0.3).opacity(0));
    root.add(sprite("hand", "menu_hand.png").anchor(0.3, 0.95).pos(kHandX, 380).opacity(0));
    root.add(button("playbtn", "menu_tutorial_play.png", "menu_tutorial_play_pressed.png")
                 .pos(1720, 110));
    root.add(button("backbtn", kBackButton, kBackButtonPressed).pos(110, 980));

    // Captions: each fades in for its demo and out in the following transition.
    l.track("caption_up", "opacity", {{0, 0}, {38, 0}, {55, 255}, {80, 255}, {88, 0}});
    l.track("caption_down", "opacity", {{0, 0}, {87, 0}, {95, 255}, {120, 255}, {128, 0}});
    l.track("caption_jump", "opacity", {{0, 0}, {137, 0}, {145, 255}, {185, 255}, {195, 0}});
    l.track(
        "caption_board", "scale",
        {{0, 0.0}, {30, 0.0, "out"}, {44, 1.05, "inOut"}, {52, 1.0}, {185, 1.0, "in"}, {198, 0.0}});

    const double mid = kLane[1], upper = kLane[2], lower = kLane[0];
    // The rider rides in, changes lane up (and blinks back), down (and back), jumps, rides off.
    l.track("rider", "position",
            {{0, at(-250, mid)},
             {10, at(-250, mid), "out"},
             {45, at(kRiderX, mid)},
             {60, at(kRiderX, mid), "inOut"},
             {68, at(kRiderX, upper)},
             {75, at(kRiderX, upper), "step"},
             {76, at(kRiderX, mid)},
             {100, at(kRiderX, mid), "inOut"},
             {108, at(kRiderX, lower)},
             {115, at(kRiderX, lower), "step"},
             {116, at(kRiderX, mid)},
             {152, at(kRiderX, mid), "out"},
             {166, at(kRiderX, mid + kJump), "in"},
             {180, at(kRiderX, mid)},
             {185, at(kRiderX, mid), "in"},
             {200, at(2200, mid)}});
    l.track("shadow", "position",
            {{0, at(-250, mid)},
             {10, at(-250, mid), "out"},
             {45, at(kRiderX, mid)},
             {60, at(kRiderX, mid), "inOut"},
             {68, at(kRiderX, upper)},
             {75, at(kRiderX, upper), "step"},
             {76, at(kRiderX, mid)},
             {100, at(kRiderX, mid), "inOut"},
             {108, at(kRiderX, lower)},
             {115, at(kRiderX, lower), "step"},
             {116, at(kRiderX, mid)},
             {185, at(kRiderX, mid), "in"},
             {200, at(2200, mid)}});
    l.track("shadow", "scale", {{0, 1.0}, {152, 1.0, "out"}, {166, 0.55, "in"}, {180, 1.0}});
    l.track("shadow", "opacity",
            {{0, 255},
             {72, 255},
             {75, 0},
             {76, 0},
             {80, 255},
             {112, 255},
             {115, 0},
             {116, 0},
             {120, 255}});
    l.track("rider", "opacity",
            {{0, 255},
             {72, 255},
             {75, 0},
             {76, 0},
             {80, 255},
             {112, 255},
             {115, 0},
             {116, 0},
             {120, 255}});
    l.track("rider", "rotation",
            {{0, 0.0},
             {60, 0.0},
             {64, -8.0},
             {68, 0.0},
             {100, 0.0},
             {104, 8.0},
             {108, 0.0},
             {152, 0.0},
             {158, -10.0},
             {172, 6.0},
             {180, 0.0}});

    // The finger: swipes up (55-80), down (95-120), taps (145-185); unseen at each loop's ends.
    const double low = 380, high = 680, tap = 480;
    l.track("hand", "position",
            {{0, at(kHandX, low)},
             {57, at(kHandX, low), "inOut"},
             {67, at(kHandX, high)},
             {72, at(kHandX, high), "step"},
             {73, at(kHandX, low)},
             {88, at(kHandX, low), "step"},
             {89, at(kHandX, high)},
             {97, at(kHandX, high), "inOut"},
             {107, at(kHandX, low)},
             {112, at(kHandX, low), "step"},
             {113, at(kHandX, high)},
             {128, at(kHandX, high), "step"},
             {129, at(kHandX, tap)}});
    l.track("hand", "opacity",
            {{0, 0},
             {55, 0},
             {57, 255},
             {67, 255},
             {72, 0},
             {95, 0},
             {97, 255},
             {107, 255},
             {112, 0},
             {145, 0},
             {147, 255},
             {176, 255},
             {180, 0}});
    l.track("hand", "scale", {{0, 1.0}, {149, 1.0, "out"}, {152, 0.85, "inOut"}, {157, 1.0}});
    // The swipe's trail, pointing the way the finger goes.
    l.track(
        "swipe", "scale",
        {{0, numberPair(1, 1), "step"}, {90, numberPair(1, -1), "step"}, {140, numberPair(1, 1)}});
    l.track("swipe", "opacity",
            {{0, 0}, {60, 0}, {64, 210}, {72, 0}, {100, 0}, {104, 210}, {112, 0}});
    // The tap's ripple.
    l.track("ring", "scale", {{0, 0.3}, {152, 0.3, "out"}, {166, 1.4}, {167, 0.3}});
    l.track("ring", "opacity", {{0, 0}, {152, 0}, {153, 255}, {166, 0}});
    addTutorialKeys(root, l);
    out.layout("HOWTOPLAY.csb", l);
}

} // namespace art::menus
