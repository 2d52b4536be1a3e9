// What the phone's host activity does, done on a PC: it receives the game's host messages and
// static-method calls and answers them — the user agent, a house advertisement for an ad
// request (then the reward message), pages opened in the browser, a follow check that cannot be
// verified here ("following" false), short notices, gamepad rumble for vibration — and, when
// the window comes back after a page was opened, dispatches "APP_RESUMED_EVENT". It has no
// leaderboard screen to show (setting "gpg.leaderboardScreen" false by default), and the player
// has keys (setting "controls.keys" true by default).
#pragma once

#include "host/HostBridge.h"
#include "host/StaticMethods.h"

#include <functional>
#include <set>
#include <string>

namespace desktop {

class DesktopHost : public host::MessageTransport, public host::StaticMethodHost {
public:
    struct Hooks {
        std::function<bool(const std::string& url)> openURL;
        std::function<void(int milliseconds)> rumble;
    };

    // Config keys of the pages it opens, with their defaults.
    static constexpr const char* kTwitterPageKey = "desktop.twitterPage";
    static constexpr const char* kFacebookPageKey = "desktop.facebookPage";
    // How long the house advertisement stays up before the reward (seconds).
    static constexpr float kHouseAdSeconds = 5.0f;

    explicit DesktopHost(Hooks hooks);
    ~DesktopHost() override;

    // Becomes the bridge's transport and the static-method host.
    void install();

    void sendToHost(const std::string& json) override;
    bool hasStaticMethod(const std::string& cls, const std::string& name,
                         const std::string& signature) override;
    void callStaticMethod(const std::string& cls, const std::string& name,
                          const std::string& signature, const engine::ValueVector& args) override;

    // The window regained focus.
    void onForeground();

    // "VantuViror/VERSION (Linux; x86_64; SDL 2.26.5)".
    static std::string userAgent();

private:
    void reply(const std::string& name, const host::HostBridge::Params& params);
    void openPage(const std::string& key);
    void showHouseAd();
    void showNotice(const std::string& text);

    Hooks hooks_;
    bool pageOpened_ = false;
    std::set<std::string> reportedUnknown_;
};

} // namespace desktop
