// The base layer of most screens: the notification overlay from "InfoNode.csb" (a toast and the
// coin, rate and grenade question panels, driven by the layout's timeline), the host-message
// handlers a screen registers under its group name, and small shared helpers.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <string>
#include <utility>

namespace engine {
namespace ui {
class Text;
}
} // namespace engine

class TabrelScene : public engine::Layer {
public:
    using TouchEventType = engine::ui::Widget::TouchEventType;

    // Makes the scene the panels' OK buttons push: the store screen (tests put their own).
    static std::function<engine::Scene*()> storeSceneFactory;
    // Setting "store.listingUrl": the game's page in the app store, opened by the rate panel.
    static constexpr char kListingUrlKey[] = "store.listingUrl";
    static constexpr char kDefaultListingUrl[] =
        "https://play.google.com/store/apps/details?id=com.vantuviror.game";

    // A scene holding a new TabrelScene; without it when init fails.
    static engine::Scene* createScene();
    // What every screen's createScene does with its new layer (any engine::Layer): a scene
    // holding it once init(initArgs...) succeeds; the scene without it, the layer released, when
    // init fails. The screen news the layer itself, as only it may call its constructor.
    template <typename Screen, typename... InitArgs>
    static engine::Scene* sceneWith(Screen* layer, InitArgs&&... initArgs) {
        engine::Scene* scene = engine::Scene::create();
        if (layer->init(std::forward<InitArgs>(initArgs)...)) {
            scene->addChild(engine::autoreleased(layer));
        } else {
            layer->release();
        }
        return scene;
    }
    // Loads a screen's layout; null and "couldnt load csb" when it cannot.
    static engine::Node* loadScreenLayout(const std::string& csb);
    // Plays the layout file's timeline on its loaded node once, frame 0 to the end (a screen's
    // entrance); nothing when the file has none.
    static void playTimelineOnce(engine::Node* layout, const std::string& csb);
    // A layout's named direct child as T; null, with one error line naming the layout file, the
    // child and its parent, when the parent has none of that type. A null parent gives null
    // without a line: whatever failed to give it has said so.
    template <typename T>
    static T* findLayoutChild(engine::Node* parent, const std::string& name,
                              const char* layoutFile) {
        T* found = parent ? dynamic_cast<T*>(parent->getChildByName(name)) : nullptr;
        if (!found && parent) {
            reportMissingChild(parent, name, layoutFile);
        }
        return found;
    }

    ~TabrelScene() override;

    // Builds the overlay (hidden). False only when the layer itself cannot initialise.
    bool init() override;
    // init(), then the host-message handlers under the group (registered even if init failed).
    bool init(const std::string& selectorGroup);

    // A toast that hides itself 1 s later.
    void showNotification(const std::string& text);
    // A toast that stays, without its star; each call doubles the timeline's speed.
    void showNotification2(const std::string& text);
    // The toast that stays, brought in again with this text at the timeline's speed as it is
    // (a screen repeating a standing notice, where showNotification2 would speed it up).
    void replayNotification2(const std::string& text);
    // Plays a panel's entering range; the panel stays until one of its buttons is released.
    void showInfoNotification(int startFrame, int endFrame);
    // Plays a panel's leaving range and hides the overlay 1 s later.
    void hideInfoNotification(int startFrame, int endFrame);
    // One-shot timer: hides the overlay.
    void animationEnd(float dt);

    // The panels' buttons; each acts on the release only.
    void hideCoinNotification(engine::Ref* sender, TouchEventType type);
    void showEarnFreePoints(engine::Ref* sender, TouchEventType type);
    void hideRateNotification(engine::Ref* sender, TouchEventType type);
    void showRateUs(engine::Ref* sender, TouchEventType type);
    void hideGrenadeNotification(engine::Ref* sender, TouchEventType type);

    // Host messages; values empty when the message carried none.
    static void registerDevice(engine::Node* owner, const engine::ValueMap& values);
    static void getPlayGameUserInfo(engine::Node* owner, const engine::ValueMap& values);
    static void setUserAgent(engine::Node* owner, const engine::ValueMap& values);

    // 1..n, from the system generator reseeded with the time in seconds (so the same within a
    // second). n below 1 gives 1.
    static int getRandNum(int n);

    const std::string& getSelectorGroup() const { return selectorGroup_; }
    // The overlay's parts, null when "InfoNode.csb" could not be loaded.
    engine::Node* getInfoNode() const { return infoNode_; }
    engine::ActionTimeline* getInfoTimeline() const { return infoTimeline_.get(); }
    engine::Node* getNotificationPanel() const { return notificationPanel_; }
    engine::ui::Text* getNotificationText() const { return notificationText_; }

protected:
    TabrelScene() = default;

private:
    static void reportMissingChild(const engine::Node* parent, const std::string& name,
                                   const char* layoutFile);
    // Looks up a panel's button and makes it call the handler on release.
    void wireButton(const char* panel, const char* button,
                    void (TabrelScene::*handler)(engine::Ref*, TouchEventType));
    void playRange(int startFrame, int endFrame);
    // Writes the toast's text, shrunk to fit its ribbon when it is long.
    void setNotificationText(const std::string& text);
    void scheduleHide();

    engine::Node* notificationPanel_ = nullptr;
    engine::ui::Text* notificationText_ = nullptr;
    engine::Node* infoNode_ = nullptr;
    engine::RefPtr<engine::ActionTimeline> infoTimeline_;
    std::string selectorGroup_;
};
