/*
 * Keeps the pins and map positions of the selected district in two lists matched by index.
 * getInstance() makes the manager and fills it, initBustops() rebuilds both lists from the
 * district table and the saved progress, and placeBustops() hangs the pins on a map. LevelManager
 * must have a district selected before initBustops(), and placeBustops() has to run before
 * onExit() empties the positions.
 */
#include "levels/BustopManager.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "levels/Districts.h"
#include "levels/LevelManager.h"

#include <algorithm>
#include <span>

namespace {

// Returned by reference, so getInstance() and resetForTests() can change the stored pointer
// itself.
BustopManager*& instance() {
    static BustopManager* manager = nullptr;
    return manager;
}

} // namespace

BustopManager* BustopManager::getInstance() {
    BustopManager*& manager = instance();
    if (manager == nullptr) {
        manager = new BustopManager();
        manager->initBustops();
    }
    return manager;
}

void BustopManager::resetForTests() {
    delete instance();
    instance() = nullptr;
}

BustopManager::~BustopManager() = default;

void BustopManager::initBustops() {
    catalogue_ = LevelManager::getInstance();
    // Without a district, the pins and positions already held are left as they were.
    if (!catalogue_->hasSelectedLevel()) {
        engine::Log::write(engine::LogLevel::ERROR, "main",
                           "initBustops: no district selected; call LevelManager::setLevel "
                           "first (the bus-stop map does)");
        return;
    }
    const int count = catalogue_->getNoOfBusStops();
    engine::Log::write(engine::LogLevel::DEBUG, "main", "NO of BUSTOPS::: %d", count);

    positions_.clear();
    // The action manager keeps the target of a running action: a bouncing pin no map holds
    // would outlive the list. A map's cleanup stops the bounce of the pins it holds.
    for (Bustop* pin : bustops_) {
        if (pin->getParent() == nullptr)
            pin->stopAllActions();
    }
    bustops_.clear();

    // The selected level is the index into the table. count must not exceed the number of stops
    // here, since the pin loop reads stops[i] for each i below count.
    const std::span<const District::Stop> stops =
        kDistrictTable[catalogue_->getCurrentLevel()].stops;
    for (const District::Stop& stop : stops) {
        positions_.push_back(std::make_unique<BustopPosition>(engine::Vec2(stop.x, stop.y)));
    }

    for (int i = 0; i < count; ++i) {
        Bustop* pin = Bustop::create();
        if (pin == nullptr) {
            continue;
        }
        pin->setTouchEnabled(true);
        pin->setName(stops[static_cast<size_t>(i)].name);
        pin->setTag(i);
        pin->enable(false);
        // create() returns an autoreleased pin; the list's reference keeps it alive, with or
        // without a map.
        bustops_.pushBack(pin);
    }

    const int saved = catalogue_->getSavedBustop();
    engine::Log::write(engine::LogLevel::DEBUG, "main", "SAVED BUSTOP:: %i", saved);
    // Progress may name one past the last stop (the store allows it): there is no pin to show.
    const int last = std::min(saved, static_cast<int>(bustops_.size()) - 1);
    // With 10 pins and progress at 3, pins 0 to 3 are enabled and pin 3 bounces. With progress at
    // 10, last is 9: all ten are enabled, and getBustop(10) is null, so none bounces.
    for (int i = 0; i <= last; ++i) {
        bustops_.at(static_cast<size_t>(i))->enable(true);
    }
    if (Bustop* pin = getBustop(saved)) {
        pin->animate();
    }
}

void BustopManager::placeBustops(engine::Node* map) {
    if (map == nullptr) {
        engine::Log::write(engine::LogLevel::ERROR, "main", "placeBustops: no map to place on");
        return;
    }
    // After onExit() there are no positions, so nothing is placed until initBustops() has run
    // again.
    for (size_t i = 0; i < positions_.size() && i < bustops_.size(); ++i) {
        Bustop* pin = bustops_.at(i);
        pin->setPosition(positions_[i]->getPosition());
        if (pin->getParent() == map) {
            continue;
        }
        if (pin->getParent() != nullptr) {
            // An earlier map still holds it; keep its bounce (no cleanup).
            pin->removeFromParentAndCleanup(false);
        }
        map->addChild(pin, 2);
    }
}

void BustopManager::onExit() {
    positions_.clear();
}

Bustop* BustopManager::getBustop(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= bustops_.size()) {
        return nullptr;
    }
    return bustops_.at(static_cast<size_t>(index));
}
