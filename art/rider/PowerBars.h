// The bars the game shows over the rider: the helmet's power bar and the gun's ammunition bar.
// The game reveals them from the left, so each reads as a fill bar however much is cut away on
// the right.
#pragma once

#include "core/Picture.h"

namespace art::rider {

Picture lifeBar();       // "lifefull.png"
Picture ammunitionBar(); // "ammobar.png"

} // namespace art::rider
