// The scenery pieces that scroll past behind the road, each drawn standing on its picture's
// foot line (kFoot rows above the bottom) and tinted into the district's mood. Several
// districts share a design (a beach, a cafe, a market) seen in their own light.
#pragma once

#include "scenery/DistrictBuilder.h"
#include "scenery/SceneryKit.h"

namespace art::scenery {

// The coast: Marina and Lekki.
Picture bridgePiece(Mood mood);
Picture fogaPiece(Mood mood);
Picture beachPiece(Mood mood);
Picture cafePiece(Mood mood, const std::string& sign = "MAMA PUT");

// The town: Mushin and Lekki.
Picture rockHousePiece(Mood mood);
Picture treesPiece(int variant, Mood mood); // 1 or 2
Picture marketPiece(Mood mood);
// Lekki's own: the rock house as a new duplex, and the arts and crafts market.
Picture villaPiece(Mood mood);
Picture craftMarketPiece(Mood mood);
// Mushin's buildings: 1 (the compound house) and 2 to 5.
Picture townBuildingPiece(int variant, Mood mood);

// Lere by night.
Picture nationalStadiumPiece();
Picture stadiumGatePiece();
Picture officeBlockPiece();
Picture floodlightStandPiece();

// Wall tiles, 1920 wide, that join each other seamlessly at both ends (1 or 2).
Picture compoundWall(int variant); // Mushin: a painted wall with posters, 250 high
Picture stadiumWall(int variant);  // Lere: the stadium's lit perimeter wall, 420 high

// Bus-stop boards: four designs, seen in the mood.
BoardArt busStopBoard(int design, Mood mood);

} // namespace art::scenery
