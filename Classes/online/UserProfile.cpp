#include "online/UserProfile.h"

#include "engine/base/Clock.h"
#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/storage/StoredSettings.h"
#include "host/HostBridge.h"

#include <nlohmann/json.hpp>

#include <ctime>
#include <iterator>
#include <utility>

namespace {

constexpr char kKey[] = "UserProfile";

std::unique_ptr<UserProfile>& instance() {
    static std::unique_ptr<UserProfile> profile;
    return profile;
}

// Keeps a stored text that cannot be loaded under "UserProfile.broken-YYYYmmdd-HHMMSS" (the
// settings file's own damaged copies are named alike), since the profile written next replaces
// it and the server id it may still hold would be lost for good.
void keepDamagedText(const std::string& text, const std::string& problem) {
    std::time_t seconds = static_cast<std::time_t>(engine::Clock::nowSeconds());
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // One launch reads the profile once: a copy of the same second can only be of the same text.
    const std::string aside = std::string(kKey) + ".broken-" + stamp;
    if (engine::StoredSettings::getInstance()->setString(aside, text)) {
        engine::Log::write(engine::LogLevel::ERROR, "main",
                           "stored %s is damaged (%s); kept as \"%s\", and a new profile will "
                           "replace it",
                           kKey, problem.c_str(), aside.c_str());
    }
}

// A missing key and a value of another type both give an empty string: {"id": 7} loads id as "".
std::string member(const engine::ValueMap& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || found->second.getType() != engine::Value::Type::STRING) {
        return "";
    }
    return found->second.asString();
}

} // namespace

UserProfile* UserProfile::getInstance() {
    auto& profile = instance();
    if (!profile) {
        // The pointer is set before loadData() runs, so a host handler that calls getInstance() in
        // the meantime finds this object and does not make a second one.
        profile.reset(new UserProfile());
        profile->loadData();
    }
    return profile.get();
}

void UserProfile::resetForTests() {
    instance().reset();
}

void UserProfile::saveData() {
    // Push and game-services ids are left out on purpose: they come again in every run.
    const std::pair<const char*, const std::string*> members[] = {
        {"id", &id},
        {"userName", &userName},
        {"email", &email},
        {"phoneNo", &phoneNo},
        {"gender", &gender},
        {"firstName", &firstName},
        {"lastName", &lastName},
        {"picture", &picture},
        {"location", &location},
        {"facebookId", &facebookId},
        {"user-agent", &userAgent},
    };
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    document.get_ref<nlohmann::ordered_json::object_t&>().reserve(std::size(members));
    for (const auto& [key, value] : members) {
        document[key] = *value;
    }
    // Compact, members in the order above. Every field comes from JSON or the host, so it is
    // UTF-8; were one not, its bad bytes would be stored as U+FFFD rather than lose the profile.
    engine::StoredSettings::getInstance()->setString(
        kKey, document.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void UserProfile::loadData() {
    std::string text = engine::StoredSettings::getInstance()->getString(kKey, "");
    if (text.empty()) {
        // First launch: the host answers "setUserAgent", which stores the agent and saves.
        host::HostBridge::send("fetchUserAgent");
        return;
    }
    engine::Value document;
    std::string problem;
    if (!engine::JsonText::parse(text, document, problem)) {
        keepDamagedText(text, "not JSON: " + problem);
        return;
    }
    if (document.getType() != engine::Value::Type::MAP) {
        keepDamagedText(text, "not a JSON object");
        return;
    }
    const engine::ValueMap& object = document.asValueMap();
    auto storedId = object.find("id");
    if (storedId == object.end()) {
        keepDamagedText(text, "no \"id\"");
        return;
    }
    if (storedId->second.getType() != engine::Value::Type::STRING) {
        // Loads as an empty id, which the profile client replaces by a new one.
        keepDamagedText(text, "its \"id\" is not a string");
    }
    id = member(object, "id");
    userName = member(object, "userName");
    email = member(object, "email");
    phoneNo = member(object, "phoneNo");
    gender = member(object, "gender");
    firstName = member(object, "firstName");
    pushId = member(object, "pushId");
    pushRegId = member(object, "pushRegId");
    googleId = member(object, "googleId");
    lastName = member(object, "lastName");
    picture = member(object, "picture");
    location = member(object, "location");
    facebookId = member(object, "facebookId");
    userAgent = member(object, "user-agent");
}
