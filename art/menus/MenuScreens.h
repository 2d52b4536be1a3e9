// The menu part's screens, each writing its pictures and layout through the Output; makeMenus
// (Menus.cpp) runs them in order. Shared picture names live here so screens reuse them.
#pragma once

#include "core/Output.h"

namespace art::menus {

// Pictures more than one screen shows.
inline constexpr const char* kWhite = "whitebh.jpg";
inline constexpr const char* kBackground = "menu_background.jpg";
inline constexpr const char* kBackButton = "menu_back.png";
inline constexpr const char* kBackButtonPressed = "menu_back_pressed.png";
inline constexpr const char* kHowToPlayButton = "menu_howtoplay.png";
inline constexpr const char* kHowToPlayButtonPressed = "menu_howtoplay_pressed.png";
inline constexpr const char* kStoreButton = "menu_store.png";
inline constexpr const char* kStoreButtonPressed = "menu_store_pressed.png";
inline constexpr const char* kSparkle = "menu_sparkle.png";
// The PC's keys and gamepad buttons (Controls.cpp), shown by the tutorial and the first run.
inline constexpr const char* kKeyUp = "controls_key_up.png";
inline constexpr const char* kKeyDown = "controls_key_down.png";
inline constexpr const char* kKeyW = "controls_key_w.png";
inline constexpr const char* kKeyS = "controls_key_s.png";
inline constexpr const char* kKeySpace = "controls_key_space.png";
inline constexpr const char* kKeyP = "controls_key_p.png";
inline constexpr const char* kKey1 = "controls_key_1.png";
inline constexpr const char* kKey2 = "controls_key_2.png";
inline constexpr const char* kKey3 = "controls_key_3.png";
inline constexpr const char* kControlsPad = "controls_pad.png";
inline constexpr const char* kPadUp = "controls_pad_up.png";
inline constexpr const char* kPadDown = "controls_pad_down.png";
inline constexpr const char* kPadA = "controls_pad_a.png";
inline constexpr const char* kPadX = "controls_pad_x.png";
inline constexpr const char* kPadY = "controls_pad_y.png";
inline constexpr const char* kPadRb = "controls_pad_rb.png";
inline constexpr const char* kPadStart = "controls_pad_start.png";
inline constexpr const char* kControlsRow = "controls_row.png";
inline constexpr const char* kControlsPanel = "controls_panel.png";

// The logo sheet, the white backdrop and the poster.
void makeSplash(Output& out);
void makePoster(Output& out);
// The round buttons and small pictures the screens share (names above).
void makeSharedPictures(Output& out);
void makeMainMenu(Output& out);
void makeLevelSelect(Output& out);
void makeSettings(Output& out);
void makeCredits(Output& out);
void makeHowToPlay(Output& out);
// The key and gamepad pictures and the first run's hint "ControlsHint.csb"; before the tutorial,
// which adds its hidden key rows and panel (shown on a PC) with addTutorialKeys.
void makeControls(Output& out);
void addTutorialKeys(LayoutNode& root, Layout& layout);

} // namespace art::menus
