// The layouts of the scenery part: the shared sky and clouds, and one layout per district.
#pragma once

#include "core/Output.h"

namespace art::scenery {

void makeSkyAndClouds(Output& out); // Background.csb, Cloud.csb
void makeMarina(Output& out);       // GamePlay.csb
void makeMushin(Output& out);       // Scene4.csb
void makeLere(Output& out);         // Scene3.csb
void makeLekki(Output& out);        // lekki.csb

// A gull in flight, wings up and down (shared by the districts' skies).
inline constexpr const char* kBirdUp = "sc_bird_up.png";

} // namespace art::scenery
