#include "app/TabrelScene.h"

#include "economy/StoreScene.h"
#include "engine/app/Application.h"
#include "engine/base/Clock.h"
#include "engine/base/Config.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "host/HostBridge.h"
#include "online/GPGSManager.h"
#include "online/TabrelProfileManager.h"
#include "online/UserProfile.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace {

constexpr char kInfoLayout[] = "InfoNode.csb";
constexpr char kHideKey[] = "animationEnd";
constexpr float kHideDelay = 1.0f;
constexpr int kOverlayZ = 20;
// A toast's text spans at most this share of its ribbon: the band between the ribbon's tails.
constexpr float kToastTextShare = 0.75f;

// Timeline ranges of "InfoNode.csb".
constexpr int kCoinLeaves[] = {55, 105};
constexpr int kRateLeaves[] = {160, 210};
constexpr int kToast[] = {210, 380};
// Starts at the same frame as kToast but stops at 330 instead of 380, so the toast's last 50
// frames are not played.
constexpr int kToastShort[] = {210, 330};
constexpr int kGrenadeLeaves[] = {435, 485};

void logLine(engine::LogLevel level, const char* format, const char* text) {
    engine::Log::write(level, "main", format, text);
}

// A string value of a host message, "" when absent or not a string.
std::string stringValue(const engine::ValueMap& values, const char* key) {
    auto found = values.find(key);
    // The type is tested before asString, so a number or a map under this key counts as absent.
    if (found == values.end() || found->second.getType() != engine::Value::Type::STRING) {
        return "";
    }
    return found->second.asString();
}

// The screen that registered each group last, and so owns its handlers now. Never destroyed:
// screens released during static destruction still look here.
std::unordered_map<std::string, const TabrelScene*>& groupOwners() {
    static auto* owners = new std::unordered_map<std::string, const TabrelScene*>();
    return *owners;
}

} // namespace

// Called at each press of an OK button that leads to the store, so a replacement takes effect from
// the next press.
std::function<engine::Scene*()> TabrelScene::storeSceneFactory = [] {
    return StoreScene::createScene();
};

engine::Scene* TabrelScene::createScene() {
    return sceneWith(new TabrelScene());
}

engine::Node* TabrelScene::loadScreenLayout(const std::string& csb) {
    engine::Node* root = engine::LayoutLoader::createNode(csb);
    if (!root) {
        logLine(engine::LogLevel::ERROR, "%s", "couldnt load csb");
    }
    return root;
}

void TabrelScene::playTimelineOnce(engine::Node* layout, const std::string& csb) {
    if (engine::ActionTimeline* timeline = engine::LayoutLoader::createTimeline(csb)) {
        // The timeline is attached to the node before it is told to play; the last argument of the
        // play call turns looping off.
        layout->runAction(timeline);
        timeline->gotoFrameAndPlay(0, timeline->getDuration(), false);
    }
}

void TabrelScene::reportMissingChild(const engine::Node* parent, const std::string& name,
                                     const char* layoutFile) {
    engine::Log::write(engine::LogLevel::ERROR, "main", "%s: no %s under \"%s\"", layoutFile,
                       name.c_str(), parent->getName().c_str());
}

TabrelScene::~TabrelScene() {
    // A newer screen of the same group (the next run's HUD, made before this run's scene goes)
    // took the handlers over: they are its to remove. The empty group goes too, which touches
    // nothing registered under a name.
    auto& owners = groupOwners();
    auto owner = owners.find(selectorGroup_);
    // For example, screen A registers a group and screen B then registers the same one. A's
    // destructor finds B here and leaves the handlers alone; B's destructor finds itself and
    // removes them.
    if (owner != owners.end() && owner->second != this) {
        return;
    }
    if (owner != owners.end()) {
        // Erased so that the table keeps no pointer to a destroyed screen.
        owners.erase(owner);
    }
    host::HostBridge::removeGroup(selectorGroup_);
}

bool TabrelScene::init() {
    if (!Layer::init()) {
        return false;
    }
    infoNode_ = engine::LayoutLoader::createNode(kInfoLayout);
    infoTimeline_ = engine::LayoutLoader::createTimeline(kInfoLayout);
    if (!infoNode_ || !infoTimeline_) {
        // The loader named the file; the screen goes on without its overlay.
        logLine(engine::LogLevel::ERROR, "%s", "couldnt load csb");
        // Both are cleared together, even if just one failed to load. The rest of the class relies
        // on this: a non-null infoNode_ means there is a timeline too.
        infoNode_ = nullptr;
        infoTimeline_ = nullptr;
        return true;
    }
    // Run once here for the life of the overlay; later calls only move it to another range.
    infoNode_->runAction(infoTimeline_.get());

    wireButton("coin_notification_panel", "ok_button", &TabrelScene::showEarnFreePoints);
    wireButton("coin_notification_panel", "cancel_button", &TabrelScene::hideCoinNotification);
    wireButton("rate_notification_panel", "ok_button", &TabrelScene::showRateUs);
    wireButton("rate_notification_panel", "cancel_button", &TabrelScene::hideRateNotification);
    // The grenade panel sends the player to the store, as the coin panel does.
    wireButton("grenade_notification_panel", "ok_button", &TabrelScene::showEarnFreePoints);
    wireButton("grenade_notification_panel", "cancel_button",
               &TabrelScene::hideGrenadeNotification);

    // A missing panel or label costs only the toast's text. The overlay is still added, and the
    // toast methods test the label before writing to it.
    notificationPanel_ = infoNode_->getChildByName("notification_panel");
    if (notificationPanel_) {
        notificationText_ = notificationPanel_->getChildByName<engine::ui::Text*>("notify_text");
    }
    if (!notificationPanel_ || !notificationText_) {
        logLine(engine::LogLevel::ERROR, "%s: no notification_panel/notify_text label",
                kInfoLayout);
    }

    infoNode_->setVisible(false);
    addChild(infoNode_, kOverlayZ);
    return true;
}

bool TabrelScene::init(const std::string& selectorGroup) {
    // The base's own init: a subclass's init() override is what called this one.
    bool initialised = TabrelScene::init();
    // Stored before the handlers are added, because the destructor uses this name to find and
    // remove them.
    selectorGroup_ = selectorGroup;
    // Overwrites an earlier screen's entry, which is what tells that screen's destructor to keep
    // its hands off the group.
    groupOwners()[selectorGroup_] = this;
    host::HostBridge::addHandler(
        selectorGroup_, "registerDevice", this,
        [this](const engine::ValueMap& values) { registerDevice(this, values); });
    host::HostBridge::addHandler(
        selectorGroup_, "getPlayGameUserInfo", this,
        [this](const engine::ValueMap& values) { getPlayGameUserInfo(this, values); });
    host::HostBridge::addHandler(
        selectorGroup_, "setUserAgent", this,
        [this](const engine::ValueMap& values) { setUserAgent(this, values); });
    // After a failure the caller releases the layer, and the destructor can still remove the
    // handlers because the group and its owner are already recorded.
    return initialised;
}

void TabrelScene::wireButton(const char* panel, const char* button,
                             void (TabrelScene::*handler)(engine::Ref*, TouchEventType)) {
    // Needs a loaded infoNode_, so init calls this only after its null test. A missing panel and a
    // missing button end in the same log line, and the remaining buttons are still wired.
    engine::Node* panelNode = infoNode_->getChildByName(panel);
    auto* widget = panelNode ? panelNode->getChildByName<engine::ui::Widget*>(button) : nullptr;
    if (!widget) {
        engine::Log::write(engine::LogLevel::ERROR, "main", "%s: no button %s/%s", kInfoLayout,
                           panel, button);
        return;
    }
    // The button lives inside this layer, so it never calls back into a destroyed one.
    widget->addTouchEventListener([this, handler](engine::Ref* sender, TouchEventType type) {
        (this->*handler)(sender, type);
    });
}

void TabrelScene::playRange(int startFrame, int endFrame) {
    if (infoTimeline_) {
        infoTimeline_->gotoFrameAndPlay(startFrame, endFrame, false);
    }
}

void TabrelScene::scheduleHide() {
    // Scheduling the key again restarts it: a later toast gets its full second, not what is
    // left of an earlier one's.
    scheduleOnce([this](float dt) { animationEnd(dt); }, kHideDelay, kHideKey);
}

void TabrelScene::setNotificationText(const std::string& text) {
    if (!notificationText_) {
        return;
    }
    notificationText_->setString(text);
    // A long text shrinks to stay on the ribbon rather than run over its ends.
    notificationText_->setScale(1);
    const engine::Node* ribbon = notificationPanel_->getChildByName("ribbon");
    if (!ribbon) {
        return;
    }
    const float room = ribbon->getContentSize().width * kToastTextShare;
    const float width = notificationText_->getContentSize().width;
    if (width > room) {
        notificationText_->setScale(room / width);
    }
}

void TabrelScene::showNotification(const std::string& text) {
    if (!infoNode_) {
        return;
    }
    infoNode_->setVisible(true);
    setNotificationText(text);
    playRange(kToast[0], kToast[1]);
    scheduleHide();
}

void TabrelScene::showNotification2(const std::string& text) {
    if (!infoNode_) {
        return;
    }
    replayNotification2(text);
    infoTimeline_->setTimeSpeed(infoTimeline_->getTimeSpeed() * 2);
}

void TabrelScene::replayNotification2(const std::string& text) {
    if (!infoNode_) {
        return;
    }
    // This toast stays: a hide still pending from an earlier one must not take it away.
    unschedule(kHideKey);
    infoNode_->setVisible(true);
    if (engine::Node* star =
            notificationPanel_ ? notificationPanel_->getChildByName("goldenstar") : nullptr) {
        star->setVisible(false);
    }
    setNotificationText(text);
    playRange(kToastShort[0], kToastShort[1]);
}

void TabrelScene::showInfoNotification(int startFrame, int endFrame) {
    if (!infoNode_) {
        return;
    }
    // The panel stays until a button is released, whatever hide was pending.
    unschedule(kHideKey);
    infoNode_->setVisible(true);
    playRange(startFrame, endFrame);
}

void TabrelScene::hideInfoNotification(int startFrame, int endFrame) {
    if (!infoNode_) {
        return;
    }
    // The overlay must stay visible while the leaving frames play, so the hiding is left to the
    // timer.
    playRange(startFrame, endFrame);
    scheduleHide();
}

void TabrelScene::animationEnd(float) {
    if (infoNode_) {
        // The node is only made invisible and stays a child of the layer, so the next notification
        // reuses it with its buttons still wired.
        infoNode_->setVisible(false);
    }
}

void TabrelScene::hideCoinNotification(engine::Ref*, TouchEventType type) {
    // A touch also reports its beginning, its moves and a cancel; acting on the release alone
    // gives one action per press.
    if (type == TouchEventType::ENDED) {
        hideInfoNotification(kCoinLeaves[0], kCoinLeaves[1]);
    }
}

void TabrelScene::showEarnFreePoints(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    // The hide is scheduled before the store is made, so the overlay goes away even when no store
    // scene can be had.
    hideInfoNotification(kCoinLeaves[0], kCoinLeaves[1]);
    engine::Scene* store = storeSceneFactory ? storeSceneFactory() : nullptr;
    if (!store) {
        logLine(engine::LogLevel::ERROR, "%s",
                "showEarnFreePoints: no store scene (set TabrelScene::storeSceneFactory)");
        return;
    }
    // Pushed rather than replaced, so this screen stays on the director's stack and comes back
    // when the store is popped.
    engine::Director::getInstance()->pushScene(store);
}

void TabrelScene::hideRateNotification(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::ENDED) {
        hideInfoNotification(kRateLeaves[0], kRateLeaves[1]);
    }
}

void TabrelScene::showRateUs(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    hideInfoNotification(kRateLeaves[0], kRateLeaves[1]);
    engine::Config& config = engine::Config::getInstance();
    // Registered before the read below, so the address is not empty when no setting names another
    // page.
    config.setDefault(kListingUrlKey, kDefaultListingUrl);
    engine::Application* application = engine::Application::getInstance();
    if (!application) {
        logLine(engine::LogLevel::ERROR, "%s", "showRateUs: no application to open the store page");
        return;
    }
    application->openURL(config.get(kListingUrlKey));
}

void TabrelScene::hideGrenadeNotification(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::ENDED) {
        hideInfoNotification(kGrenadeLeaves[0], kGrenadeLeaves[1]);
    }
}

void TabrelScene::registerDevice(engine::Node*, const engine::ValueMap&) {}

void TabrelScene::getPlayGameUserInfo(engine::Node*, const engine::ValueMap& values) {
    if (values.empty() || !GPGSManager::isSignedIn) {
        return;
    }
    TabrelProfileManager::getInstance()->uploadGooglePlayProfile(values);
    // The keys only (the values are the player's name and contacts), in a fixed order.
    std::vector<std::string> names;
    for (const auto& entry : values) {
        names.push_back(entry.first);
    }
    std::sort(names.begin(), names.end());
    std::string keys;
    for (const std::string& name : names) {
        keys += (keys.empty() ? "" : ",") + name;
    }
    logLine(engine::LogLevel::DEBUG, "Play Data: %s", keys.c_str());
}

void TabrelScene::setUserAgent(engine::Node*, const engine::ValueMap& values) {
    std::string agent = stringValue(values, "user-agent");
    // An absent key, a value that is not a string and an empty string all end here, so a poor
    // message cannot wipe the agent already in the profile.
    if (agent.empty()) {
        return;
    }
    UserProfile* profile = UserProfile::getInstance();
    profile->setUserAgent(agent);
    profile->saveData();
}

int TabrelScene::getRandNum(int n) {
    // Also keeps the modulo below away from zero and negative divisors.
    if (n < 1) {
        return 1;
    }
    // The system generator is shared by the whole process, so this reseeding also restarts the
    // sequence that fgRangeRand draws the screen shake from.
    srand48(static_cast<long>(engine::Clock::nowSeconds()));
    // With n = 6 a draw of 13 gives 13 % 6 = 1, plus 1 is 2; remainders 0 to 5 become 1 to 6.
    return static_cast<int>(lrand48() % n) + 1;
}
