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

} // namespace art::menus
