// The pins and map positions of the district last selected on a bus-stop map. One per process,
// made on first use; the pins outlive the map, because the run and the results read and write
// the stop scores on them by bus-stop number.
#pragma once

#include "engine/base/RefVector.h"
#include "levels/Bustop.h"
#include "levels/BustopPosition.h"

#include <memory>
#include <vector>

namespace engine {
class Node;
}

class LevelManager;

class BustopManager {
public:
    // The first call builds the pins of the district selected in the catalogue.
    static BustopManager* getInstance();
    // Forgets the instance and releases its pins, so the next getInstance() starts afresh.
    // Tests only; the game never destroys it.
    static void resetForTests();

    virtual ~BustopManager();
    BustopManager(const BustopManager&) = delete;
    BustopManager& operator=(const BustopManager&) = delete;

    // Rebuilds the pins and positions of the selected district (LevelManager::setLevel first):
    // pins 0 to the saved stop enabled, the saved stop bouncing.
    void initBustops();
    // Moves pin i to position i and adds it to the map (any node) at z-order 2.
    void placeBustops(engine::Node* map);
    // The map closes: the positions go, the pins stay.
    void onExit();

    // The district's pins, index = bus-stop number; the list holds a reference on each.
    engine::RefVector<Bustop>& getBustops() { return bustops_; }
    // Pin number index, or null when there is none.
    Bustop* getBustop(int index) const;
    // The district's map positions, index = bus-stop number (empty once the map closed).
    const std::vector<std::unique_ptr<BustopPosition>>& getPositions() const { return positions_; }

private:
    BustopManager() = default;

    engine::RefVector<Bustop> bustops_;
    std::vector<std::unique_ptr<BustopPosition>> positions_;
    LevelManager* catalogue_ = nullptr;
};
