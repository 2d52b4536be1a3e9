/*
 * Sends balances and trades to the goods store, and flags and counters to the stored settings,
 * while folding runs of the same refusal into few log lines. Buying, taking and giving share one
 * path: the store fills in an error, a failure goes to refused() and a success to succeeded().
 * Those two keep the shared record of the last refusal, so the outcome of one trade decides how
 * the next is logged. Balance reads join that record only on a storage error, and a good read
 * leaves it alone.
 */
#include "economy/StoreEngine.h"

#include "goods/Store.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/storage/StoredSettings.h"
#include "online/GPGSManager.h"

#include <limits>

namespace {

// A run of the same refusal gets a line with its count at least this often.
constexpr int64_t kRepeatReportSeconds = 60;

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
    : StoreEngine(*goods::Store::getInstance(), *engine::StoredSettings::getInstance()) {}

StoreEngine::StoreEngine(goods::Store& store, engine::StoredSettings& settings)
    : store_(&store), settings_(&settings) {}

StoreEngine::~StoreEngine() = default;

// Returns false in every case so that a caller can return its result directly. Example: a refusal
// at second 0 gets a line, those up to second 59 are only counted, and one at second 60 is counted
// too and then reported with the rest.
bool StoreEngine::refused(const char* operation, const std::string& itemId,
                          const goods::Error& error) {
    // The message is not part of the key: refusals that differ only in wording count as one run,
    // reported with the first one's message.
    const std::string kind =
        std::string(operation) + "/" + std::to_string(static_cast<int>(error.code)) + "/" + itemId;
    const int64_t now = engine::Clock::nowSeconds();
    if (kind == lastKind_) {
        ++repeats_;
        if (now - lastLineSeconds_ >= kRepeatReportSeconds) {
            reportRepeats();
            lastLineSeconds_ = now;
        }
        return false;
    }
    // Must come before the fields below are overwritten, since the report takes its level,
    // operation and message from them.
    reportRepeats();
    // A refused purchase is the player's everyday "not enough coins"; anything else is a fault.
    lastWarning_ = error.code == goods::ErrorCode::NOT_ENOUGH;
    lastKind_ = kind;
    lastOperation_ = operation;
    lastMessage_ = error.message;
    lastLineSeconds_ = now;
    engine::Log::write(lastWarning_ ? engine::LogLevel::WARN : engine::LogLevel::ERROR, kErrorTag,
                       "%s refused: %s", operation, error.message.c_str());
    return false;
}

void StoreEngine::reportRepeats() {
    if (repeats_ > 0) {
        engine::Log::write(lastWarning_ ? engine::LogLevel::WARN : engine::LogLevel::ERROR,
                           kErrorTag, "%s refused %ld more times: %s", lastOperation_.c_str(),
                           repeats_, lastMessage_.c_str());
    }
    repeats_ = 0;
}

// With the key cleared, the same refusal after a success gets a full line again instead of being
// counted as a repeat. Success with one item also ends a run about another.
void StoreEngine::succeeded() {
    reportRepeats();
    lastKind_.clear();
}

int StoreEngine::getItem(const std::string& itemId) {
    goods::Error error;
    const int balance = store_->getBalance(itemId, error);
    // Any other error is the ordinary answer of an economy that is off or an id it lacks.
    if (error.code == goods::ErrorCode::STORAGE) {
        // The result is ignored: the caller still gets the balance the store returned.
        refused("read", itemId, error);
    }
    return balance;
}

bool StoreEngine::buyItem(const std::string& itemId) {
    goods::Error error;
    if (!store_->buy(itemId, error)) {
        return refused("buy", itemId, error);
    }
    succeeded();
    return true;
}

bool StoreEngine::takeItem(const std::string& itemId, int amount) {
    goods::Error error;
    if (!store_->take(itemId, amount, error)) {
        return refused("take", itemId, error);
    }
    succeeded();
    return true;
}

bool StoreEngine::giveItem(const std::string& itemId, int amount) {
    goods::Error error;
    if (!store_->give(itemId, amount, error)) {
        return refused("give", itemId, error);
    }
    succeeded();
    return true;
}

bool StoreEngine::canSaveProgress() {
    return store_->canStore() && settings_->canStore();
}

bool StoreEngine::getLevel(const std::string& key) {
    return settings_->getBool(key, false);
}

void StoreEngine::setLevel(const std::string& key, bool value) {
    settings_->setBool(key, value);
}

bool StoreEngine::getSocial(const std::string& key) {
    return settings_->getBool(key, false);
}

void StoreEngine::setSocial(const std::string& key, bool value) {
    settings_->setBool(key, value);
}

// A counter at the largest int stays there, as adding one would overflow.
void StoreEngine::addCount(const std::string& key) {
    int count = settings_->getInt(key, 0);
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
