/*
 * Passes one Output through every screen maker in turn, shared pictures first and the controls
 * before the tutorial.
 */
#include "Generators.h"

#include "menus/MenuScreens.h"

namespace art {

void makeMenus(Output& out) {
    menus::makeSharedPictures(out);
    menus::makeSplash(out);
    menus::makePoster(out);
    menus::makeMainMenu(out);
    menus::makeLevelSelect(out);
    menus::makeSettings(out);
    menus::makeCredits(out);
    menus::makeControls(out);
    menus::makeHowToPlay(out);
}

} // namespace art
