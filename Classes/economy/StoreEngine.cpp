/*
 * Puts one facade over two stores: balance, buy, take and give calls go to the economy kit, while
 * flags and counters go to the stored settings. A kit error from a buy, take or give ends here as
 * a log line and a plain false, so screens need no error type. The shared instance is built on
 * first use from the two process-wide stores; the other constructor accepts any pair and keeps
 * only pointers, so both must outlive the engine.
 */
#include "economy/StoreEngine.h"

#include "economy/Store.h"
#include "engine/base/Log.h"
#include "engine/storage/StoredSettings.h"
#include "online/GPGSManager.h"

#include <limits>

namespace {

// A refused purchase is the player's everyday "not enough coins"; anything else is a fault.
bool refused(const char* operation, const economy::Error& error) {
    engine::LogLevel level = error.code == economy::ErrorCode::NOT_ENOUGH ? engine::LogLevel::WARN
                                                                          : engine::LogLevel::ERROR;
    engine::Log::write(level, StoreEngine::kErrorTag, "%s refused: %s", operation,
                       error.message.c_str());
    // The constant false lets callers write "call || refused(...)": a success short-circuits and
    // logs nothing, a failure logs and becomes the result.
    return false;
}

} // namespace

StoreEngine* StoreEngine::getInstance() {
    // Never destroyed: screens may still call it while the process ends.
    static StoreEngine* instance = [] {
        auto* made = new StoreEngine();
        made->init();
        return made;
    }();
    return instance;
}

StoreEngine::StoreEngine()
    : StoreEngine(*economy::Store::getInstance(), *engine::StoredSettings::getInstance()) {}

StoreEngine::StoreEngine(economy::Store& store, engine::StoredSettings& settings)
    : store_(&store), settings_(&settings) {}

StoreEngine::~StoreEngine() = default;

int StoreEngine::getItem(const std::string& itemId) {
    // The error is dropped on purpose of the signature: callers get a number only, and a failed
    // lookup adds no line here.
    economy::Error ignored;
    return store_->getBalance(itemId, ignored);
}

bool StoreEngine::buyItem(const std::string& itemId) {
    economy::Error error;
    return store_->buy(itemId, error) || refused("buy", error);
}

bool StoreEngine::takeItem(const std::string& itemId, int amount) {
    economy::Error error;
    return store_->take(itemId, amount, error) || refused("take", error);
}

bool StoreEngine::giveItem(const std::string& itemId, int amount) {
    economy::Error error;
    return store_->give(itemId, amount, error) || refused("give", error);
}

bool StoreEngine::getLevel(const std::string& key) {
    return settings_->getBool(key, false);
}

// District flags, social flags and counters share one settings object and get no prefix, so a key
// must not serve two of them.
void StoreEngine::setLevel(const std::string& key, bool value) {
    settings_->setBool(key, value);
}

bool StoreEngine::getSocial(const std::string& key) {
    return settings_->getBool(key, false);
}

void StoreEngine::setSocial(const std::string& key, bool value) {
    settings_->setBool(key, value);
}

void StoreEngine::addCount(const std::string& key) {
    int count = settings_->getInt(key, 0);
    // A stored 4 becomes 5, but 2147483647 stays put, because adding one would overflow a signed
    // int.
    if (count < std::numeric_limits<int>::max()) {
        settings_->setInt(key, count + 1);
    }
}

int StoreEngine::getCount(const std::string& key) {
    return settings_->getInt(key, 0);
}

void StoreEngine::setCount(const std::string& key, int value) {
    settings_->setInt(key, value);
}

int StoreEngine::getGamesFailNo() const {
    return gamesFailNo_;
}

void StoreEngine::setGamesFailNo(int value) {
    gamesFailNo_ = value;
}

void StoreEngine::showLeaderBoard(const std::string& leaderboardId) {
    GPGSManager::ShowLeaderboard(leaderboardId.c_str());
}
