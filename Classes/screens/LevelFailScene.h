// The failure layer the run lays over itself 2 s after a fatal crash or fall: the run's coins and
// score (filled by the run through getTheScene()), replay, the main menu, and a store button that
// grows in a second after the layer appears.
#pragma once

#include "app/TabrelScene.h"

#include <functional>

namespace engine {
class Scene;
namespace ui {
class Button;
}
} // namespace engine

class LevelFailScene : public TabrelScene {
public:
    static constexpr char kLayoutFile[] = "GAMEOVER.csb";
    static constexpr char kStoreButtonPicture[] = "bs_cart.png";
    // The store button waits this long, then grows from nothing to kStoreButtonScale.
    static constexpr float kStoreButtonDelay = 1.0f;
    static constexpr float kStoreButtonGrowSeconds = 0.5f;
    static constexpr float kStoreButtonScale = 1.6f;
    static constexpr float kFadeSeconds = 0.3f;

    // Makes the main menu the menu button pushes (tests put their own).
    static std::function<engine::Scene*()> mainMenuFactory;

    // Autoreleased; null when init fails. The run adds it over itself.
    static LevelFailScene* create();
    // A scene holding a new layer; without it when init fails.
    static engine::Scene* createScene();

    // The layout of the newest failure layer ("GAMEOVER.csb"), null when none lives.
    static engine::Node* getTheScene();

    ~LevelFailScene() override;

    // Loads and plays the layout, wires menu and replay, hides the map, forward and leaderboard
    // buttons, and adds the store button.
    bool init() override;

    // Each acts on the release only.
    void buttonCallbackMenu(engine::Ref* sender, TouchEventType type);
    void buttonCallbackReplay(engine::Ref* sender, TouchEventType type);
    void buttonCallbackStore(engine::Ref* sender, TouchEventType type);

    // This layer's layout, null when it could not be loaded.
    engine::Node* getLayout() const { return layout_; }
    engine::ui::Button* getStoreButton() const { return storeButton_; }

protected:
    LevelFailScene() = default;

private:
    void hideLayoutChild(const char* name);
    void wireButton(const char* name,
                    void (LevelFailScene::*handler)(engine::Ref*, TouchEventType));

    engine::Node* layout_ = nullptr;
    engine::ui::Button* storeButton_ = nullptr;
};
