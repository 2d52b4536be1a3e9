// One district's record in the level catalogue: its row of the district table and what changes
// while the process lives (the segment time grows with every bus-stop board), the scenery picker
// and the leaderboard read from the settings. LevelManager owns the four of them for the life of
// the process.
#pragma once

#include "levels/Districts.h"

#include <functional>
#include <string>

namespace engine {
class Node;
}

class Level {
public:
    // Given the district's layout node, returns the next scenery piece (or null).
    using RandomBgFn = std::function<engine::Node*(engine::Node*)>;

    // Starts from the row's segment time.
    Level(const District& district, RandomBgFn randomBgFn, std::string leaderBoardID);

    const District& getDistrict() const { return district_; }
    int getNoOfLanes() const { return district_.noOfLanes; }
    int getNoOfBusStops() const { return static_cast<int>(district_.stops.size()); }
    // Seconds a run segment lasts before the next bus stop.
    float bustopDistance() const { return bustopDistance_; }
    void setBustopDistance(float seconds) { bustopDistance_ = seconds; }
    LEVEL getLevel() const { return district_.level; }
    std::string getFilePath() const { return district_.filePath; }
    std::string getRoadSprite() const { return district_.roadSprite; }
    std::string getLeaderBoardID() const { return leaderBoardID_; }
    engine::Node* generateRandomBg(engine::Node* layout) const;

private:
    const District& district_;
    float bustopDistance_;
    RandomBgFn randomBgFn_;
    std::string leaderBoardID_;
};
