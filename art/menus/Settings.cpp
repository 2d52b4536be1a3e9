// The settings screen "settings.csb" and its two sound buttons. The game hides "soundbtn" and
// puts its own sound buttons where it stands, on the board's SOUND row.
#include "core/Ui.h"
#include "fonts/FontNames.h"
#include "menus/MenuArt.h"
#include "menus/MenuScreens.h"

namespace art::menus {

namespace {

constexpr double kBoardW = 1000, kBoardH = 720;
// The SOUND row's plate, in the board picture (y down).
constexpr double kRowY = 150, kRowH = 150;

Picture settingsBoard() {
    Picture p = ui::board(static_cast<int>(kBoardW), static_cast<int>(kBoardH), "SETTINGS");
    cairo_t* cr = p.cr();
    roundedRect(cr, 70, kRowY, kBoardW - 150, kRowH, 36);
    setColour(cr, Rgb{1, 1, 1, 0.1});
    cairo_fill(cr);
    return p;
}

} // namespace

void makeSettings(Output& out) {
    // Each picture shows the state the player is in, as a sound switch does: "soundoff.png"
    // stands while sound is on (a touch mutes it), the speaker with waves on green;
    // "soundon.png" stands while sound is off (a touch turns it on), the crossed speaker on red.
    out.png("soundoff.png", ui::glyphButton(160, palette::buttonGreen, ui::Glyph::SoundOn));
    out.png("soundon.png", ui::glyphButton(160, palette::buttonRed, ui::Glyph::SoundOff));
    out.png("menu_settings_board.png", settingsBoard());
    out.png("menu_button_howtoplay.png",
            ui::wordButton(560, 140, palette::buttonOrange, "HOW TO PLAY"));
    out.png("menu_button_howtoplay_pressed.png",
            ui::wordButton(560, 140, palette::buttonOrange, "HOW TO PLAY", true));
    out.png("menu_button_credits.png", ui::wordButton(560, 140, palette::buttonBlue, "CREDITS"));
    out.png("menu_button_credits_pressed.png",
            ui::wordButton(560, 140, palette::buttonBlue, "CREDITS", true));

    // Board centre at (960, 500): its top edge (y down 0) is at 860, the row centre below it.
    const double boardX = 960, boardY = 500;
    const double top = boardY + kBoardH / 2;
    const double rowY = top - kRowY - kRowH / 2;
    Layout l("settings", 0);
    LayoutNode& root = l.root();
    root.size(1920, 1080);
    root.add(sprite("background", kBackground).pos(960, 540).z(-2));
    root.add(sprite("dim", kWhite).pos(960, 540).colour(0, 0, 0).opacity(90).z(-1));
    root.add(sprite("board", "menu_settings_board.png").pos(boardX, boardY));
    root.add(label("sound_caption", "SOUND", fonts::kButton).anchor(0, 0.5).pos(560, rowY));
    root.add(button("sound_checkbox", "soundon.png").pos(1280, rowY));
    root.add(button("soundbtn", "soundoff.png").pos(1280, rowY));
    root.add(button("titlepagehowtoplaybtn", "menu_button_howtoplay.png",
                    "menu_button_howtoplay_pressed.png")
                 .pos(960, rowY - 200));
    root.add(button("credits_btn", "menu_button_credits.png", "menu_button_credits_pressed.png")
                 .pos(960, rowY - 370));
    root.add(button("backbtn", kBackButton, kBackButtonPressed).pos(110, 980));
    out.layout("settings.csb", l);
}

} // namespace art::menus
