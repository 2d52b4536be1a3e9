/*
 * Runs a fixed pool of coins through a cycle of hidden, placed, moving and hidden again.
 * Visibility alone marks a coin as taken: placement searches for hidden coins, and the per-frame
 * step hides those that have left the screen. Placement needs a layer and a selected district,
 * because the lane count turns layout rows into lanes. Each frame moves the visible coins first
 * and then handles at most one report or pickup.
 */
#include "obstacles/CoinManager.h"

#include "app/Rand.h"
#include "app/Util.h"
#include "levels/LevelManager.h"
#include "run/RunLayer.h"
#include "run/VantuMan.h"

#include "engine/base/Log.h"

#include <algorithm>

using namespace engine;

CoinManager::CoinManager(RunLayer* layer) : gamePlay_(layer) {
    const Layout topRow = {{20, 4}, {120, 4}, {220, 4}};
    const Layout lowerRow = {{30, 3}, {135, 3}, {245, 3}};
    const Layout zigzag = {{50, 3}, {130, 4}, {280, 3}, {50, 4}};
    const Layout dip = {{25, 4}, {140, 3}, {210, 3}, {260, 4}};
    // Four shapes fill the ten slots by repeating in order, so the first two appear three times
    // and the others twice.
    coinLayouts_ = {topRow, lowerRow, zigzag, dip, topRow, lowerRow, zigzag, dip, topRow, lowerRow};
    initCoins(layer);
}

CoinManager::~CoinManager() = default;

void CoinManager::removeCoins() {
    for (Coin* coin : coins_) {
        // Coins that were never placed have no parent yet.
        if (coin->getParent())
            coin->removeFromParent();
    }
    coins_.clear();
}

void CoinManager::initCoins(RunLayer* layer) {
    removeCoins();
    gamePlay_ = layer;
    for (int i = 0; i < coinCount_; ++i) {
        Coin* coin = Coin::create();
        if (!coin) {
            // Every coin would fail alike: the sheet or its first frame is missing.
            Log::write(LogLevel::ERROR, "main",
                       "CoinManager: could not make a coin from %s, "
                       "the run has no coins",
                       Coin::kSheet);
            // The pool keeps what was made so far; with an empty pool, placement skips each point
            // and the frame step finds nothing to do.
            break;
        }
        coin->setPicked(false);
        coin->setDisplayed(false);
        // The pool's reference keeps the autoreleased coin alive until it is first added to the
        // layer.
        coins_.pushBack(coin);
        coin->setVisible(false);
    }
}

void CoinManager::placeCoins() {
    placeLayout(Rand::generate(0, 9));
}

void CoinManager::placeLayout(size_t index) {
    if (index >= coinLayouts_.size() || !gamePlay_)
        return;
    LevelManager* levels = LevelManager::getInstance();
    if (!levels->hasSelectedLevel()) {
        // Placement is called repeatedly during a run, so without the flag the same error would be
        // logged each time.
        if (!warnedNoDistrict_)
            Log::write(LogLevel::ERROR, "main",
                       "CoinManager: no district selected (call LevelManager::setLevel first), "
                       "no coins placed");
        warnedNoDistrict_ = true;
        return;
    }
    const int lanes = levels->getNoOfLanes();
    const Size screen = Util::screenSize();
    const Layout& layout = coinLayouts_[index];

    for (const Vec2& point : layout) {
        size_t j = 0;
        // The search restarts for each point; a coin placed for an earlier point is visible by now
        // and is passed over.
        while (j < coins_.size() && coins_.at(j)->isVisible())
            ++j;
        if (j == coins_.size())
            continue;
        Coin* coin = coins_.at(j);
        coin->setPicked(false);
        coin->setDisplayed(false);
        // With 2 lanes, row 4 gives 2 + 4 - 5 = lane 1, the top one, and row 3 gives lane 0. With
        // a single lane, row 3 would give -1 and is skipped, leaving the coin hidden and free for
        // the next point.
        const int lane = static_cast<int>(static_cast<float>(lanes) + point.y - 5.0f);
        if (lane < 0)
            continue;
        coin->setLane(lane);
        const float y = VantuMan::kGroundY[std::min(lane, 4)];
        coin->setPosition(screen.width + point.x, y);
        coin->setVisible(true);

        // Lower lanes draw in front, as the obstacles of the same lane do.
        const int z = static_cast<int>(screen.height - y);
        // A coin joins the layer on its first placement and stays its child when recycled, so
        // later placements only change the draw order. A coin under another parent must leave it
        // first, as a node has one parent.
        if (coin->getParent() != gamePlay_) {
            if (coin->getParent())
                coin->removeFromParent();
            gamePlay_->addChild(coin, z);
        } else {
            gamePlay_->reorderChild(coin, z);
        }
        coin->playAnimation();
        coin->setTag(static_cast<int>(j));
        // A collected coin was faded out.
        coin->setOpacity(255);
    }
}

void CoinManager::doUpdate(float dx, VantuMan* rider) {
    // Movement has its own loop because the one below may return early, which would leave the
    // later coins standing still for that frame.
    for (Coin* coin : coins_) {
        if (!coin->isVisible())
            continue;
        coin->doUpdate(dx);
        if (coin->getPositionX() + coin->getContentSize().width < 0) {
            // Hiding the coin is what returns it to the pool; the spin is stopped so that it does
            // not run on a free coin.
            coin->setVisible(false);
            coin->setPicked(false);
            coin->stopAnimation();
            coin->setDisplayed(false);
        }
    }

    const bool hasScreen = gamePlay_ != nullptr;
    const Rect screen = hasScreen ? gamePlay_->getGameBox() : Rect();
    const Rect riderBox = rider ? rider->getBoundingBox() : Rect();
    // One report or one pickup a frame: the rest wait for the next frames, in list order.
    for (Coin* coin : coins_) {
        if (!coin->isVisible())
            continue;
        const Rect box = coin->getBoundingBox();
        // Comes before the pickup test, so a coin is reported first and can be collected in a
        // later frame at the earliest. Three coins entering together take three frames to report.
        if (hasScreen && screen.intersectsRect(box) && !coin->getDisplayed()) {
            coin->checkDisplayed(screen);
            return;
        }
        // A collected coin is still visible while it fades, so the picked flag keeps it from
        // scoring again.
        if (rider && riderBox.intersectsRect(box) && rider->getCurrentLane() == coin->getLane() &&
            !coin->getPicked()) {
            coin->checkPickup(rider);
            return;
        }
    }
}
