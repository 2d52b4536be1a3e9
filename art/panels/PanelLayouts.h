// The layout files of the panels part, one function per screen; makePanels runs them after
// the pictures they name are written.
#pragma once

#include "core/Layout.h"
#include "core/Output.h"
#include "panels/PanelArt.h"

#include <string>

namespace art::panels {

void makeInfoNode(Output& out);       // "InfoNode.csb"
void makeLevelCompleted(Output& out); // "level completed.csb"
void makeGameOver(Output& out);       // "GAMEOVER.csb"
void makeStore(Output& out);          // "store.csb"
void makeEarnFreeCoins(Output& out);  // "earnfreecoins.csb"

// A Button node showing those pictures.
LayoutNode buttonNode(const std::string& name, const ButtonPictures& pictures);

} // namespace art::panels
