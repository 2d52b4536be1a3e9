/*
 * Runs the launch steps in a fixed order and ends by giving the first scene to the director.
 * Identifiers read from the settings are checked for their form, and a malformed one is swapped
 * for its built-in default before the push plug-in or the profile client gets it. The push plug-in
 * may be null, and the launch then goes on without it. Its identifiers come back through a static
 * callback, which works on the profile singletons and needs no delegate object.
 */
#include "app/AppDelegate.h"

#include "app/Util.h"
#include "economy/StorePlugin.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Config.h"
#include "engine/base/HexText.h"
#include "engine/base/Log.h"
#include "engine/base/Uuid.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/StoredSettings.h"
#include "online/FBManager.h"
#include "online/TabrelProfileManager.h"
#include "online/UserProfile.h"
#include "plugins/PluginManager.h"
#include "plugins/ProtocolPush.h"
#include "screens/Splash.h"

#include <string>

namespace {

constexpr char kTag[] = "main";

// Defaults of the identifier settings; a build or a settings file gives the real ones.
constexpr char kDefaultPushAppId[] = "3f6c2a9e-7b41-4d8e-a5c0-91e2b7d4f638";
constexpr char kDefaultPushSender[] = "4187302958164";
constexpr char kDefaultGameId[] = "64b7e2c19a3f5d0e8c4b2a17";

constexpr float kEffectsVolume = 0.5f;
constexpr float kMusicVolume = 0.3f;

// Digits of either case: the setting is typed by a person.
bool isUuid(const std::string& text) {
    return engine::Uuid::isWellFormed(text);
}

bool isSenderNumber(const std::string& text) {
    if (text.size() != 13) {
        return false;
    }
    // Plain character comparison, so a sign or a space fails too: "+418730295816" has the right
    // length of 13 but is refused at its first character.
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

bool isGameId(const std::string& text) {
    return engine::HexText::isLowerCase(text, 24);
}

// The setting's value when it has the expected form, else the default with one line naming it.
std::string identifier(const char* key, const char* defaultValue,
                       bool (*wellFormed)(const std::string&), const char* form) {
    engine::Config& config = engine::Config::getInstance();
    // Registered before the read, so that a key nobody has set yields the default and passes the
    // check without an error line.
    config.setDefault(key, defaultValue);
    std::string value = config.get(key);
    if (!wellFormed(value)) {
        engine::Log::write(engine::LogLevel::ERROR, kTag,
                           "setting %s: \"%s\" is not %s; using the default %s", key, value.c_str(),
                           form, defaultValue);
        // The default is returned unchecked, so a changed default must itself satisfy wellFormed.
        // The rejected text stays in the settings; only this result is replaced.
        return defaultValue;
    }
    return value;
}

void step(const char* what) {
    engine::Log::write(engine::LogLevel::DEBUG, kTag, "launch: %s", what);
}

} // namespace

// The lambda puts off building the splash until the end of the launch, when the screen and volumes
// are set.
AppDelegate::AppDelegate() : firstSceneFactory_([] { return Splash::createScene(); }) {}

AppDelegate::~AppDelegate() = default;

// Takes effect only if called before applicationDidFinishLaunching, which calls the factory once.
void AppDelegate::setFirstSceneFactory(std::function<engine::Scene*()> factory) {
    firstSceneFactory_ = std::move(factory);
}

bool AppDelegate::applicationDidFinishLaunching() {
    // Each step relies on the ones before it: above all, the game id must be set before
    // anything (the identifiers answer, the menu) can create the profile client.
    pushPlugin_ = dynamic_cast<plugin::ProtocolPush*>(
        plugin::PluginManager::getInstance()->loadPlugin(plugin::ProtocolPush::kName));
    // Logged even when the plug-in is null; the later "push identifiers asked for" line appears
    // only when there is one.
    step("push plug-in loaded");
    if (pushPlugin_) {
        pushPlugin_->init(
            identifier(kPushAppIdKey, kDefaultPushAppId, isUuid, "a UUID (8-4-4-4-12 hex digits)"),
            identifier(kPushSenderKey, kDefaultPushSender, isSenderNumber, "13 decimal digits"),
            HandleReceivedNotification);
        // The same checked value as the profile server's "publisherId".
        pushPlugin_->sendTag("publisher", TabrelProfileManager::getChannelTag());
    }
    // Kept outside the plug-in checks because the profile client needs the game id with or without
    // push.
    TabrelProfileManager::setGameID(
        identifier(kGameIdKey, kDefaultGameId, isGameId, "24 lower-case hex digits"));
    step("game id set");
    if (pushPlugin_) {
        // The answer comes on a later frame, possibly once the splash is up.
        pushPlugin_->getIds(onPushIdsReceived);
        step("push identifiers asked for");
    }
    Util::setPushPlugin(pushPlugin_);

    engine::FileUtils* files = engine::FileUtils::getInstance();
    engine::HttpClient::getInstance()->setCookieFilename(files->getWritablePath() + kCookieFile);
    step("cookie file set");

    // The director always has its view here: the platform's program made it with the window.
    engine::Director* director = engine::Director::getInstance();
    director->getView().setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                                engine::View::Policy::EXACT_FIT);
    setResourceSearchResolution();
    director->setDisplayStats(false);
    // Seconds per frame, about 0.0167; the operands are floating point because the integer
    // division 1 / 60 would give 0.
    director->setAnimationInterval(1.0 / 60.0);
    step("screen, asset order and frame rate set");

    engine::StoredSettings* settings = engine::StoredSettings::getInstance();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // A missing key counts as sound on, so the other branch runs only when false was stored, and
    // it has nothing to write back.
    if (settings->getBool("sound", true)) {
        // Stores the key on a first launch.
        settings->setBool("sound", true);
        audio->setEffectsVolume(kEffectsVolume);
        audio->setBackgroundMusicVolume(kMusicVolume);
    } else {
        audio->setEffectsVolume(0);
        audio->setBackgroundMusicVolume(0);
    }
    step("volumes set");

    initializeStorePlugin();
    step("economy started");
    FBManager::getInstance()->init();
    step("social network started");

    // Calling an empty std::function would throw, so an empty factory is treated like one that
    // returns null.
    engine::Scene* first = firstSceneFactory_ ? firstSceneFactory_() : nullptr;
    if (!first) {
        engine::Log::write(engine::LogLevel::DEBUG, kTag, "launch: no first scene to run");
        // The steps already done are not undone.
        return false;
    }
    director->runWithScene(first);
    step("first scene started");
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->pause();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->resume();
}

void AppDelegate::setResourceSearchResolution() {
    engine::FileUtils::getInstance()->setSearchResolutionsOrder({"scene3", "scene4", "sounds"});
}

void AppDelegate::HandleReceivedNotification(const char* message, const char* additionalData,
                                             bool /*isActive*/) {
    engine::Log::write(engine::LogLevel::DEBUG, kTag, "HandleReceivedNotification");
    // Passing null to %s is undefined behaviour, so a null text is logged as an empty one.
    engine::Log::write(engine::LogLevel::DEBUG, kTag, "message: %s", message ? message : "");
    engine::Log::write(engine::LogLevel::DEBUG, kTag, "additionalData: %s",
                       additionalData ? additionalData : "");
}

void AppDelegate::onPushIdsReceived(const char* userId, const char* registrationId) {
    UserProfile* profile = UserProfile::getInstance();
    profile->setPushId(userId ? userId : "");
    profile->setPushRegId(registrationId ? registrationId : "");
    // Both identifiers are already in the profile when the client is created here. The flag makes
    // a repeated answer skip this block, while the profile is still updated and saved.
    if (!TabrelProfileManager::isTabrelInitialized()) {
        TabrelProfileManager::setTabrelInitialized(true);
        TabrelProfileManager::getInstance();
    }
    profile->saveData();
}
