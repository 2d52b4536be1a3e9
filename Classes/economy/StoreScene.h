// The store screen: the coin balance and one page per power-up on sale (gun, grenade, helmet),
// one unit bought per press of a page's button. Pushed over the screen that opened it; the back
// button, the back key and backspace pop it. When progress cannot be saved this launch (the
// economy is off or read-only, or the settings cannot be written) the overlay's toast says so
// for as long as the store is open.
#pragma once

#include "app/TabrelScene.h"
#include "engine/events/KeyCode.h"

#include <functional>
#include <string>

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

    // Null when the layout could not be loaded.
    engine::ui::Text* getCoinLabel() const { return coinLabel_; }
    engine::Node* getLayout() const { return layout_; }

protected:
    StoreScene() = default;

private:
    void close();
    void buy(const char* itemId);
    // Wires a page's buy button and sets its price text.
    void setUpPage(engine::ui::PageView* pages, const std::string& good, int price,
                   void (StoreScene::*handler)(engine::Ref*, TouchEventType));

    engine::ui::Text* coinLabel_ = nullptr;
    engine::Node* layout_ = nullptr;
    // Set by the first close: a second back press in the same frame must not pop the screen
    // underneath as well.
    bool closing_ = false;
};
