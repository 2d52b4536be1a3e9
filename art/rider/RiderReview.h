// Review pictures of the rider for the contact sheet: the body and head collision rectangles
// the game computes, drawn over a drive frame and the tilted top-of-jump frame, and a frame
// on a strip of road at full design scale.
#pragma once

#include "core/Picture.h"
#include "rider/RiderPainter.h"

namespace art::rider {

Picture collisionReview(Look look);
Picture roadReview(Look look);

} // namespace art::rider
