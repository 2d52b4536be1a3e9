/*
 * Runs the screen where the player earns coins by watching an ad, liking a page or following an
 * account. The buttons only start an action; coins are given later, when the host reports an ad
 * view or a follow, or when the social graph's answer shows the like. The two social checks wait
 * for the app to resume after the button sent the player away. Answers can arrive late, so the
 * handlers, listeners and request callback are each tied to the screen's lifetime. The ad cooldown
 * is shared by all instances and outlives them.
 */
#include "economy/EarnFreePointScene.h"

#include "economy/StoreEngine.h"
#include "economy/VantuRiderAssets.h"
#include "engine/base/Config.h"
#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "host/HostBridge.h"
#include "online/FBManager.h"
#include "plugins/SocialAgent.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

using engine::ui::Button;
using engine::ui::Text;

// Held in replaceable function objects, so the like check can run against another source of
// answers; checkForFBLike() copes with either being empty.
std::function<bool()> EarnFreePointScene::socialLoggedIn = [] {
    return plugin::SocialAgent::getInstance()->isLoggedIn();
};
std::function<void(const std::string&, EarnFreePointScene::GraphCallback)>
    EarnFreePointScene::socialGraphRequest = [](const std::string& path, GraphCallback callback) {
        plugin::SocialAgent::getInstance()->graphRequest(path, plugin::SocialAgent::HttpMethod::GET,
                                                         {}, std::move(callback));
    };

namespace {

// The ad cooldown: frames counted while an earn-free-coins screen runs, and the count the next
// paid ad needs. The first ad of a process always pays.
float adViewTime = 0;
float adViewTimeOut = 0;

constexpr char kTickKey[] = "tick";
constexpr char kLabelKey[] = "updateCoinLabel";
constexpr char kCooldownMessage[] =
    "Sorry you can only view an ad every 2 minutes. Please wait %d more seconds...";

// The screen whose handlers the two groups hold now: a newer screen took them over from an
// older one that has not gone yet, and only the newer may remove them.
const EarnFreePointScene* groupsOwner = nullptr;

// "following" counts when it is there and says anything but nothing, "0" or "false".
bool followingIsTrue(const engine::ValueMap& values) {
    auto found = values.find("following");
    if (found == values.end()) {
        return false;
    }
    const engine::Value& value = found->second;
    if (value.getType() == engine::Value::Type::BOOLEAN) {
        return value.asBool();
    }
    // Zero means no and any other integer yes. Types other than boolean, integer and string are
    // taken as no.
    if (value.getType() == engine::Value::Type::INTEGER) {
        return value.asInt() != 0;
    }
    if (value.getType() != engine::Value::Type::STRING) {
        return false;
    }
    std::string text = value.asString();
    // Lower-cased so that "False" and "FALSE" count as no too. The parameter is unsigned because
    // std::tolower is undefined for negative char values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return !text.empty() && text != "0" && text != "false";
}

// The id becomes part of a request path, so only digits pass. The empty check is needed because
// all_of is true for an empty range.
bool isPageId(const std::string& id) {
    return !id.empty() &&
           std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c); });
}

} // namespace

engine::Scene* EarnFreePointScene::createScene() {
    return sceneWith(new EarnFreePointScene());
}

engine::Node* EarnFreePointScene::createGameScene() {
    return TabrelScene::loadScreenLayout(kLayoutFile);
}

// Clears the shared flag, so a graph answer that comes after this does nothing, and takes off the
// resume listeners still waiting, since their callbacks hold this pointer. The host groups are
// removed only if no newer screen has claimed them.
EarnFreePointScene::~EarnFreePointScene() {
    *alive_ = false;
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (engine::EventListenerCustom* listener : resumeListeners_) {
        dispatcher->removeEventListener(listener);
    }
    if (groupsOwner == this) {
        groupsOwner = nullptr;
        host::HostBridge::removeGroup(kAdGroup);
        host::HostBridge::removeGroup(kFollowGroup);
    }
}

// Registers for the host's reports before the layout is loaded. A missing layout still returns
// true: the screen then shows nothing but goes on counting and can pay out, while a failure of the
// base class stops before anything is registered.
bool EarnFreePointScene::init() {
    if (!TabrelScene::init()) {
        return false;
    }
    setKeyboardEnabled(true);

    // Claims the groups from an older screen, whose destructor will then leave the handlers below
    // in place.
    groupsOwner = this;
    host::HostBridge::addHandler(
        kAdGroup, "awardPointsForAdView", this,
        [this](const engine::ValueMap& values) { awardPointsForAdView(this, values); });
    host::HostBridge::addHandler(
        kFollowGroup, "handleTwitterFollow", this,
        [this](const engine::ValueMap& values) { handleTwitterFollow(this, values); });

    // The cooldown counts even when the layout is missing: the host may still report an ad.
    schedule([this](float dt) { tick(dt); }, kTickKey);

    layout_ = createGameScene();
    if (!layout_) {
        return true;
    }
    addChild(layout_);
    playTimelineOnce(layout_, kLayoutFile);

    coinLabel_ = findLayoutChild<Text>(layout_, "score_text", kLayoutFile);
    updateCoinLabel(0);

    StoreEngine* store = StoreEngine::getInstance();
    wireButton(findLayoutChild<Button>(layout_, "backbtn", kLayoutFile),
               &EarnFreePointScene::buttonCallbackEnd);
    wireButton(findLayoutChild<Button>(layout_, "viewadsbtn", kLayoutFile),
               &EarnFreePointScene::buttonCallbackViewAds);
    if (Button* like = findLayoutChild<Button>(layout_, "facebookbtn", kLayoutFile)) {
        wireButton(like, &EarnFreePointScene::buttonCallbackFacebook);
        // A reward already recorded leaves the button disabled. This is read once, while the
        // screen is built; the twitter button works the same way.
        like->setEnabled(!store->getSocial("facebook"));
    }
    if (Button* follow = findLayoutChild<Button>(layout_, "twitterbtn", kLayoutFile)) {
        wireButton(follow, &EarnFreePointScene::buttonCallbackTwitter);
        follow->setEnabled(!store->getSocial("twitter"));
    }
    return true;
}

void EarnFreePointScene::wireButton(Button* button,
                                    void (EarnFreePointScene::*handler)(engine::Ref*,
                                                                        TouchEventType)) {
    // A button missing from the layout is skipped, so the rest of the screen still works.
    if (!button) {
        return;
    }
    button->addTouchEventListener([this, handler](engine::Ref* sender, TouchEventType type) {
        (this->*handler)(sender, type);
    });
}

void EarnFreePointScene::updateCoinLabel(float) {
    if (coinLabel_) {
        // Room for any 32-bit int: the longest, -2147483648, takes 11 characters and the
        // terminator.
        char text[16];
        std::snprintf(text, sizeof text, "%d",
                      StoreEngine::getInstance()->getItem(VantuRiderAssets::kCoins));
        coinLabel_->setString(text);
    }
}

// The coins reach the store at once; only the label waits for kLabelDelay, so the balance on
// screen is briefly behind. The ad, like and follow rewards all pass through here.
void EarnFreePointScene::awardCoins(int amount) {
    StoreEngine::getInstance()->giveItem(VantuRiderAssets::kCoins, amount);
    char text[32];
    std::snprintf(text, sizeof text, "%d COINS AWARDED", amount);
    showNotification(text);
    scheduleOnce([this](float dt) { updateCoinLabel(dt); }, kLabelDelay, kLabelKey);
}

void EarnFreePointScene::tick(float) {
    // Adds one per call whatever dt is, so the cooldown is measured in frames and onAdViewed() has
    // to convert it to seconds.
    adViewTime += 1;
}

void EarnFreePointScene::close() {
    // The back button and the key can both ask to close; a second popScene() would also take away
    // the scene underneath.
    if (closing_) {
        return;
    }
    closing_ = true;
    engine::Director::getInstance()->popScene();
}

void EarnFreePointScene::buttonCallbackEnd(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::ENDED) {
        close();
    }
}

void EarnFreePointScene::buttonCallbackViewAds(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::ENDED) {
        // No coins are given here; they come only when the host calls awardPointsForAdView.
        host::HostBridge::send("showInterstitial", {{"for_coins", "true"}});
    }
}

void EarnFreePointScene::buttonCallbackFacebook(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    FBManager::getInstance()->like();
    listenForResume(&EarnFreePointScene::checkForFBLike);
}

void EarnFreePointScene::buttonCallbackTwitter(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    host::HostBridge::send("openTwitterFanPage");
    listenForResume(&EarnFreePointScene::checkForTwFollow);
}

// Runs the check once, at the next resume event. The callback needs its own listener pointer,
// which exists only after addCustomEventListener() returns, so it reads it from a shared holder
// filled in afterwards.
void EarnFreePointScene::listenForResume(void (EarnFreePointScene::*check)()) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    auto holder = std::make_shared<engine::EventListenerCustom*>(nullptr);
    engine::EventListenerCustom* listener = dispatcher->addCustomEventListener(
        kResumedEvent, [this, check, holder](engine::EventCustom*) {
            // Once only: off the dispatcher and the screen's list before the check runs.
            engine::EventListenerCustom* self = *holder;
            // The list entry is erased before the check, so a resume event raised while the check
            // runs finds nothing and returns. The listener leaves the dispatcher only after the
            // check.
            auto entry = std::find(resumeListeners_.begin(), resumeListeners_.end(), self);
            if (entry == resumeListeners_.end()) {
                return;
            }
            resumeListeners_.erase(entry);
            (this->*check)();
            engine::Director::getInstance()->getEventDispatcher()->removeEventListener(self);
        });
    *holder = listener;
    // Lets the destructor remove a listener whose resume event never came.
    resumeListeners_.push_back(listener);
}

void EarnFreePointScene::checkForTwFollow() {
    // The answer comes back through handleTwitterFollow, not as a result of this call.
    host::HostBridge::send("checkForTwitterFollow");
}

// Asks the graph whether the player likes the configured page. Without a login, or with a page id
// that is not a number, it ends with no request and no reward, and the player can press the button
// again.
void EarnFreePointScene::checkForFBLike() {
    if (!socialLoggedIn || !socialLoggedIn() || !socialGraphRequest) {
        return;
    }
    engine::Config& config = engine::Config::getInstance();
    config.setDefault(kPageIdKey, kDefaultPageId);
    std::string pageId = config.get(kPageIdKey);
    if (!isPageId(pageId)) {
        engine::Log::write(engine::LogLevel::ERROR, "main",
                           "setting %s is \"%s\", not a page number: the like is not checked",
                           kPageIdKey, pageId.c_str());
        return;
    }
    // The answer may arrive after the screen is gone. The callback therefore holds only a weak
    // reference to the flag and tests it before it uses this.
    std::weak_ptr<bool> alive = alive_;
    socialGraphRequest(
        "/me/likes/" + pageId, [this, alive](const std::string& error, const std::string& result) {
            auto stillAlive = alive.lock();
            // Evaluated left to right: the screen's life comes first, then the request's error,
            // and the text is parsed only if both allow it.
            if (!stillAlive || !*stillAlive || !error.empty() || !answerShowsLike(result)) {
                return;
            }
            StoreEngine::getInstance()->setSocial("facebook", true);
            awardCoins(kSocialReward);
        });
}

// A like shows as a non-empty "data" list: {"data":[{"id":"1"}]} gives true, while {"data":[]}, a
// missing "data" or text that does not parse gives false.
bool EarnFreePointScene::answerShowsLike(const std::string& json) {
    engine::Value answer;
    std::string problem;
    if (!engine::JsonText::parse(json, answer, problem) ||
        answer.getType() != engine::Value::Type::MAP) {
        return false;
    }
    const engine::ValueMap& members = answer.asValueMap();
    auto data = members.find("data");
    return data != members.end() && data->second.getType() == engine::Value::Type::VECTOR &&
           !data->second.asValueVector().empty();
}

void EarnFreePointScene::awardPointsForAdView(engine::Node* owner, const engine::ValueMap&) {
    // The cast gives null for a null owner or another kind of node, and the report is then
    // ignored.
    if (auto* screen = dynamic_cast<EarnFreePointScene*>(owner)) {
        screen->onAdViewed();
    }
}

void EarnFreePointScene::onAdViewed() {
    // The limit starts at 0, so the first report passes at any count. Paying then sets the real
    // delay and restarts the count; a refused report changes neither, so asking early does not
    // lengthen the wait.
    if (adViewTime >= adViewTimeOut) {
        awardCoins(kAdReward);
        adViewTimeOut = kAD_VIEW_DELAY;
        adViewTime = 0;
        return;
    }
    // Frames counted at the director's rate, shown as whole seconds rounded up.
    double interval = engine::Director::getInstance()->getAnimationInterval();
    // An interval of zero would divide by zero, so 60 frames a second is assumed.
    double framesPerSecond = interval > 0 ? 1.0 / interval : 60.0;
    double secondsLeft = (kAD_VIEW_DELAY - adViewTime) / framesPerSecond;
    // With 630 frames left at 60 a second, 10.5 seconds show as 11. The small subtraction keeps a
    // rounding error from turning an exact 10 into 11, and the lower bound keeps the message from
    // saying 0.
    int shown = std::max(1, static_cast<int>(std::ceil(secondsLeft - 1e-6)));
    char message[160];
    std::snprintf(message, sizeof message, kCooldownMessage, shown);
    host::HostBridge::send("showMessage", {{"message", message}});
}

void EarnFreePointScene::handleTwitterFollow(engine::Node* owner, const engine::ValueMap& values) {
    if (auto* screen = dynamic_cast<EarnFreePointScene*>(owner)) {
        screen->onTwitterFollow(values);
    }
}

void EarnFreePointScene::onTwitterFollow(const engine::ValueMap& values) {
    // A negative or missing answer records nothing, so the follow can be checked again later.
    if (!followingIsTrue(values)) {
        return;
    }
    StoreEngine::getInstance()->setSocial("twitter", true);
    awardCoins(kSocialReward);
}

void EarnFreePointScene::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key == engine::KeyCode::BACK || key == engine::KeyCode::BACKSPACE) {
        close();
    }
}

float EarnFreePointScene::getAdViewTime() {
    return adViewTime;
}

float EarnFreePointScene::getAdViewTimeOut() {
    return adViewTimeOut;
}

// With both at 0 the test in onAdViewed() holds, so the next ad pays at once.
void EarnFreePointScene::resetAdCooldown() {
    adViewTime = 0;
    adViewTimeOut = 0;
}
