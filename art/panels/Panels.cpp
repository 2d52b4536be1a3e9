/*
 * Runs the panel generators one after another, handing each the caller's same Output.
 */
#include "Generators.h"

#include "panels/PanelArt.h"
#include "panels/PanelLayouts.h"

namespace art {

void makePanels(Output& out) {
    panels::makePanelPictures(out);
    panels::makeControlPictures(out);
    panels::makeInfoNode(out);
    // Emits "level completed.csb", a 140-frame timeline.
    panels::makeLevelCompleted(out);
    panels::makeGameOver(out);
    panels::makeStore(out);
    panels::makeEarnFreeCoins(out);
}

} // namespace art
