/*
 * Keeps the player's local profile and the server's record of it in step, and carries scores and
 * leaderboards. Each request is tagged with its address, and the completed response is matched
 * against the current addresses to choose a handler. A start either logs in with the stored id or
 * first creates an anonymous record and then logs in; a profile update is also followed by a
 * login. Addresses and game id live in process-wide settings outside the instance, so they can be
 * set before the instance exists, and must be, since creating it sends a request.
 */
#include "online/TabrelProfileManager.h"

#include "engine/base/Config.h"
#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/scene/Director.h"
#include "host/HostBridge.h"
#include "online/GPGSManager.h"
#include "online/UserProfile.h"

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Shared by the static setters and the instance. The Url members other than the two base addresses
// are derived from baseUrl and gameId, so a change to either needs updateUrls() afterwards.
struct Settings {
    std::string baseUrl;
    std::string testBaseUrl;
    std::string gameId;
    std::string testGameId;
    std::string channelTag;
    std::string anonProfileUrl;
    std::string profileUpdateUrl;
    std::string loginUrl;
    std::string deviceUrl;
    std::string undeviceUrl;
    std::string scoreUrl;
    std::string leaderboardUrl;
};

// The range test is on plain character codes, so it does not depend on the locale: "desktop"
// passes, while "Desktop", "web2" and the empty string fail.
bool isChannelTag(const std::string& text) {
    if (text.empty() || text.size() > 16) {
        return false;
    }
    for (char c : text) {
        if (c < 'a' || c > 'z') {
            return false;
        }
    }
    return true;
}

// A setting's value as one printable line: other bytes as \xNN, long values cut short.
std::string printable(const std::string& value) {
    // The limit counts input bytes, not output characters: 40 unprintable bytes become 160
    // characters, and the dots follow only if there was a 41st byte.
    constexpr size_t kShown = 40;
    std::string out;
    for (size_t i = 0; i < value.size() && i < kShown; ++i) {
        const auto byte = static_cast<unsigned char>(value[i]);
        // The backslash and the quote are escaped too, since the warning puts the value in quotes
        // and uses the backslash for its own escapes. A line feed comes out as \x0A, so the log
        // entry stays on one line.
        if (byte >= 0x20 && byte < 0x7F && byte != '\\' && byte != '"') {
            out += static_cast<char>(byte);
        } else {
            // An escape takes four characters and the terminator, so eight bytes are enough.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        }
    }
    return value.size() > kShown ? out + "..." : out;
}

std::string channelTagSetting() {
    const std::string value =
        engine::Config::getInstance().get(TabrelProfileManager::kChannelTagKey);
    if (isChannelTag(value)) {
        return value;
    }
    engine::Log::write(engine::LogLevel::WARN, "main",
                       "setting %s: \"%s\" is not a short lower-case word (1 to 16 letters a-z); "
                       "using the default %s",
                       TabrelProfileManager::kChannelTagKey, printable(value).c_str(),
                       TabrelProfileManager::kDefaultChannelTag);
    return TabrelProfileManager::kDefaultChannelTag;
}

// Holding the settings by pointer lets an empty slot mean "not read yet", which is how
// resetForTests() forces a new read.
std::unique_ptr<Settings>& settingsSlot() {
    static std::unique_ptr<Settings> slot;
    return slot;
}

// Reads the configuration on first use and then returns the same object. Defaults are registered
// before the values are read. The game id has no default here: until setGameID() or test mode
// supplies one, the addresses are built with an empty id, as in "apps//user".
Settings& settings() {
    auto& slot = settingsSlot();
    if (!slot) {
        engine::Config& config = engine::Config::getInstance();
        config.setDefault("tabrel.baseUrl", "https://api.tabrel.com/");
        config.setDefault("tabrel.testBaseUrl", "http://localhost:3000/");
        config.setDefault("tabrel.testGameId", "5a1f0c3e9b7d2e4f6a8c0b1d");
        config.setDefault(TabrelProfileManager::kChannelTagKey,
                          TabrelProfileManager::kDefaultChannelTag);
        // The slot must be filled before updateUrls() runs below, because that calls settings()
        // again; with the slot still empty the two would call each other without end.
        slot = std::make_unique<Settings>();
        slot->baseUrl = config.get("tabrel.baseUrl");
        slot->testBaseUrl = config.get("tabrel.testBaseUrl");
        slot->testGameId = config.get("tabrel.testGameId");
        // Checked once per load, so a refused tag is logged once and not at each request.
        slot->channelTag = channelTagSetting();
        TabrelProfileManager::updateUrls();
    }
    return *slot;
}

// Only stored and reported here; no request in this code waits for it.
bool tabrelInitialized = false;

std::unique_ptr<TabrelProfileManager>& instanceSlot() {
    static std::unique_ptr<TabrelProfileManager> slot;
    return slot;
}

// A missing member and one of another type both give the empty string, so callers cannot tell them
// apart. An id sent as the number 5 reads as "", not "5".
std::string stringMember(const engine::ValueMap& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || found->second.getType() != engine::Value::Type::STRING) {
        return "";
    }
    return found->second.asString();
}

// Lets callers pass a parsed value of unknown shape: anything but an object reads as if the member
// were missing.
std::string stringMember(const engine::Value& object, const char* key) {
    if (object.getType() != engine::Value::Type::MAP) {
        return "";
    }
    return stringMember(object.asValueMap(), key);
}

// An answer the server sent but the client cannot take: one line, and nothing changes.
void ignored(const char* request, const char* why, const std::string& detail = "") {
    engine::Log::write(engine::LogLevel::WARN, "TabrelProfileManager",
                       "the %s answer is ignored: %s%s", request, why, detail.c_str());
}

// The parsed answer when it is an object whose "status" is "success"; a line names the request
// otherwise.
bool succeeded(const char* request, const std::string& body, engine::ValueMap& answer) {
    engine::Value document;
    std::string problem;
    if (!engine::JsonText::parse(body, document, problem)) {
        ignored(request, "it is not JSON: ", problem);
        return false;
    }
    if (document.getType() != engine::Value::Type::MAP) {
        ignored(request, "it is not a JSON object");
        return false;
    }
    // Filled before the status is checked, so after a false return it may hold a rejected answer.
    // The handlers return at once in that case and do not read it.
    answer = document.asValueMap();
    auto status = answer.find("status");
    if (status == answer.end() || status->second.getType() != engine::Value::Type::STRING ||
        status->second.asString() != "success") {
        ignored(request, "its status is not \"success\"");
        return false;
    }
    return true;
}

void dispatch(const char* event, void* userData = nullptr) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event, userData);
}

// Builds one request and hands it to the HTTP client. The tag is what the response is later routed
// by, and may differ from the address. A null userAgent sends no such header from here, while an
// empty string sends the header with no value.
void send(engine::HttpRequest::Type type, const std::string& url, const std::string& tag,
          const std::string* userAgent, const Fields& fields) {
    auto* request = new engine::HttpRequest();
    request->setRequestType(type);
    request->setUrl(url);
    if (userAgent != nullptr) {
        // "name;" is how libcurl sends a header with an empty value ("name:" would drop it).
        request->setHeaders(
            {userAgent->empty() ? std::string("user-agent;") : "user-agent:" + *userAgent});
    }
    // The fields are used for POST only; a GET must carry its parameters in the address.
    if (type == engine::HttpRequest::Type::POST) {
        // Values are percent-encoded so that "&" or "=" in a name cannot add or change fields.
        std::string body = engine::HttpClient::formEncode(fields);
        request->setRequestData(body.data(), body.size());
    }
    request->setTag(tag);
    request->setResponseCallback([](engine::HttpClient* client, engine::HttpResponse* response) {
        // The instance of the time of sending may be gone (tests start afresh).
        if (auto& manager = instanceSlot()) {
            manager->onHttpRequestCompleted(client, response);
        }
    });
    engine::HttpClient::getInstance()->send(request);
    // Gives up the reference that came with new, so the request must not be used after this line.
    request->release();
}

} // namespace

TabrelProfileManager* TabrelProfileManager::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        // The instance is in its slot before init() sends anything, because the response callback
        // finds the manager through that slot.
        slot.reset(new TabrelProfileManager());
        slot->init();
    }
    return slot.get();
}

void TabrelProfileManager::resetForTests() {
    instanceSlot().reset();
    settingsSlot().reset();
    tabrelInitialized = false;
}

bool TabrelProfileManager::isTabrelInitialized() {
    return tabrelInitialized;
}

void TabrelProfileManager::setTabrelInitialized(bool initialized) {
    tabrelInitialized = initialized;
}

// Changes the address of requests sent from now on. A response to an earlier request carries the
// old address as its tag, and is dropped if that no longer matches.
void TabrelProfileManager::setGameID(const std::string& id) {
    settings().gameId = id;
    updateUrls();
}

// Works one way: the production address is overwritten, so only resetting the settings brings it
// back. Order matters as well, since a setGameID() call made after this one replaces the test id
// while the test address stays.
void TabrelProfileManager::setTestMode(bool testMode) {
    if (!testMode) {
        return;
    }
    Settings& s = settings();
    s.baseUrl = s.testBaseUrl;
    s.gameId = s.testGameId;
    updateUrls();
}

// Joins the parts as plain text, so the base address must bring its own final slash. With the id
// "abc" the anonymous address ends in "apps/abc/user" and the score address in "apps/score/abc".
void TabrelProfileManager::updateUrls() {
    Settings& s = settings(); // while settings() makes them, the slot is already filled
    s.anonProfileUrl = s.baseUrl + "apps/" + s.gameId + "/user";
    s.profileUpdateUrl = s.baseUrl + "apps/user";
    s.loginUrl = s.baseUrl + "apps/user/login";
    s.deviceUrl = s.baseUrl + "apps/" + s.gameId + "/device";
    s.undeviceUrl = s.baseUrl + "apps/" + s.gameId + "/undevice";
    s.scoreUrl = s.baseUrl + "apps/score/" + s.gameId;
    s.leaderboardUrl = s.baseUrl + "apps/score/" + s.gameId;
}

std::string TabrelProfileManager::getChannelTag() {
    return settings().channelTag;
}
std::string TabrelProfileManager::getBaseUrl() {
    return settings().baseUrl;
}
std::string TabrelProfileManager::getGameId() {
    return settings().gameId;
}
std::string TabrelProfileManager::getScoreUrl() {
    return settings().scoreUrl;
}

// The stored id decides the path: with one the player logs in, without one a server record is
// requested first and the login follows from its answer. The profile pointer is set first because
// both paths read it.
void TabrelProfileManager::init() {
    _userProfile = UserProfile::getInstance();
    if (!_userProfile->getID().empty()) {
        userLogin(false);
    } else {
        createAnonymousProfile();
    }
}

void TabrelProfileManager::createAnonymousProfile() {
    const Settings& s = settings();
    const std::string agent = _userProfile->getUserAgent();
    // The address is passed twice, as destination and as routing tag.
    send(engine::HttpRequest::Type::POST, s.anonProfileUrl, s.anonProfileUrl, &agent,
         {{"gameId", s.gameId},
          {"pushId", _userProfile->getPushId()},
          {"pushRegId", _userProfile->getPushRegId()},
          {"publisherId", s.channelTag}});
}

void TabrelProfileManager::userLogin(bool afterUpdate) {
    const Settings& s = settings();
    const std::string agent = _userProfile->getUserAgent();
    send(engine::HttpRequest::Type::POST, s.loginUrl, s.loginUrl, &agent,
         {{"userId", _userProfile->getID()},
          {"gameId", s.gameId},
          {"pushId", _userProfile->getPushId()},
          {"pushRegId", _userProfile->getPushRegId()}});
    // Remembers why the login was sent. It stays true until a login answer succeeds, or until a
    // later login sets it again.
    loginAfterUpdate = afterUpdate;
}

// Sends the whole local profile, empty fields included, so changes must be stored in the profile
// before the call.
void TabrelProfileManager::updateTabrelProfile() {
    const Settings& s = settings();
    const UserProfile& p = *_userProfile;
    const std::string agent = p.getUserAgent();
    // The server finds the record by these fields; the id is never sent here.
    send(engine::HttpRequest::Type::POST, s.profileUpdateUrl, s.profileUpdateUrl, &agent,
         {{"gameId", s.gameId},
          {"firstName", p.getFirstName()},
          {"lastName", p.getLastName()},
          {"email", p.getEmail()},
          {"picture", p.getPicture()},
          {"userName", p.getUserName()},
          {"gender", p.getGender()},
          {"location", p.getLocation()},
          {"pushId", p.getPushId()},
          {"pushRegId", p.getPushRegId()},
          {"phoneNo", p.getPhoneNo()},
          {"gp_id", p.getGoogleId()}});
}

// Copies the sign-in data over the local profile, saves it, announces it and then sends it to the
// server. A key missing from the dictionary reads as empty and overwrites the stored value.
void TabrelProfileManager::uploadGooglePlayProfile(const engine::ValueMap& dictionary) {
    const std::string userID = stringMember(dictionary, "userID");
    const std::string image = stringMember(dictionary, "image");
    const std::string name = stringMember(dictionary, "name");
    const std::string firstname = stringMember(dictionary, "firstname");
    const std::string lastname = stringMember(dictionary, "lastname");
    // The keys are matched exactly: this one and "Location" begin with a capital, the others do
    // not.
    const std::string gender = stringMember(dictionary, "Gender");
    const std::string email = stringMember(dictionary, "email");
    const std::string location = stringMember(dictionary, "Location");
    _userProfile->setGoogleId(userID);
    _userProfile->setFirstName(firstname);
    _userProfile->setLastName(lastname);
    _userProfile->setUserName(name);
    _userProfile->setEmail(email);
    _userProfile->setGender(gender);
    _userProfile->setLocation(location);
    _userProfile->setPicture(image);
    _userProfile->saveData();
    // Sent before the server is contacted, so listeners learn of the local save and not of an
    // accepted update.
    dispatch("GPLUS_PROFILE_UPDATED_EVENT");
    updateTabrelProfile();
}

void TabrelProfileManager::doAfterGPGSLogin() {
    if (GPGSManager::isSignedIn) {
        host::HostBridge::send("connectGApiClient");
    }
}

// The game is identified by the address alone; the form holds just the score.
void TabrelProfileManager::updateScore(int score) {
    const Settings& s = settings();
    send(engine::HttpRequest::Type::POST, s.scoreUrl, s.scoreUrl, nullptr,
         {{"score", std::to_string(score)}});
}

void TabrelProfileManager::fetchLeaderboard(int offset, int limit) {
    const Settings& s = settings();
    // Two 32-bit numbers take at most 11 characters each and the fixed text 15, so 38 bytes with
    // the terminator would do.
    char query[64];
    std::snprintf(query, sizeof query, "?offset=%d&limit=%d", offset, limit);
    // The tag leaves out the query, so every page is routed alike: offset 20 and limit 10 add
    // "?offset=20&limit=10" to the address but not to the tag.
    send(engine::HttpRequest::Type::GET, s.leaderboardUrl + query, s.leaderboardUrl, nullptr, {});
}

// The plain members are overwritten even when absent, then with empty text. Location and picture
// are replaced only if the document has those members.
void TabrelProfileManager::fetchDetailsFBCallback(std::string& json) {
    engine::Value document;
    std::string problem;
    if (engine::JsonText::parse(json, document, problem)) {
        _userProfile->setFirstName(stringMember(document, "first_name"));
        _userProfile->setLastName(stringMember(document, "last_name"));
        _userProfile->setUserName(stringMember(document, "name"));
        _userProfile->setEmail(stringMember(document, "email"));
        _userProfile->setGender(stringMember(document, "gender"));
        _userProfile->setFacebookID(stringMember(document, "id"));
        const engine::ValueMap& object = document.asValueMap();
        if (auto found = object.find("location"); found != object.end()) {
            _userProfile->setLocation(stringMember(found->second, "name"));
        }
        if (auto found = object.find("picture"); found != object.end()) {
            // The picture's address sits two levels down, as picture.data.url; a picture without
            // data clears the stored one.
            const engine::ValueMap& picture = found->second.asValueMap();
            auto data = picture.find("data");
            _userProfile->setPicture(data == picture.end() ? ""
                                                           : stringMember(data->second, "url"));
        }
    } else {
        engine::Log::write(engine::LogLevel::WARN, "main", "social profile ignored: %s",
                           problem.c_str());
    }
    // Also reached when the text could not be parsed; the profile is then saved and sent with the
    // values it already had.
    _userProfile->saveData();
    updateTabrelProfile();
}

// Routes a finished exchange to its handler by comparing the tag with the present addresses.
// Failed exchanges and tags that match nothing end here without changing the profile. A new kind
// of request needs its own branch, with a tag and method pair no other branch accepts.
void TabrelProfileManager::onHttpRequestCompleted(engine::HttpClient* /*client*/,
                                                  engine::HttpResponse* response) {
    if (response == nullptr || !response->isSucceed() || response->getHttpRequest() == nullptr) {
        return;
    }
    const engine::HttpRequest* request = response->getHttpRequest();
    const std::string& tag = request->getTag();
    const std::string body = response->getResponseDataString();
    const Settings& s = settings();
    // Score upload and leaderboard share one address: the method tells them apart.
    if (tag == s.anonProfileUrl) {
        handleAnonProfileResponse(body);
    } else if (tag == s.profileUpdateUrl) {
        handleProfileUpdate(body);
    } else if (tag == s.loginUrl) {
        handleUserLogin(body);
    } else if (tag == s.scoreUrl && request->getRequestType() == engine::HttpRequest::Type::POST) {
        handleUpdateScore(body);
    } else if (tag == s.leaderboardUrl &&
               request->getRequestType() == engine::HttpRequest::Type::GET) {
        handleFetchLeaderboard(body);
    }
}

// Second step of a first contact. Empty or missing values leave the stored ones alone, and the id
// must be stored before the login, which reads it from the profile.
void TabrelProfileManager::handleAnonProfileResponse(const std::string& body) {
    engine::ValueMap answer;
    if (!succeeded("anonymous profile", body, answer)) {
        return;
    }
    const std::string userId = stringMember(answer, "userId");
    const std::string userName = stringMember(answer, "userName");
    if (!userId.empty()) {
        _userProfile->setID(userId);
    }
    if (!userName.empty()) {
        _userProfile->setUserName(userName);
    }
    _userProfile->saveData();
    userLogin(false);
}

// Three outcomes follow a successful update. Without "newUserId" the login uses the present id;
// with a non-empty one that id is stored first, and the login uses it. If the member is there but
// empty or not a string, neither the id nor the login state changes.
void TabrelProfileManager::handleProfileUpdate(const std::string& body) {
    engine::ValueMap answer;
    if (!succeeded("profile update", body, answer)) {
        return;
    }
    if (answer.find("newUserId") == answer.end()) {
        userLogin(true);
        return;
    }
    const std::string newUserId = stringMember(answer, "newUserId");
    if (!newUserId.empty()) {
        _userProfile->setID(newUserId);
        _userProfile->saveData();
        userLogin(true);
    }
}

// Clears the flag only on success, so a rejected login after an update still reads as pending.
void TabrelProfileManager::handleUserLogin(const std::string& body) {
    engine::ValueMap answer;
    if (succeeded("login", body, answer)) {
        loginAfterUpdate = false;
    }
}

// The event carries no data; it only says that the server accepted a score.
void TabrelProfileManager::handleUpdateScore(const std::string& body) {
    engine::ValueMap answer;
    if (succeeded("score upload", body, answer)) {
        dispatch("SCORES_UPLOADED_EVENT");
    }
}

// Unlike the other handlers this one does not look for a "status" member: whatever parses as JSON
// is passed to the listeners, who must check its shape themselves.
void TabrelProfileManager::handleFetchLeaderboard(const std::string& body) {
    engine::Value document;
    std::string problem;
    if (!engine::JsonText::parse(body, document, problem)) {
        ignored("leaderboard", "it is not JSON: ", problem);
        return;
    }
    // The listener may read the document only during the dispatch.
    dispatch("LEADERBOARD_FETCHED_EVENT", &document);
}
