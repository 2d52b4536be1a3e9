// The level catalogue: a record per row of the district table (Districts.h), the selected one,
// the current bus stop, the stored progress per district and, during a run, the scenery picker
// with the bus-stop boards. One per process, made on first use; the bus-stop map selects, the run
// reads and advances.
#pragma once

#include "levels/Level.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
}

class LevelManager {
public:
    // District names, indexed by LEVEL (the district table's, as strings).
    static const std::vector<std::string> levelNames;
    // Each district's bus-stop names in order; a name is also its pin's name and score key.
    static const std::vector<std::vector<std::string>> bustopNames;

    // The first call builds the catalogue.
    static LevelManager* getInstance();
    // Forgets the instance, so the next getInstance() starts afresh as a new process would
    // (segment times back to their first values). Tests only; the game never destroys it.
    static void resetForTests();

    virtual ~LevelManager();
    LevelManager(const LevelManager&) = delete;
    LevelManager& operator=(const LevelManager&) = delete;

    // Any value outside 0-3 selects district 0.
    void setLevel(LEVEL level);
    bool hasSelectedLevel() const { return currentLevel_ != nullptr; }

    // These read the selected district: call setLevel first (the bus-stop map does).
    LEVEL getCurrentLevel() const;
    int getNoOfLanes() const;
    int getNoOfBusStops() const;
    // Seconds; grows with every bus-stop board shown, for the life of the process.
    float getBustopDistance() const;
    void setBustopDistance(float seconds);
    std::string getLeaderBoardID() const;

    // Empty before any setLevel.
    std::string getLevelFile() const;
    std::string getRoadSprite() const;

    // The next scenery piece among the layout's direct children (the current stop's board when
    // the board flag is set, which also stores the progress and lengthens the segments); null
    // before any setLevel or when the layout lacks the piece.
    engine::Node* generateRandomBg(engine::Node* layout);

    // 0-based index of the current stop in the selected district.
    int getCurrentBustop() const { return currentBustop_; }
    void setCurrentBusstopCount(int bustop);

    // When set, the next scenery piece is the board of the current stop.
    bool getShowBustopBoard() const { return showBustopBoard_; }
    void setShowBustopBoard(bool show) { showBustopBoard_ = show; }

    // The furthest stop reached in the selected district ("LEVEL_%d"), 0 when none is stored.
    int getSavedBustop() const;
    // Stores the current stop as progress if it is further than the stored one and not past
    // the district's stop count; never lowers it.
    void saveBustopState();

private:
    LevelManager();
    // The selected record; asserts one is selected and falls back to district 0.
    Level& selected() const;

    std::vector<std::unique_ptr<Level>> levels_;
    Level* currentLevel_ = nullptr;
    int currentBustop_ = 0;
    bool showBustopBoard_ = false;
};
