// The pictures of the overlays and shop screens (notices, toast, results, store, free coins,
// house ad), drawn with the interface kit so they match the menus. The layouts of this folder
// name them; each is written once by makePanelPictures.
#pragma once

#include "core/Draw.h"
#include "core/Output.h"
#include "core/Picture.h"

#include <string>
#include <vector>

namespace art::panels {

// Writes every picture below under its name (called once, before the layouts).
void makePanelPictures(Output& out);

// Names of the pictures the layouts use.
namespace pic {
inline constexpr const char* kStar = "panel_star.png";            // golden star, 150 px
inline constexpr const char* kRays = "panel_rays.png";            // light rays behind the stars
inline constexpr const char* kCoin = "panel_coin.png";            // coin, 72 px
inline constexpr const char* kGem = "panel_gem.png";              // green gem, 72 px
inline constexpr const char* kToast = "panel_toast_ribbon.png";   // the toast's banner
inline constexpr const char* kCoinBox = "panel_coin_box.png";     // balance plate, top right
inline constexpr const char* kCoinBoard = "panel_coin_board.png"; // notice boards
inline constexpr const char* kRateBoard = "panel_rate_board.png";
inline constexpr const char* kGrenadeBoard = "panel_grenade_board.png";
inline constexpr const char* kResultsBoard = "panel_results_board.png";
inline constexpr const char* kGameOverBoard = "panel_gameover_board.png";
inline constexpr const char* kFreeCoinsBoard = "panel_freecoins_board.png";
inline constexpr const char* kStoreCard = "panel_store_card.png";
inline constexpr const char* kStoreBackground = "panel_store_bg.jpg";
inline constexpr const char* kFreeCoinsBackground = "panel_freecoins_bg.jpg";
inline constexpr const char* kSwipeLeft = "panel_swipe_left.png";
inline constexpr const char* kSwipeRight = "panel_swipe_right.png";
inline constexpr const char* kSwipeLeftPressed = "panel_swipe_left_pressed.png";
inline constexpr const char* kSwipeRightPressed = "panel_swipe_right_pressed.png";
inline constexpr const char* kCart = "bs_cart.png";
inline constexpr const char* kHouseAd = "house_ad.png";
inline constexpr const char* kDialogBoard = "dialog_board.png";         // pause and quit dialogs
inline constexpr const char* kFocusRing = "dialog_focus.png";           // around the chosen button
inline constexpr const char* kProgressTrack = "hud_progress_track.png"; // the HUD's stop bar
inline constexpr const char* kProgressFill = "hud_progress_fill.png";
} // namespace pic

// A button's pictures: normal, pressed and (when made) disabled.
struct ButtonPictures {
    std::string normal, pressed, disabled;
};
// The buttons, by use.
namespace btn {
ButtonPictures store();     // "STORE" word button, green
ButtonPictures rate();      // "RATE" word button, green
ButtonPictures later();     // "LATER" word button, red
ButtonPictures buy();       // "BUY" word button, green; disabled: grey, coins short
ButtonPictures back();      // round back arrow
ButtonPictures menu();      // round menu
ButtonPictures replay();    // round replay
ButtonPictures trophy();    // round leaderboard
ButtonPictures next();      // round next, with a disabled picture
ButtonPictures map();       // round map
ButtonPictures freeCoins(); // "FREE COINS" word button
ButtonPictures watchAd();   // "WATCH AD +500" with a video glyph
ButtonPictures like();      // "LIKE +1000", disabled: claimed
ButtonPictures follow();    // "FOLLOW +1000", disabled: claimed
// The dialogs' word buttons and the HUD's pause button (ControlPictures.cpp).
ButtonPictures resume();   // "RESUME", green
ButtonPictures leaveRun(); // "LEAVE RUN", red
ButtonPictures yes();      // "YES", red: it quits
ButtonPictures no();       // "NO", green
ButtonPictures hudPause(); // round, two bars
} // namespace btn

// Geometry shared by a board picture and the layout that places nodes over it.
namespace geo {
// Notice boards (coins, rate, grenade): picture size and where they sit.
inline constexpr int kNoticeW = 1000, kNoticeH = 540;
inline constexpr double kNoticeX = 960, kNoticeY = 590;
// Results board of "level completed.csb".
inline constexpr int kResultsW = 1120, kResultsH = 880;
inline constexpr double kResultsX = 960, kResultsY = 580;
// Game-over board.
inline constexpr int kGameOverW = 1180, kGameOverH = 700;
inline constexpr double kGameOverX = 960, kGameOverY = 690;
// Free-coins board.
inline constexpr int kFreeCoinsW = 1000, kFreeCoinsH = 780;
inline constexpr double kFreeCoinsX = 960, kFreeCoinsY = 500;
// Store pages (the card is each page's background, the view's size).
inline constexpr int kCardW = 1040, kCardH = 640;
inline constexpr double kCardX = 960, kCardY = 470;
// The pause and quit dialogs: the board, its word buttons, the focus ring's margin around one.
inline constexpr int kDialogW = 1100, kDialogH = 620;
inline constexpr int kDialogButtonW = 400, kDialogButtonH = 130;
inline constexpr int kFocusMargin = 16;
// The HUD's pause button (drawn at its size on screen) and the progress bar.
inline constexpr int kHudPauseSize = 120;
inline constexpr int kProgressW = 720, kProgressH = 40;
} // namespace geo

// The pause and quit dialogs' pictures and the HUD's pause button and progress bar.
void makeControlPictures(Output& out);

// Drawing pieces of this folder (PanelIllustrations.cpp).
// A rider on an okada facing right, rear wheel touching the ground at (x, y), scaled.
void drawOkadaRider(cairo_t* cr, double x, double y, double scale);
// The crash scene of the game-over board, centred on (cx, cy) over a width of about 460 px.
void drawCrash(cairo_t* cr, double cx, double cy);
// The house ad, 900 x 420.
Picture houseAd();
// Lines of text that fit in maxWidth at that size (words kept whole).
std::vector<std::string> wrapText(cairo_t* cr, Face face, double size, const std::string& text,
                                  double maxWidth);
// Makes a picture grey (for disabled buttons).
void desaturate(Picture& picture);

} // namespace art::panels
