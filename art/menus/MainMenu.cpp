// The title screen "MainScene.csb": the street, the golden title, the big PLAY button and the
// round buttons. The game plays frames 0-340 once and then loops 235-340, so the loop's first
// and last frames hold the same values.
#include "core/Ui.h"
#include "menus/MenuArt.h"
#include "menus/MenuScreens.h"

namespace art::menus {

namespace {

constexpr double kStreetTop = 820; // y down in the background picture

// Paints the street at full screen size. Order matters, since later shapes cover earlier ones: the
// city first, then the palms, then the danfo in front.
Picture background() {
    Picture p(1920, 1080);
    cairo_t* cr = p.cr();
    drawCityScene(cr, 640, kStreetTop, 2);
    // The palms' feet at y 790 and 788 fall on the pavement, which takes up the 40 points above
    // the road's edge at 820.
    drawPalm(cr, 70, kStreetTop - 30, 380, 40);
    drawPalm(cr, 1860, kStreetTop - 30, 350, -30);
    drawPalm(cr, 640, kStreetTop - 32, 230, 15);
    drawDanfo(cr, 1560, 1000, 0.95);
    return p;
}

Picture title() {
    const double size = 180;
    // This picture only lends a context to measure the text with, because the real picture's width
    // depends on the result. The extra 80 leaves about 40 pixels on each side of the centred
    // lettering for its outline and shadow.
    Picture measure;
    int width = static_cast<int>(titleWidth(measure.cr(), "VANTU VIROR", size)) + 80;
    Picture p(width, 310);
    cairo_t* cr = p.cr();
    double cx = width / 2.0;
    drawTitleText(cr, "VANTU VIROR", cx, 200, size);
    // A red ribbon under the title.
    roundedRect(cr, cx - 260, 240, 520, 56, 16);
    shape(cr, palette::okadaRed, 4);
    drawText(cr, Face::Black, 32, "LAGOS OKADA RUSH", cx, 280, Align::Center, palette::white, 3);
    return p;
}

Picture rider() {
    Picture p(430, 380);
    drawOkada(p.cr(), 215, 372, 1.35, 0.3);
    return p;
}

} // namespace

// Writes the pictures first, then a layout that refers to them by file name, so a name must match
// in both places. The how-to-play, store and sparkle pictures come from makeSharedPictures.
void makeMainMenu(Output& out) {
    Picture bg = background();
    // The settings screen shows this same file behind its board, so a change here alters both
    // screens.
    out.jpeg(kBackground, bg, 90);
    out.png("menu_title.png", title());
    out.png("menu_rider.png", rider());
    out.png("menu_play.png", ui::wordButton(560, 220, palette::buttonGreen, "PLAY"));
    out.png("menu_play_pressed.png", ui::wordButton(560, 220, palette::buttonGreen, "PLAY", true));
    out.png("menu_settings.png", ui::glyphButton(170, palette::buttonBlue, ui::Glyph::Gear));
    out.png("menu_settings_pressed.png",
            ui::glyphButton(170, palette::buttonBlue, ui::Glyph::Gear, true));
    out.png("menu_leaderboard.png", ui::glyphButton(150, palette::gold, ui::Glyph::Trophy));
    out.png("menu_exit.png", ui::glyphButton(130, palette::buttonRed, ui::Glyph::Exit));
    out.png("menu_exit_pressed.png",
            ui::glyphButton(130, palette::buttonRed, ui::Glyph::Exit, true));

    Layout l("MainScene", 340);
    LayoutNode& root = l.root();
    root.size(1920, 1080);
    root.add(sprite("background", kBackground).pos(960, 540).z(-1));
    // Anchored at the bottom middle, so y 36 is the picture's lower edge; layout y runs up, unlike
    // in the pictures.
    root.add(sprite("rider", "menu_rider.png").anchor(0.5, 0).pos(300, 36));
    root.add(sprite("title", "menu_title.png").pos(960, 850));
    root.add(button("titlepageplaybtn", "menu_play.png", "menu_play_pressed.png").pos(960, 520));
    root.add(
        button("titlepagehowtoplaybtn", kHowToPlayButton, kHowToPlayButtonPressed).pos(730, 290));
    root.add(button("titlepagestorebtn", kStoreButton, kStoreButtonPressed).pos(960, 270));
    root.add(button("titlepagesettingsbtn", "menu_settings.png", "menu_settings_pressed.png")
                 .pos(1190, 290));
    root.add(button("titlepageleaderboardbtn", "menu_leaderboard.png").pos(100, 990));
    root.add(button("exitbtn", "menu_exit.png", "menu_exit_pressed.png").pos(1830, 1000));
    // Scale 0 keeps both sparkles hidden until their tracks below open them.
    root.add(sprite("sparkle1", kSparkle).pos(560, 930).scale(0));
    root.add(sprite("sparkle2", kSparkle).pos(1330, 800).scale(0));

    // Opening: the title drops and bounces, the rider rides in, the buttons pop one by one.
    l.track("title", "position",
            {{0, numberPair(960, 1300), "in"},
             {34, numberPair(960, 830), "out"},
             {44, numberPair(960, 872), "inOut"},
             {54, numberPair(960, 850)}});
    // Waits beyond the left edge until frame 50, arrives at 110, then bobs 8 points twice within
    // the loop. The values at 235 and 340 must stay equal or the rider jumps at each repeat.
    l.track("rider", "position",
            {{0, numberPair(-320, 36)},
             {50, numberPair(-320, 36), "out"},
             {110, numberPair(300, 36)},
             {235, numberPair(300, 36), "inOut"},
             {261, numberPair(300, 44), "inOut"},
             {288, numberPair(300, 36), "inOut"},
             {314, numberPair(300, 44), "inOut"},
             {340, numberPair(300, 36)}});
    // Hidden until start, 15% too large 16 frames later, settled after 26: a start of 95 peaks at
    // 111 and rests at 121. Keep start above 0, or two keys share frame 0.
    auto pop = [&](const std::string& name, int start) {
        l.track(name, "scale",
                {{0, 0.0}, {start, 0.0, "out"}, {start + 16, 1.15, "inOut"}, {start + 26, 1.0}});
    };
    // Written out instead of using pop because this button also swells to 1.07 twice during the
    // loop.
    l.track("titlepageplaybtn", "scale",
            {{0, 0.0},
             {60, 0.0, "out"},
             {80, 1.15, "inOut"},
             {92, 1.0},
             {235, 1.0, "inOut"},
             {262, 1.07, "inOut"},
             {288, 1.0, "inOut"},
             {314, 1.07, "inOut"},
             {340, 1.0}});
    pop("titlepagehowtoplaybtn", 95);
    pop("titlepagestorebtn", 105);
    pop("titlepagesettingsbtn", 115);
    // Slides in from beyond the right edge while the leaderboard button mirrors it from the left,
    // both over frames 130-160.
    l.track("exitbtn", "position",
            {{0, numberPair(2100, 1000)},
             {130, numberPair(2100, 1000), "out"},
             {160, numberPair(1830, 1000)}});
    l.track("titlepageleaderboardbtn", "position",
            {{0, numberPair(-180, 990)},
             {130, numberPair(-180, 990), "out"},
             {160, numberPair(100, 990)}});
    // The loop's shine: two sparkles twinkle over the title, invisible at 235 and 340.
    l.track("sparkle1", "scale",
            {{0, 0.0}, {245, 0.0, "out"}, {258, 1.0, "in"}, {272, 0.0}, {340, 0.0}});
    // A quarter turn while the sparkle shows. The step key holds 90 until frame 280, so the jump
    // back to 0 happens at scale 0, unseen.
    l.track("sparkle1", "rotation", {{0, 0.0}, {245, 0.0}, {272, 90.0, "step"}, {280, 0.0}});
    l.track("sparkle2", "scale",
            {{0, 0.0}, {290, 0.0, "out"}, {303, 0.8, "in"}, {317, 0.0}, {340, 0.0}});
    // Same trick for the second sparkle, which opens at 290, after the first has closed at 272.
    l.track("sparkle2", "rotation", {{0, 0.0}, {290, 0.0}, {317, 90.0, "step"}, {325, 0.0}});
    out.layout("MainScene.csb", l);
}

} // namespace art::menus
