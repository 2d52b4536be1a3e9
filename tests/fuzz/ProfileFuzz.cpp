// Server answers and the stored profile text come from outside: any bytes handed to the profile
// client's answer handlers, to the social-profile callback or to the profile loader must leave a
// usable profile and never crash. The first byte picks the way in; the rest is the text.

#include "engine/assets/FileUtils.h"
#include "engine/base/Config.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/storage/StoredSettings.h"
#include "online/TabrelProfileManager.h"
#include "online/UserProfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void setUpOnce() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    engine::Log::setLevel(engine::LogLevel::NONE);
    std::string pattern = (std::filesystem::temp_directory_path() / "vv-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    engine::FileUtils::getInstance()->setWritablePath(pattern);
    engine::StoredSettings::getInstance()->reopenForTests();
    // Not http: the requests the handlers send fail at once, without a transfer.
    engine::Config::getInstance().set("tabrel.baseUrl", "fuzz://server/");
    engine::Director::getInstance();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    setUpOnce();
    const uint8_t way = data[0] % 7;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    if (way == 6) {
        engine::StoredSettings::getInstance()->setString("UserProfile", text);
        // The client keeps the profile it was made with: forget both.
        TabrelProfileManager::resetForTests();
        UserProfile::resetForTests();
        UserProfile* profile = UserProfile::getInstance();
        if (profile->getPushId().size() + profile->getID().size() > text.size()) {
            __builtin_trap(); // loaded text must come from the stored text
        }
        profile->saveData();
        return 0;
    }

    TabrelProfileManager::setGameID("0123456789abcdef01234567");
    TabrelProfileManager* client = TabrelProfileManager::getInstance();
    if (way == 5) {
        client->fetchDetailsFBCallback(text);
    } else {
        const std::string base = TabrelProfileManager::getBaseUrl() + "apps/";
        const std::string tags[] = {base + "0123456789abcdef01234567/user", base + "user",
                                    base + "user/login", TabrelProfileManager::getScoreUrl(),
                                    TabrelProfileManager::getScoreUrl()};
        auto* request = new engine::HttpRequest();
        request->setTag(tags[way]);
        request->setRequestType(way == 4 ? engine::HttpRequest::Type::GET
                                         : engine::HttpRequest::Type::POST);
        auto* response = new engine::HttpResponse(request);
        response->setSucceed(true);
        response->setResponseCode(200);
        response->setResponseData(std::vector<char>(text.begin(), text.end()));
        client->onHttpRequestCompleted(engine::HttpClient::getInstance(), response);
        response->release();
        request->release();
    }
    engine::HttpClient::getInstance()->cancelAll();
    // The client hands results over in the next frame: run it, or every input leaves a queued
    // delivery behind (and libFuzzer's leak check after each unbalanced input slows it 50-fold).
    engine::Director::getInstance()->getScheduler()->update(0);
    return 0;
}
