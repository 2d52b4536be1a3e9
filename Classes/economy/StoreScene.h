// The store screen: the coin balance and one page per power-up on sale (gun, grenade, helmet),
// each showing how many the player has, one unit bought per press of a page's button. A purchase
// rings the till and counts the balance down to what is left; a refused one buzzes and says how
// many coins are missing (BUY is greyed meanwhile, and still answers). Arrows beside the pages
// turn them, hidden at the first and last. Pushed over the screen that opened it; the back
// button, the back key and backspace pop it. When progress cannot be saved this launch (the
// economy is off or read-only, or the settings cannot be written) the overlay's toast says so
// for as long as the store is open, and again at each refused purchase.
#pragma once

#include "app/TabrelScene.h"
#include "engine/events/KeyCode.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Event;
class Node;
class Scene;
namespace ui {
class Button;
class PageView;
class Text;
} // namespace ui
} // namespace engine

class StoreScene : public TabrelScene {
public:
    static constexpr char kLayoutFile[] = "store.csb";
    // The page shown first.
    static constexpr int kFirstPage = 1;
    // The toast shown while progress cannot be saved.
    static constexpr char kCannotSaveNotice[] = "PROGRESS CANNOT BE SAVED";
    // Played by a purchase and by a refused one.
    static constexpr char kPurchaseSound[] = "purchase.aac";
    static constexpr char kRefusedSound[] = "refused.aac";
    // The balance counts from the old figure to the new over this long, popping as it starts.
    static constexpr float kCountSeconds = 0.5f;
    static constexpr float kPopScale = 1.25f;

    // The toast of a purchase refused for want of coins.
    static std::string notEnoughCoinsNotice(int missing);
    // What a good's page says of the units the player has.
    static std::string ownedText(int owned);

    // Makes the earn-free-coins scene its button pushes (that screen sets it). The button is
    // hidden, so nothing reaches it in play.
    static std::function<engine::Scene*()> earnFreePointsSceneFactory;

    // A scene holding a new StoreScene; without it when init fails.
    static engine::Scene* createScene();
    // The root of "store.csb"; null and "couldnt load csb" when it cannot be loaded.
    static engine::Node* createGameScene();

    ~StoreScene() override;
    bool init() override;

    // Shows the "coins" balance.
    void updateCoinLabel();

    // Each acts on the release only.
    void buttonCallbackEnd(engine::Ref* sender, TouchEventType type);
    void buttonCallbackEarnFreePoints(engine::Ref* sender, TouchEventType type);
    void buttonCallbackbuyGun(engine::Ref* sender, TouchEventType type);
    void buttonCallbackbuyGrenade(engine::Ref* sender, TouchEventType type);
    void buttonCallbackbuyHelmet(engine::Ref* sender, TouchEventType type);

    // Back (6) and backspace (7) close the store; other keys do nothing.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    // The arrows: each turns one page that way; released on an end page's arrow, nothing.
    void buttonCallbackPreviousPage(engine::Ref* sender, TouchEventType type);
    void buttonCallbackNextPage(engine::Ref* sender, TouchEventType type);

    // Null when the layout could not be loaded.
    engine::ui::Text* getCoinLabel() const { return coinLabel_; }
    engine::Node* getLayout() const { return layout_; }
    engine::ui::PageView* getPageView() const { return pageView_; }
    engine::ui::Button* getPreviousArrow() const { return previousArrow_; }
    engine::ui::Button* getNextArrow() const { return nextArrow_; }

protected:
    StoreScene() = default;

private:
    // A good on sale: its page's buy button (with the pictures it has while the coins cover
    // the price) and the label saying how many the player has.
    struct Good {
        std::string itemId;
        int price = 0;
        engine::ui::Button* buy = nullptr;
        engine::ui::Text* owned = nullptr;
        std::string buyPicture, buyPressedPicture;
    };

    void close();
    void buy(const char* itemId);
    // After a refused purchase: what stopped it.
    void explainRefusal(int price);
    // Wires a page's buy button, sets its price text and notes the good.
    void setUpPage(engine::ui::PageView* pages, const std::string& good, int price,
                   void (StoreScene::*handler)(engine::Ref*, TouchEventType));
    // Each page's count of units and its BUY, greyed while the coins fall short of the price.
    void refreshGoods();
    // Shows the arrows that lead to a page: none before the first or after the last.
    void refreshArrows();
    void turnPage(int step);
    // Counts the label from the figure it shows to the balance, with a pop.
    void countCoinLabel(int balance);
    void stepCount(float dt);
    void showCoins(int coins);

    engine::ui::Text* coinLabel_ = nullptr;
    engine::Node* layout_ = nullptr;
    engine::ui::PageView* pageView_ = nullptr;
    engine::ui::Button* previousArrow_ = nullptr;
    engine::ui::Button* nextArrow_ = nullptr;
    std::vector<Good> goods_;
    // The figure the coin label shows, and the count running towards the balance.
    int shownCoins_ = 0;
    // The page last said in the log (-1: none yet).
    int shownPage_ = -1;
    int countFrom_ = 0, countTo_ = 0;
    float countElapsed_ = 0;
    // Set by the first close: a second back press in the same frame must not pop the screen
    // underneath as well.
    bool closing_ = false;
};
