// The earn-free-coins screen of "earnfreecoins.csb": 500 coins for a watched ad (at most once per
// cooldown of counted frames), 1000 for liking the social page and 1000 for following the
// microblog account, each paid when the host reports back. Pushed over the store; back pops it.
#pragma once

#include "app/TabrelScene.h"
#include "engine/base/Value.h"
#include "engine/events/KeyCode.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Event;
class EventListenerCustom;
class Node;
class Scene;
namespace ui {
class Button;
class Text;
} // namespace ui
} // namespace engine

class EarnFreePointScene : public TabrelScene {
public:
    static constexpr char kLayoutFile[] = "earnfreecoins.csb";
    static constexpr char kAdGroup[] = "PointsSceneSelectors1";
    static constexpr char kFollowGroup[] = "PointsSceneSelectors2";
    static constexpr char kResumedEvent[] = "APP_RESUMED_EVENT";
    // Counted frames between two paid ads (30 s at 60 frames per second).
    static constexpr float kAD_VIEW_DELAY = 1800;
    static constexpr int kAdReward = 500;
    static constexpr int kSocialReward = 1000;
    // Seconds between a reward's toast and the label showing the new balance.
    static constexpr float kLabelDelay = 1.5f;
    // Setting: the social page whose like pays (a 15-digit number).
    static constexpr char kPageIdKey[] = "social.pageId";
    static constexpr char kDefaultPageId[] = "104857315286937";

    // The social-network agent's calls (tests put their own): whether the player is logged in,
    // and a GET of a graph resource answered later with (error, JSON text).
    using GraphCallback = std::function<void(const std::string& error, const std::string& result)>;
    static std::function<bool()> socialLoggedIn;
    static std::function<void(const std::string& path, GraphCallback callback)> socialGraphRequest;

    // A scene holding a new EarnFreePointScene; without it when init fails.
    static engine::Scene* createScene();
    // The root of "earnfreecoins.csb"; null and "couldnt load csb" when it cannot be loaded.
    static engine::Node* createGameScene();

    ~EarnFreePointScene() override;
    bool init() override;

    // Shows the "coins" balance; the argument is ignored (it is also a one-shot timer).
    void updateCoinLabel(float dt);
    // Gives the coins, toasts "%d COINS AWARDED" and refreshes the label 1.5 s later.
    void awardCoins(int amount);
    // Every frame while the screen runs: one more counted frame of the ad cooldown.
    void tick(float dt);

    // Each acts on the release only.
    void buttonCallbackEnd(engine::Ref* sender, TouchEventType type);
    void buttonCallbackViewAds(engine::Ref* sender, TouchEventType type);
    void buttonCallbackFacebook(engine::Ref* sender, TouchEventType type);
    void buttonCallbackTwitter(engine::Ref* sender, TouchEventType type);

    // Host messages (owner: the screen).
    static void awardPointsForAdView(engine::Node* owner, const engine::ValueMap& values);
    static void handleTwitterFollow(engine::Node* owner, const engine::ValueMap& values);

    // Run once each on the first "APP_RESUMED_EVENT" after the follow or like button.
    void checkForTwFollow();
    void checkForFBLike();

    // Back (6) and backspace (7) close the screen; other keys nothing.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    // The cooldown's counted frames and the count the next paid ad needs (process-wide).
    static float getAdViewTime();
    static float getAdViewTimeOut();
    // Back to a new process's cooldown (tests).
    static void resetAdCooldown();
    // Whether a "data" answer of the likes resource shows the page liked: an object whose "data"
    // is a non-empty array.
    static bool answerShowsLike(const std::string& json);

    // Null when the layout could not be loaded.
    engine::Node* getLayout() const { return layout_; }
    engine::ui::Text* getCoinLabel() const { return coinLabel_; }

protected:
    EarnFreePointScene() = default;

private:
    void onAdViewed();
    void onTwitterFollow(const engine::ValueMap& values);
    void close();
    // Runs check once on the next "APP_RESUMED_EVENT".
    void listenForResume(void (EarnFreePointScene::*check)());
    void wireButton(engine::ui::Button* button,
                    void (EarnFreePointScene::*handler)(engine::Ref*, TouchEventType));

    engine::ui::Text* coinLabel_ = nullptr;
    engine::Node* layout_ = nullptr;
    // Resume listeners not yet fired, removed with the screen.
    std::vector<engine::EventListenerCustom*> resumeListeners_;
    // Seen by social answers arriving after the screen is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool closing_ = false;
};
