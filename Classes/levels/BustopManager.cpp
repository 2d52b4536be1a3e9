#include "levels/BustopManager.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "levels/LevelManager.h"

#include <algorithm>
#include <array>

namespace {

// Index = LEVEL, then bus-stop number; design points of the 1920 x 1080 map pictures.
const std::array<std::vector<engine::Vec2>, 4> kPositions = {{
    {{1844.25f, 145.49f},
     {1538.2f, 362.48f},
     {1230.16f, 176.48f},
     {1168.14f, 392.47f},
     {1103.1f, 678.47f},
     {981.08f, 960.46f},
     {663.05f, 805.45f},
     {519.04f, 695.45f},
     {393.03f, 924.44f}},
    {{286.34f, 195.47f},
     {598.93f, 214.24f},
     {1039.83f, 258.69f},
     {1261.87f, 423.2f},
     {1147.74f, 813.83f},
     {1398.65f, 904.19f}},
    {{204.58f, 192.32f},
     {517.17f, 333.73f},
     {904.62f, 268.12f},
     {1632.93f, 187.36f},
     {1433.24f, 825.58f},
     {874.17f, 829.56f},
     {229.51f, 851.25f}},
    {{169.99f, 97.99f},
     {573.23f, 133.9f},
     {803.99f, 331.01f},
     {495.16f, 525.55f},
     {167.17f, 642.55f},
     {299.18f, 752.55f},
     {418.18f, 879.55f},
     {641.03f, 893.5f},
     {962.22f, 785.53f},
     {1106.24f, 640.73f},
     {1372.54f, 458.51f},
     {1654.55f, 450.53f},
     {1757.13f, 696.65f},
     {1586.1f, 960.64f}},
}};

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

    const LEVEL level = catalogue_->getCurrentLevel();
    for (const engine::Vec2& point : kPositions[level]) {
        positions_.push_back(std::make_unique<BustopPosition>(point));
    }

    const std::vector<std::string>& names = LevelManager::bustopNames[level];
    for (int i = 0; i < count; ++i) {
        Bustop* pin = Bustop::create();
        if (pin == nullptr) {
            continue;
        }
        pin->setTouchEnabled(true);
        pin->setName(names[static_cast<size_t>(i)]);
        pin->setTag(i);
        pin->enable(false);
        bustops_.pushBack(pin);
    }

    const int saved = catalogue_->getSavedBustop();
    engine::Log::write(engine::LogLevel::DEBUG, "main", "SAVED BUSTOP:: %i", saved);
    // Progress may name one past the last stop (the store allows it): there is no pin to show.
    const int last = std::min(saved, static_cast<int>(bustops_.size()) - 1);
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
