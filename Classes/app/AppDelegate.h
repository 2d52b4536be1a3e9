// The application delegate: the engine calls it once the application has launched, when it goes
// to the background and when it comes back. The launch sets up everything later screens take for
// granted (push plug-in, profile server's game id, screen, asset order, frame rate, volumes,
// economy, social network) and then runs the first scene, the splash.
#pragma once

#include "engine/app/Application.h"
#include "online/TabrelProfileManager.h"

#include <functional>

namespace engine {
class Scene;
}
namespace plugin {
class ProtocolPush;
}

class AppDelegate : public engine::Application {
public:
    // Settings (engine::Config) holding the launch's identifiers; each has a default of the form
    // the services expect, and a value of another form is replaced by it with one log line.
    static constexpr char kPushAppIdKey[] = "push.appId";         // 8-4-4-4-12 hex UUID
    static constexpr char kPushSenderKey[] = "push.senderNumber"; // 13 decimal digits
    static constexpr char kGameIdKey[] = "tabrel.gameId";         // 24 lower-case hex
    // Short lower-case word; TabrelProfileManager::getChannelTag checks it for both its users.
    static constexpr const char* kChannelTagKey = TabrelProfileManager::kChannelTagKey;
    static constexpr char kCookieFile[] = "vanturider.txt"; // in the writable folder
    static constexpr float kDesignWidth = 1920;
    static constexpr float kDesignHeight = 1080;

    AppDelegate();
    ~AppDelegate() override;

    // The launch sequence, then the first scene; false when no first scene could be made.
    bool applicationDidFinishLaunching() override;
    // Pauses the director (frame updates and actions stop); audio is left alone.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // What the launch runs first: the splash unless the program starts elsewhere (the desktop's
    // --start). A factory returning null makes the launch fail.
    void setFirstSceneFactory(std::function<engine::Scene*()> factory);

    // Replaces any earlier order with "scene3", "scene4", "sounds".
    static void setResourceSearchResolution();

    // The push plug-in's notification handler: three debug lines, nothing else.
    static void HandleReceivedNotification(const char* message, const char* additionalData,
                                           bool isActive);
    // The push plug-in's identifiers answer: keeps both in the profile, starts the profile
    // client when nothing did yet, and saves the profile.
    static void onPushIdsReceived(const char* userId, const char* registrationId);

    // The loaded push plug-in; null before the launch or when it could not be loaded.
    plugin::ProtocolPush* getPushPlugin() const { return pushPlugin_; }

private:
    plugin::ProtocolPush* pushPlugin_ = nullptr; // owned by the plug-in manager
    std::function<engine::Scene*()> firstSceneFactory_;
};
