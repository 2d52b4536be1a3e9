/*
 * Answers what the game asks of its host platform. Constructing the object sets configuration
 * defaults; install() then registers it for messages and static-method calls, and the destructor
 * withdraws it. sendToHost parses a JSON message and picks an action by its name, and answers
 * travel back through reply as messages of their own. openPage and onForeground share pageOpened_,
 * so a return to the window is announced to the game only after a page was opened.
 */
#include "desktop/DesktopHost.h"

#include "desktop/HouseAdLayer.h"
#include "desktop/NoticeLayer.h"
#include "engine/base/Config.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "online/GPGSManager.h"
#include "run/ControlsHint.h"

#include <SDL.h>
#include <sys/utsname.h>

namespace desktop {

using namespace engine;

namespace {
constexpr const char* kTag = "host";
}

DesktopHost::DesktopHost(Hooks hooks) : hooks_(std::move(hooks)) {
    Config& config = Config::getInstance();
    config.setDefault(kTwitterPageKey, "https://x.com/VantuViror");
    config.setDefault(kFacebookPageKey, "https://www.facebook.com/VantuViror");
    // No leaderboard screen on a PC yet: the result panels leave their trophy button out rather
    // than offer one that does nothing.
    config.setDefault(GPGSManager::kLeaderboardScreenKey, "false");
    // A keyboard, and perhaps a gamepad: how-to-play and a new player's first run show the keys.
    config.setDefault(ControlsHint::kKeysSettingKey, "true");
}

DesktopHost::~DesktopHost() {
    // Clears only its own registration, so another host installed since stays in place, while no
    // pointer to this one is left behind.
    if (host::HostBridge::getTransport() == this) {
        host::HostBridge::setTransport(nullptr);
    }
    if (host::StaticMethods::getHost() == this) {
        host::StaticMethods::setHost(nullptr);
    }
}

void DesktopHost::install() {
    host::HostBridge::setTransport(this);
    host::StaticMethods::setHost(this);
}

std::string DesktopHost::userAgent() {
    struct utsname system {};
    std::string os = uname(&system) == 0 ? std::string(system.sysname) + "; " + system.machine
                                         : std::string("unknown system");
    SDL_version sdl;
    // Asks the SDL library loaded at run time, whose version may differ from the headers used for
    // the build.
    SDL_GetVersion(&sdl);
    return std::string("VantuViror/") + VV_VERSION + " (" + os + "; SDL " +
           std::to_string(sdl.major) + "." + std::to_string(sdl.minor) + "." +
           std::to_string(sdl.patch) + ")";
}

void DesktopHost::reply(const std::string& name, const host::HostBridge::Params& params) {
    std::string json;
    if (host::HostBridge::format(name, params, json)) {
        // Arrives on a later frame, as a phone's answer would.
        host::HostBridge::receive(json);
    }
}

void DesktopHost::openPage(const std::string& key) {
    std::string url = Config::getInstance().get(key);
    // A missing hook or a false result leaves pageOpened_ as it was, so a failed attempt does not
    // cause a resume event.
    if (hooks_.openURL && hooks_.openURL(url)) {
        pageOpened_ = true;
    }
}

void DesktopHost::sendToHost(const std::string& json) {
    std::string name, problem;
    ValueMap params;
    if (!host::HostBridge::parse(json, name, params, problem)) {
        Log::write(LogLevel::ERROR, kTag, "desktop host: unreadable message from the game: %s",
                   problem.c_str());
        return;
    }
    Log::write(LogLevel::DEBUG, kTag, "desktop host: %s", name.c_str());
    if (name == "fetchUserAgent") {
        reply("setUserAgent", {{"user-agent", userAgent()}});
    } else if (name == "connectGApiClient") {
        // No account client on a PC: the game goes on without one.
    } else if (name == "showInterstitial") {
        showHouseAd();
    } else if (name == "openTwitterFanPage") {
        openPage(kTwitterPageKey);
    } else if (name == "checkForTwitterFollow") {
        // A PC cannot see whether the player follows the account.
        reply("handleTwitterFollow", {{"following", "false"}});
    } else if (name == "showMessage") {
        auto it = params.find("message");
        showNotice(it == params.end() ? "" : it->second.asString());
    } else if (reportedUnknown_.insert(name).second) {
        // insert reports true only for a new name, so an unknown message is logged once, however
        // often the game repeats it.
        Log::write(LogLevel::INFO, kTag, "desktop host: no answer for '%s'", name.c_str());
    }
}

bool DesktopHost::hasStaticMethod(const std::string& cls, const std::string& name,
                                  const std::string& signature) {
    // The signature has to match too: "(I)V" takes one int and returns nothing, "()V" takes
    // nothing.
    return cls == host::kActivityClass &&
           ((name == "vibrate" && signature == "(I)V") || (name == "fbLike" && signature == "()V"));
}

void DesktopHost::callStaticMethod(const std::string&, const std::string& name, const std::string&,
                                   const ValueVector& args) {
    // Goes by name alone; class and signature are matched in hasStaticMethod. Missing arguments
    // count as 0 milliseconds, which asks for no rumble.
    if (name == "vibrate") {
        int milliseconds = args.empty() ? 0 : args.front().asInt();
        if (hooks_.rumble && milliseconds > 0) {
            hooks_.rumble(milliseconds);
        }
    } else if (name == "fbLike") {
        openPage(kFacebookPageKey);
    }
}

void DesktopHost::onForeground() {
    if (pageOpened_) {
        // Cleared before the dispatch, so a page opened by a listener sets it again and gets its
        // own event on the next return.
        pageOpened_ = false;
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("APP_RESUMED_EVENT");
    }
}

void DesktopHost::showHouseAd() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) {
        return;
    }
    // The callback keeps this pointer, so the host has to outlive the layer. The reward goes out
    // from the callback, so without a running scene there is no reward either.
    HouseAdLayer* ad =
        HouseAdLayer::create(kHouseAdSeconds, [this] { reply("awardPointsForAdView", {}); });
    scene->addChild(ad, HouseAdLayer::kZOrder);
}

void DesktopHost::showNotice(const std::string& text) {
    Scene* scene = Director::getInstance()->getRunningScene();
    // The text is dropped, not kept for a later scene.
    if (!scene) {
        return;
    }
    scene->addChild(NoticeLayer::create(text), HouseAdLayer::kZOrder);
}

} // namespace desktop
