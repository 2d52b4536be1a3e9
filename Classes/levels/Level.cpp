/*
 * Stores one district's settings and passes scenery requests to the picker given at construction.
 * The strings and the picker are taken by value and moved into place; an empty picker yields null,
 * meaning no piece.
 */
#include "levels/Level.h"

#include <utility>

Level::Level(LEVEL level, int noOfLanes, int noOfBusStops, float bustopDistance,
             std::string filePath, std::string roadSprite, RandomBgFn randomBgFn,
             std::string leaderBoardID)
    : level_(level), noOfLanes_(noOfLanes), noOfBusStops_(noOfBusStops),
      bustopDistance_(bustopDistance), filePath_(std::move(filePath)),
      roadSprite_(std::move(roadSprite)), randomBgFn_(std::move(randomBgFn)),
      leaderBoardID_(std::move(leaderBoardID)) {}

engine::Node* Level::generateRandomBg(engine::Node* layout) const {
    return randomBgFn_ ? randomBgFn_(layout) : nullptr;
}
