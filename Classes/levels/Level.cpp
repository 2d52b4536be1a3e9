/*
 * Builds one district's catalogue record and forwards scenery requests to its picker, answering
 * null when no picker was given.
 */
#include "levels/Level.h"

#include <utility>

Level::Level(const District& district, RandomBgFn randomBgFn, std::string leaderBoardID)
    : district_(district), bustopDistance_(district.bustopDistance),
      randomBgFn_(std::move(randomBgFn)), leaderBoardID_(std::move(leaderBoardID)) {}

engine::Node* Level::generateRandomBg(engine::Node* layout) const {
    return randomBgFn_ ? randomBgFn_(layout) : nullptr;
}
