/*
 * Keeps one profile object per process and moves it between memory and a JSON text in
 * StoredSettings. The first getInstance() makes the object and runs loadData(), which either fills
 * the members or, with nothing stored, asks the host for the user agent. The setters change memory
 * only, so a change outlasts this run only once saveData() has been called.
 */
#include "online/UserProfile.h"

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/storage/StoredSettings.h"
#include "host/HostBridge.h"

#include <utility>

namespace {

constexpr char kKey[] = "UserProfile";

std::unique_ptr<UserProfile>& instance() {
    static std::unique_ptr<UserProfile> profile;
    return profile;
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
    std::string json = "{";
    // Empty members are written too, so "id" is present in every saved text and passes the test in
    // loadData() even while its value is still empty.
    for (const auto& [key, value] : members) {
        if (json.size() > 1) {
            json += ',';
        }
        engine::JsonText::appendQuoted(json, key);
        json += ':';
        engine::JsonText::appendQuoted(json, *value);
    }
    json += '}';
    engine::StoredSettings::getInstance()->setString(kKey, json);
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
    // Members are assigned only after all the tests below have passed, so a rejected text leaves
    // them as they were.
    if (!engine::JsonText::parse(text, document, problem)) {
        engine::Log::write(engine::LogLevel::WARN, "main", "stored UserProfile ignored: %s",
                           problem.c_str());
        return;
    }
    if (document.getType() != engine::Value::Type::MAP) {
        return;
    }
    const engine::ValueMap& object = document.asValueMap();
    if (object.find("id") == object.end()) {
        return;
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
