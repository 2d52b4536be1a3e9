// The run's coins: a pool of 30 made once, one of ten small layouts placed just beyond the right
// screen edge in the district's two top lanes (every 3.0 s, the run layer's timer), and the
// per-frame move, recycling, on-screen report and pickup. The run layer makes one per run.
#pragma once

#include "obstacles/Coin.h"

#include "engine/base/RefVector.h"
#include "engine/base/Vec2.h"

#include <array>
#include <cstddef>
#include <vector>

class RunLayer;
class VantuMan;

class CoinManager {
public:
    static constexpr int kLayoutCount = 10;
    // Points in placement order; x: points beyond the right screen edge, y: the row (row 4 is
    // the district's top lane: lane = lanes + row - 5).
    using Layout = std::vector<engine::Vec2>;

    // Stores the layer (not owned) and makes the pool.
    explicit CoinManager(RunLayer* layer);
    virtual ~CoinManager();
    CoinManager(const CoinManager&) = delete;
    CoinManager& operator=(const CoinManager&) = delete;

    // A copy of the pool in creation order; the copy holds its own references. Hidden coins
    // are free.
    virtual engine::RefVector<Coin> getCoins() const { return coins_; }
    virtual RunLayer* getGamePlay() const { return gamePlay_; }

    // A new pool of coinCount hidden coins for layer, not yet its children. A repeated call
    // first takes the previous coins off their parent.
    void initCoins(RunLayer* layer);
    // Places the layout Rand::generate(0, 9) picks (0-8: layout 9 never comes up).
    void placeCoins();
    // Places one layout: each point takes the first hidden coin, and is skipped when none is
    // left or its row lies below the district's lanes. Nothing without a layer or a district
    // selected in the level catalogue (logged once).
    void placeLayout(size_t index);
    // The per-frame step with the scroll speed in points per frame: moves and recycles the
    // visible coins, then either reports one coin that touches the screen or lets the rider
    // collect one coin in its lane, never both in one frame. A null rider collects nothing.
    void doUpdate(float dx, VantuMan* rider);
    // Nothing to do: placed coins leave with the layer.
    void onExit() {}

    int getCoinCount() const { return coinCount_; }
    const std::array<Layout, kLayoutCount>& getCoinLayouts() const { return coinLayouts_; }

private:
    void removeCoins();

    RunLayer* gamePlay_ = nullptr;
    engine::RefVector<Coin> coins_;
    int coinCount_ = 30;
    std::array<Layout, kLayoutCount> coinLayouts_;
    // Placing without a district is said once.
    bool warnedNoDistrict_ = false;
};
