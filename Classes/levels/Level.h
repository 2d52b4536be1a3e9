// One district's record in the level catalogue: its lanes, bus stops, segment time, scenery
// layout, road picture, scenery picker and leaderboard. LevelManager owns the four of them for
// the life of the process.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
}

// The district number, also the index of its record and of its name lists.
// Fixed to int: any number may reach setLevel (and selects district 0 when out of range).
enum LEVEL : int { MARINA = 0, MUSHIN = 1, LERE = 2, LEKKI = 3 };

class Level {
public:
    // Given the district's layout node, returns the next scenery piece (or null).
    using RandomBgFn = std::function<engine::Node*(engine::Node*)>;

    Level(LEVEL level, int noOfLanes, int noOfBusStops, float bustopDistance, std::string filePath,
          std::string roadSprite, RandomBgFn randomBgFn, std::string leaderBoardID);

    int getNoOfLanes() const { return noOfLanes_; }
    int getNoOfBusStops() const { return noOfBusStops_; }
    // Seconds a run segment lasts before the next bus stop.
    float bustopDistance() const { return bustopDistance_; }
    void setBustopDistance(float seconds) { bustopDistance_ = seconds; }
    LEVEL getLevel() const { return level_; }
    std::string getFilePath() const { return filePath_; }
    std::string getRoadSprite() const { return roadSprite_; }
    std::string getLeaderBoardID() const { return leaderBoardID_; }
    engine::Node* generateRandomBg(engine::Node* layout) const;

private:
    LEVEL level_;
    int noOfLanes_;
    int noOfBusStops_;
    float bustopDistance_;
    std::string filePath_;
    std::string roadSprite_;
    RandomBgFn randomBgFn_;
    std::string leaderBoardID_;
};
