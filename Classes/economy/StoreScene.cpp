/*
 * Builds the store screen from its layout, sells goods through StoreEngine and shows the outcome.
 * init() collects one entry per page in goods_, which later refreshes and purchases look through,
 * so the pages must be set up before the first refresh. A release on a buy button ends in buy():
 * success counts the coin label to the new balance, while a refusal sets the label at once and
 * explains itself in a toast. Balances are read from StoreEngine whenever needed; only the number
 * on display is kept here, as the start of the next count. Layout nodes may be absent, so the
 * stored pointers are checked before use.
 */
#include "economy/StoreScene.h"

#include "economy/EarnFreePointScene.h"
#include "economy/StoreEngine.h"
#include "economy/VantuRiderAssets.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

using engine::ui::Button;
using engine::ui::PageView;
using engine::ui::Text;

// Held as a replaceable function; the button's callback copes with an empty one and with one that
// returns null.
std::function<engine::Scene*()> StoreScene::earnFreePointsSceneFactory = [] {
    return EarnFreePointScene::createScene();
};

namespace {

constexpr char kCountKey[] = "countCoins";
constexpr char kRefusalHideKey[] = "hideRefusal";
// A refusal's toast stays this long: long enough to read how many coins are missing.
constexpr float kRefusalSeconds = 2.5f;
constexpr int kPopTag = 0x5C0;

} // namespace

// Example: a price of 100 with 30 coins held gives missing = 70. explainRefusal() calls this only
// for a positive number.
std::string StoreScene::notEnoughCoinsNotice(int missing) {
    return "Not enough coins \u2014 " + std::to_string(missing) + " more needed";
}

std::string StoreScene::ownedText(int owned) {
    return "YOU HAVE " + std::to_string(owned);
}

engine::Scene* StoreScene::createScene() {
    return sceneWith(new StoreScene());
}

engine::Node* StoreScene::createGameScene() {
    return TabrelScene::loadScreenLayout(kLayoutFile);
}

StoreScene::~StoreScene() = default;

// Fails only when the base class does. A missing layout or page view ends the setup early but
// still returns true, so the screen opens and the keys can close it.
bool StoreScene::init() {
    if (!TabrelScene::init()) {
        return false;
    }
    // Keys first: the back key closes the store even when its layout is missing.
    setKeyboardEnabled(true);
    // The toast that stays: coins shown here may be spent or earned, but nothing of it is kept.
    if (!StoreEngine::getInstance()->canSaveProgress()) {
        showNotification2(kCannotSaveNotice);
    }

    layout_ = createGameScene();
    if (!layout_) {
        return true;
    }
    addChild(layout_);

    playTimelineOnce(layout_, kLayoutFile);

    coinLabel_ = findLayoutChild<Text>(layout_, "coin_label", kLayoutFile);
    // Also sets shownCoins_, from which the first purchase starts counting, even when the layout
    // has no coin label.
    updateCoinLabel();

    // Gems are not sold, earned or spent anywhere in the game.
    for (const char* hidden : {"greengem", "gems_label"}) {
        if (engine::Node* node = findLayoutChild<engine::Node>(layout_, hidden, kLayoutFile)) {
            node->setVisible(false);
        }
    }

    if (Button* back = findLayoutChild<Button>(layout_, "backbtn", kLayoutFile)) {
        back->addTouchEventListener(
            [this](engine::Ref* sender, TouchEventType type) { buttonCallbackEnd(sender, type); });
    }
    if (Button* earn = findLayoutChild<Button>(layout_, "earnfreecoinsbtn", kLayoutFile)) {
        earn->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) {
            buttonCallbackEarnFreePoints(sender, type);
        });
        earn->setVisible(false);
    }

    // The toasts here tell of refused purchases: no star of celebration on them.
    if (engine::Node* panel = getNotificationPanel()) {
        if (engine::Node* star = panel->getChildByName("goldenstar")) {
            star->setVisible(false);
        }
    }

    pageView_ = findLayoutChild<PageView>(layout_, "store_pageview", kLayoutFile);
    if (!pageView_) {
        return true;
    }
    // The name given here is both the prefix of the layout nodes and the item id kept in goods_.
    // buy() looks the entry up by the id its callback passes, so the two must be spelled alike for
    // the price to be found.
    setUpPage(pageView_, "gun", VantuRiderAssets::kGunPrice, &StoreScene::buttonCallbackbuyGun);
    setUpPage(pageView_, "grenade", VantuRiderAssets::kGrenadePrice,
              &StoreScene::buttonCallbackbuyGrenade);
    setUpPage(pageView_, "helmet", VantuRiderAssets::kHelmetPrice,
              &StoreScene::buttonCallbackbuyHelmet);
    // Needs goods_ filled and the original button pictures saved, both done by the calls above.
    refreshGoods();

    previousArrow_ = findLayoutChild<Button>(layout_, "swipe_left", kLayoutFile);
    nextArrow_ = findLayoutChild<Button>(layout_, "swipe_right", kLayoutFile);
    if (previousArrow_) {
        previousArrow_->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) {
            buttonCallbackPreviousPage(sender, type);
        });
    }
    if (nextArrow_) {
        nextArrow_->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) {
            buttonCallbackNextPage(sender, type);
        });
    }
    // A swipe comes to rest on a page: the arrows follow.
    pageView_->addEventListener([this](engine::Ref*, PageView::EventType) { refreshArrows(); });
    // The arrows are set right after the jump rather than left to the listener, so they fit the
    // first page from the start.
    pageView_->scrollToPage(kFirstPage);
    refreshArrows();
    return true;
}

// For "gun" this looks for gun_assets_panel and, inside it, gun_assets. Without the latter the
// page gets no entry in goods_; a missing button or owned label only leaves that pointer null,
// which refreshGoods() skips.
void StoreScene::setUpPage(PageView* pages, const std::string& good, int price,
                           void (StoreScene::*handler)(engine::Ref*, TouchEventType)) {
    engine::Node* panel = findLayoutChild<engine::Node>(pages, good + "_assets_panel", kLayoutFile);
    engine::Node* assets = findLayoutChild<engine::Node>(panel, good + "_assets", kLayoutFile);
    if (!assets) {
        return;
    }
    Good sold;
    sold.itemId = good;
    sold.price = price;
    if (Button* get = findLayoutChild<Button>(assets, "getbtn", kLayoutFile)) {
        get->addTouchEventListener([this, handler](engine::Ref* sender, TouchEventType type) {
            (this->*handler)(sender, type);
        });
        sold.buy = get;
        // Saved before any refresh can replace them: once a button is greyed, its own normal and
        // pressed names could no longer be read back from it.
        sold.buyPicture = get->getNormalTextureName();
        sold.buyPressedPicture = get->getPressedTextureName();
    }
    if (Text* label = findLayoutChild<Text>(assets, "price", kLayoutFile)) {
        label->setString(std::to_string(price));
    }
    sold.owned = findLayoutChild<Text>(assets, "owned", kLayoutFile);
    goods_.push_back(std::move(sold));
}

// Coins equal to the price are enough: at a price of 100, 99 coins grey the button and 100 do not.
// Every good is checked, because buying one may leave too few coins for the others.
void StoreScene::refreshGoods() {
    StoreEngine* engine = StoreEngine::getInstance();
    const int coins = engine->getItem(VantuRiderAssets::kCoins);
    for (const Good& good : goods_) {
        if (good.owned) {
            good.owned->setString(ownedText(engine->getItem(good.itemId)));
        }
        Button* buy = good.buy;
        // A button without a disabled picture keeps its normal look whatever the balance.
        if (!buy || buy->getDisabledTextureName().empty()) {
            continue;
        }
        // Greyed, yet enabled: a press still gets its answer.
        if (coins < good.price) {
            buy->loadTextureNormal(buy->getDisabledTextureName());
            buy->loadTexturePressed("");
        } else {
            // Undoes the greying of an earlier refresh, so both branches must set both pictures.
            buy->loadTextureNormal(good.buyPicture);
            buy->loadTexturePressed(good.buyPressedPicture);
        }
    }
}

// With three pages, page 0 hides the left arrow, page 2 the right one, and page 1 shows both. The
// count is cast before the subtraction, so an empty view gives last = -1 rather than a wrapped
// value.
void StoreScene::refreshArrows() {
    if (!pageView_) {
        return;
    }
    const int page = pageView_->getCurrentPageIndex();
    const int last = static_cast<int>(pageView_->getPageCount()) - 1;
    if (previousArrow_) {
        previousArrow_->setVisible(page > 0);
    }
    if (nextArrow_) {
        nextArrow_->setVisible(page < last);
    }
    // One turn can bring several calls, from turnPage() and from the page view's listener; the
    // remembered page keeps the log to one line per change.
    if (page != shownPage_) {
        shownPage_ = page;
        engine::Log::write(engine::LogLevel::INFO, "main", "store: page %d", page);
    }
}

void StoreScene::turnPage(int step) {
    if (!pageView_) {
        return;
    }
    // A step past either end is dropped, not wrapped round: with three pages, +1 from page 2 gives
    // 3 and nothing moves.
    const int target = pageView_->getCurrentPageIndex() + step;
    if (target < 0 || target >= static_cast<int>(pageView_->getPageCount())) {
        return;
    }
    pageView_->scrollToPage(target);
    refreshArrows();
}

void StoreScene::showCoins(int coins) {
    // Recorded even without a label, so that countFrom_ matches the last number shown.
    shownCoins_ = coins;
    if (coinLabel_) {
        coinLabel_->setString(std::to_string(coins));
    }
}

// Sets the number at once. A count still running is stopped first, or its next step would write an
// older figure over the balance.
void StoreScene::updateCoinLabel() {
    unschedule(kCountKey);
    showCoins(StoreEngine::getInstance()->getItem(VantuRiderAssets::kCoins));
}

// Starts from the number on display, not from the balance before the purchase, so a second
// purchase during a count carries on without a jump.
void StoreScene::countCoinLabel(int balance) {
    countFrom_ = shownCoins_;
    countTo_ = balance;
    countElapsed_ = 0;
    schedule([this](float dt) { stepCount(dt); }, kCountKey);
    if (coinLabel_) {
        coinLabel_->stopActionByTag(kPopTag);
        // A pop stopped halfway leaves the label enlarged; the next one has to start from normal
        // size.
        coinLabel_->setScale(1);
        // Growing takes 0.3 of the count's time and shrinking 0.7, so the pop lasts as long as the
        // count.
        engine::Action* pop = engine::Sequence::create({
            engine::ScaleTo::create(kCountSeconds * 0.3f, kPopScale),
            engine::ScaleTo::create(kCountSeconds * 0.7f, 1),
        });
        pop->setTag(kPopTag);
        coinLabel_->runAction(pop);
    }
}

// Example: from 500 to 400 at half time, eased = 1 - 0.5 * 0.5 = 0.75, so the label shows 500 - 75
// = 425. Capping t at 1 makes a late frame land exactly on countTo_.
void StoreScene::stepCount(float dt) {
    countElapsed_ += dt;
    const float t = std::min(countElapsed_ / kCountSeconds, 1.0f);
    // Fast at first, settling on the balance.
    const float eased = 1 - (1 - t) * (1 - t);
    showCoins(countFrom_ +
              static_cast<int>(std::lround(static_cast<float>(countTo_ - countFrom_) * eased)));
    if (t >= 1) {
        unschedule(kCountKey);
    }
}

// The back button and the back key can both arrive before the scene is gone. Only the first pops;
// a second pop would take away the screen beneath as well.
void StoreScene::close() {
    if (closing_) {
        return;
    }
    closing_ = true;
    engine::Director::getInstance()->popScene();
}

void StoreScene::buy(const char* itemId) {
    StoreEngine* engine = StoreEngine::getInstance();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // The purchase is settled in this call, before any sound or animation, so the balance read for
    // the count is already the new one.
    if (engine->buyItem(itemId)) {
        engine::Log::write(engine::LogLevel::INFO, "main", "store: bought %s", itemId);
        audio->playEffect(kPurchaseSound);
        countCoinLabel(engine->getItem(VantuRiderAssets::kCoins));
        refreshGoods();
        return;
    }
    audio->playEffect(kRefusedSound);
    // The label shows what the kit holds now.
    updateCoinLabel();
    refreshGoods();
    // Compares text, not pointers, as the entry's itemId is a std::string. An item with no entry
    // is explained with a price of 0.
    auto sold = std::find_if(goods_.begin(), goods_.end(),
                             [itemId](const Good& good) { return good.itemId == itemId; });
    explainRefusal(sold != goods_.end() ? sold->price : 0);
}

void StoreScene::explainRefusal(int price) {
    StoreEngine* engine = StoreEngine::getInstance();
    if (!engine->canSaveProgress()) {
        // The standing notice again: nothing can be bought while nothing can be kept.
        unschedule(kRefusalHideKey);
        // The hide timer of an earlier refusal is cancelled first, or it would take this standing
        // notice away too.
        replayNotification2(kCannotSaveNotice);
        return;
    }
    // At a price of 100, 30 coins give 70 and the shortage notice; 100 or more give zero or less,
    // so coins were not the reason.
    const int missing = price - engine->getItem(VantuRiderAssets::kCoins);
    // Refused with the coins there: the purchase could not be stored.
    replayNotification2(missing > 0 ? notEnoughCoinsNotice(missing) : kCannotSaveNotice);
    // Runs under its own key so that the branch above can cancel it.
    scheduleOnce([this](float dt) { animationEnd(dt); }, kRefusalSeconds, kRefusalHideKey);
}

// Acts only on the ENDED phase, as the other button callbacks here do, so one press counts once.
void StoreScene::buttonCallbackEnd(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::ENDED) {
        close();
    }
}

void StoreScene::buttonCallbackEarnFreePoints(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    // Calling an empty std::function would throw, hence the test before the call.
    engine::Scene* scene = earnFreePointsSceneFactory ? earnFreePointsSceneFactory() : nullptr;
    if (!scene) {
        engine::Log::write(engine::LogLevel::WARN, "main",
                           "StoreScene: the earn-free-coins screen is not available");
        return;
    }
    engine::Director::getInstance()->pushScene(scene);
}

// This and the two callbacks below have the signature setUpPage() expects; each only ties its
// page's button to an item id.
void StoreScene::buttonCallbackbuyGun(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::ENDED) {
        buy(VantuRiderAssets::kGun);
    }
}

void StoreScene::buttonCallbackbuyGrenade(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::ENDED) {
        buy(VantuRiderAssets::kGrenade);
    }
}

void StoreScene::buttonCallbackbuyHelmet(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::ENDED) {
        buy(VantuRiderAssets::kHelmet);
    }
}

// No range check is needed here or in the next callback: turnPage() ignores a step off either end.
void StoreScene::buttonCallbackPreviousPage(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::ENDED) {
        turnPage(-1);
    }
}

void StoreScene::buttonCallbackNextPage(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::ENDED) {
        turnPage(1);
    }
}

// Works without any layout node, so it remains the way out when the back button is missing.
void StoreScene::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key == engine::KeyCode::BACK || key == engine::KeyCode::BACKSPACE) {
        close();
    }
}
