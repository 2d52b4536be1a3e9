/*
 * Keeps one tagged balance row per item in SQLite and changes rows only inside a write
 * transaction. Public calls take lock_ and then use private helpers that expect it held; a helper
 * must not call a public method, since std::mutex cannot be locked twice by one thread. A change
 * passes find() for the catalogue, inTransaction() for the read-only refusal and the begin, then
 * change() or payFor(), which go through readBalance() and writeBalance(). One of the two
 * initialize calls has to succeed first, and the secret is compared with the stored rows only when
 * a later call needs the file.
 */
#include "goods/Store.h"

#include "engine/base/Log.h"
#include "engine/storage/SqliteTransaction.h"

#include <sqlite3.h>

#include <cstdlib>
#include <limits>
#include <string_view>
#include <utility>

namespace goods {

namespace {

const char* const kTag = "economy";
const char* const kFileName = "economy.sqlite";

// The column order matters: readBalance() takes balance as column 0 and tag as column 1, while
// countVerified() expects the id first in the statement below.
const char* const kSelectSql = "SELECT balance, tag FROM balances WHERE item_id = ?1";
const char* const kSelectAllSql = "SELECT item_id, balance, tag FROM balances";
// item_id is the primary key, so one statement serves both the first write of an item and every
// later one.
const char* const kReplaceSql = "INSERT OR REPLACE INTO balances (item_id, balance, tag) "
                                "VALUES (?1, ?2, ?3)";

// Built on first call, so it is ready even for a Store constructed before this file's own globals.
const engine::SqliteSchema& schema() {
    static const engine::SqliteSchema shape{
        "economy",
        {{"balances", {"item_id", "balance", "tag"}}},
        {"CREATE TABLE balances (item_id TEXT PRIMARY KEY NOT NULL, balance INTEGER NOT NULL, "
         "tag BLOB NOT NULL) WITHOUT ROWID"}};
    return shape;
}

// Balances are handed out as int, so 2147483647 is the ceiling. The constant is 64-bit so that
// sums are compared before they could wrap.
const int64_t kMaxBalance = std::numeric_limits<int>::max();

} // namespace

#define ECONOMY_ERROR(...) ::engine::Log::write(::engine::LogLevel::ERROR, kTag, __VA_ARGS__)

Store* Store::getInstance() {
    // Never destroyed, as every process-wide object (docs/architecture.md); its file is closed at
    // exit.
    static Store* instance = [] {
        // The initialiser of a function-local static runs once even when threads race here, so
        // only one exit handler is registered. The handler captures nothing, as atexit takes a
        // plain function pointer.
        auto* store = new Store();
        std::atexit([] { Store::getInstance()->shutdown(); });
        return store;
    }();
    return instance;
}

Store::Store(std::string path) : SqliteStore(std::move(path), kFileName, schema()) {}

Store::~Store() = default;

// ---- the catalogue ---------------------------------------------------------------------------

bool Store::check(StoreAssets* assets, std::string& problem,
                  std::unordered_map<std::string, Item>& items) const {
    // The lists are checked in order of dependence: currencies first, so that prices and packs can
    // be looked up, and goods before the categories that name them. The first problem ends the
    // check and may leave items half filled, so callers pass a local map.
    if (!assets) {
        problem = "no catalogue was given";
        return false;
    }
    auto add = [&](const VirtualItem* item, Kind kind, const char* what) {
        const std::string& id = item->getItemId();
        // A std::string can hold a zero byte, at which the log's c_str() output would stop. The
        // message gives the item's name because the id is of no use.
        if (id.empty() || id.find('\0') != std::string::npos) {
            problem =
                std::string("the ") + what + " \"" + item->getName() + "\" has no usable item id";
            return false;
        }
        // emplace() leaves an existing entry alone and reports false. All kinds share one map, so
        // a good and a currency cannot both be called "coins".
        if (!items.emplace(id, Item{kind, "", 0}).second) {
            problem = "the item id \"" + id + "\" is used twice";
            return false;
        }
        return true;
    };
    for (VirtualCurrency* currency : assets->getCurrencies()) {
        if (!add(currency, Kind::CURRENCY, "currency")) {
            return false;
        }
    }
    // Being in the map is not enough: goods are in it too, and a "helmet" priced in "gun" must be
    // refused.
    auto isCurrency = [&](const std::string& id) {
        auto found = items.find(id);
        return found != items.end() && found->second.kind == Kind::CURRENCY;
    };
    std::unordered_set<std::string> goodsNames;
    for (SingleUseVG* good : assets->getGoods()) {
        if (!add(good, Kind::GOOD, "good")) {
            return false;
        }
        const PurchaseWithVirtualItem* price = good->getPurchase();
        if (!price) {
            problem = "the good \"" + good->getItemId() + "\" has no price";
            return false;
        }
        if (!isCurrency(price->getTargetItemId())) {
            problem = "the good \"" + good->getItemId() + "\" is priced in \"" +
                      price->getTargetItemId() + "\", which is not a currency of the catalogue";
            return false;
        }
        // A price of 0 passes, which makes a free good.
        if (price->getAmount() < 0) {
            problem = "the good \"" + good->getItemId() + "\" has a negative price";
            return false;
        }
        // Finds the entry add() has just made. Currencies and packs keep the empty price they were
        // added with.
        Item& item = items[good->getItemId()];
        item.priceItemId = price->getTargetItemId();
        item.price = price->getAmount();
        goodsNames.insert(good->getName());
    }
    for (VirtualCurrencyPack* pack : assets->getCurrencyPacks()) {
        if (!add(pack, Kind::PACK, "currency pack")) {
            return false;
        }
        // Unlike a price, a pack's amount may not be 0.
        if (!isCurrency(pack->getCurrencyItemId()) || pack->getCurrencyAmount() <= 0) {
            problem = "the currency pack \"" + pack->getItemId() +
                      "\" must hold a positive amount of a currency of the catalogue";
            return false;
        }
    }
    for (VirtualCategory* category : assets->getCategories()) {
        // Categories refer to goods by name, not id. Two goods may share a name, since only ids
        // have to be unique.
        for (const std::string& name : category->getGoodsNames()) {
            if (!goodsNames.count(name)) {
                problem = "the category \"" + category->getName() + "\" lists \"" + name +
                          "\", which is not the name of a good";
                return false;
            }
        }
    }
    return true;
}

bool Store::startOver(StoreAssets* assets, std::unordered_map<std::string, Item>& items) {
    // The old catalogue goes before the new one is checked, so a failed second initialisation
    // leaves the store uninitialised instead of running on the earlier catalogue.
    initialised_ = false;
    assets_.reset();
    items_.clear();
    reportedTampered_.clear();
    std::string problem;
    if (!check(assets, problem, items)) {
        ECONOMY_ERROR("the catalogue cannot be used: %s; the store is not initialised",
                      problem.c_str());
        return false;
    }
    return true;
}

bool Store::initialize(const std::string& secret, StoreAssets* assets,
                       const engine::ValueMap& options) {
    std::lock_guard<std::mutex> guard(lock_);
    // Resets what an earlier initialisation decided: the new secret gets its own check, and a
    // store that was read-only for a given reason can become writable.
    keyChecked_ = false;
    keyFits_ = true;
    givenReason_.clear();
    for (const auto& [name, value] : options) {
        engine::Log::write(engine::LogLevel::WARN, kTag, "unknown store option \"%s\" ignored",
                           name.c_str());
    }
    std::unordered_map<std::string, Item> items;
    if (!startOver(assets, items)) {
        return false;
    }
    if (secret.empty()) {
        ECONOMY_ERROR("no secret was given; the store is not initialised");
        return false;
    }
    if (!signer_.setSecret(secret)) {
        ECONOMY_ERROR("libcrypto cannot make balance tags; the store is not initialised");
        return false;
    }
    // Members are filled only once the catalogue and the secret are both accepted. Whether the
    // secret fits the stored balances is left to checkKey().
    items_ = std::move(items);
    assets_ = assets;
    initialised_ = true;
    return true;
}

bool Store::initializeReadOnly(StoreAssets* assets, const std::string& reason) {
    std::lock_guard<std::mutex> guard(lock_);
    std::unordered_map<std::string, Item> items;
    if (!startOver(assets, items)) {
        return false;
    }
    items_ = std::move(items);
    assets_ = assets;
    // The reason must not stay empty: refusal() and fileOpened() recognise this mode by
    // givenReason_ having text.
    givenReason_ = reason.empty() ? "the store is read-only for this launch" : reason;
    // Marked as checked so that checkKey() does not run and judge the file by whatever signer_
    // holds from before.
    keyChecked_ = true;
    keyFits_ = false; // no secret: nothing can be verified, so nothing may be written
    initialised_ = true;
    return true;
}

bool Store::isInitialised() {
    std::lock_guard<std::mutex> guard(lock_);
    return initialised_;
}

Store::SecretCheck Store::countVerified(const BalanceSigner& signer) {
    SecretCheck found;
    engine::SqliteStatement select = database().statement(kSelectAllSql);
    // A statement that could not be prepared puts its error code in rc, so the loop is skipped and
    // the failure branch below handles it.
    int rc = select.isValid() ? select.step() : database_.errorCode();
    for (; rc == SQLITE_ROW; rc = select.step()) {
        ++found.stored;
        std::string itemId(select.columnBlob(0));
        // SQLite lets an INTEGER column hold text and would convert it on reading, so the stored
        // type is tested before the value.
        if (select.columnType(1) == SQLITE_INTEGER &&
            signer.verify(itemId, select.columnInt64(1), select.columnBlob(2))) {
            ++found.verified;
        }
    }
    // An error part way discards the counts: three good rows followed by a failed step give 0 and
    // 0, not 3 and 3.
    if (rc != SQLITE_DONE) {
        found = SecretCheck{0, 0, false};
    }
    return found;
}

Store::SecretCheck Store::checkSecret(const std::string& secret) {
    std::lock_guard<std::mutex> guard(lock_);
    // A signer of its own lets a candidate secret be tried without replacing the one in signer_.
    BalanceSigner signer;
    signer.setSecret(secret); // when it fails nothing verifies, which is the answer then too
    return countVerified(signer);
}

void Store::checkKey() {
    if (keyChecked_ || !initialised_) {
        return;
    }
    engine::SqliteDatabase& db = database(); // opening starts the check afresh
    // Set after database(), because opening the file can run fileOpened(), which clears the flag;
    // set earlier, it would be lost and the check repeated.
    keyChecked_ = true;
    SecretCheck found = countVerified(signer_);
    // One matching row is enough. With 5 stored and 0 verified the secret does not fit; with 5 and
    // 1 it does, and the other four read 0 one by one; with none stored it fits.
    keyFits_ = !(found.stored > 0 && found.verified == 0);
    if (!keyFits_) {
        ECONOMY_ERROR("none of the %d balances in %s carries a tag of this secret, so it is not "
                      "the one they were stored with; they read 0 and are kept as they are: "
                      "nothing is bought, given or taken until that secret is back",
                      found.stored, db.getPath().c_str());
    }
}

const std::string& Store::refusal() {
    // The file is opened first, since that can reset the key check that follows.
    engine::SqliteDatabase& db = database();
    checkKey();
    // Asked before keyFits_, which is false in this mode too and would give the wrong reason.
    if (!givenReason_.empty()) {
        reason_ = givenReason_;
    } else if (!keyFits_) {
        reason_ = "the secret is not the one the stored balances were tagged with";
    } else if (db.isReadOnly()) {
        reason_ = db.getPath() + " cannot be written";
    } else {
        reason_.clear();
    }
    return reason_;
}

// True means refused, with the error set; false lets the change go on.
bool Store::refuseChange(const std::string& itemId, Error& error) {
    const std::string& why = refusal();
    if (why.empty()) {
        return false;
    }
    error.set(ErrorCode::READ_ONLY, "the balance of \"" + itemId + "\" is kept as it is: " + why);
    return true;
}

bool Store::isReadOnly() {
    std::lock_guard<std::mutex> guard(lock_);
    // The test of initialised_ comes first, so an uninitialised store answers without opening its
    // file.
    return initialised_ && !refusal().empty();
}

std::string Store::readOnlyReason() {
    std::lock_guard<std::mutex> guard(lock_);
    return initialised_ ? refusal() : std::string();
}

bool Store::canStore() {
    std::lock_guard<std::mutex> guard(lock_);
    // refusal() opens the file, so isPersistent() is asked only after that.
    return initialised_ && refusal().empty() && database_.isPersistent();
}

StoreAssets* Store::getAssets() {
    std::lock_guard<std::mutex> guard(lock_);
    // The caller gets a plain pointer; the store's own reference to the catalogue is dropped by
    // the next initialisation.
    return assets_.get();
}

const Store::Item* Store::find(const std::string& itemId, Error& error) {
    if (!initialised_) {
        error.set(ErrorCode::NOT_INITIALISED,
                  "the store is not initialised (Store::initialize with the catalogue first)");
        return nullptr;
    }
    auto found = items_.find(itemId);
    if (found == items_.end()) {
        error.set(ErrorCode::UNKNOWN_ITEM, "no item \"" + itemId + "\" in the catalogue");
        return nullptr;
    }
    if (found->second.kind == Kind::PACK) {
        error.set(ErrorCode::UNKNOWN_ITEM,
                  "\"" + itemId + "\" is a currency pack, which has no balance: use its currency");
        return nullptr;
    }
    // Points into items_, so it holds only until the catalogue is replaced; callers use it under
    // the lock.
    return &found->second;
}

// ---- the file --------------------------------------------------------------------------------

void Store::fileOpened() {
    reportedTampered_.clear();
    // With a secret, the new file must be checked again. In the mode without one the flag stays
    // true and keyFits_ stays false, so balances go on reading 0.
    keyChecked_ = !givenReason_.empty();
}

void Store::storageFailed(int code, const std::string& itemId, Error& error) {
    // The message and path are taken before recoverIfDamaged(), which may move the file aside and
    // so change what the database reports.
    std::string message = database_.errorMessage();
    error.set(ErrorCode::STORAGE, "the balance of \"" + itemId + "\" in " + database_.getPath() +
                                      " cannot be read or stored: " + message);
    recoverIfDamaged(code, message); // logs its own line
}

// Only a storage failure gives ok false. A missing row, a secret that does not fit and a bad tag
// all give 0 with ok true, so change() can tell a real 0 from a balance it could not read and must
// not overwrite.
Store::Balance Store::readBalance(const std::string& itemId, Error& error) {
    int rc = SQLITE_OK;
    int64_t value = 0;
    bool genuine = false;
    {
        engine::SqliteStatement select = database().statement(kSelectSql);
        rc = select.isValid() ? select.bind(1, itemId).step() : database_.errorCode();
        if (rc == SQLITE_DONE) {
            return {0, true}; // never written: every balance starts at 0
        }
        if (rc == SQLITE_ROW) {
            value = select.columnInt64(0);
            // The item id is checked along with the value, as writeBalance() signs the two
            // together.
            genuine = select.columnType(0) == SQLITE_INTEGER &&
                      signer_.verify(itemId, value, select.columnBlob(1));
        }
    }
    if (rc != SQLITE_ROW) {
        storageFailed(rc, itemId, error);
        return {0, false};
    }
    // Placed after the failure test, so a read error is still reported, and before the tag test,
    // so a wrong secret does not log a line for each item.
    if (!keyFits_) {
        return {0, true}; // the secret's one line said so
    }
    if (!genuine) {
        // insert() reports true only the first time, which keeps repeated reads from filling the
        // log.
        if (reportedTampered_.insert(itemId).second) {
            ECONOMY_ERROR("the balance of \"%s\" in %s was changed outside the game (its tag "
                          "does not match); it reads 0 until it next changes",
                          itemId.c_str(), database_.getPath().c_str());
        }
        return {0, true};
    }
    return {value, true};
}

bool Store::writeBalance(const std::string& itemId, int64_t value, Error& error) {
    BalanceSigner::Tag tag = signer_.sign(itemId, value);
    int rc = SQLITE_OK;
    {
        engine::SqliteStatement replace = database().statement(kReplaceSql);
        rc = replace.isValid()
                 ? replace.bind(1, itemId).bind(2, value).bindBlob(3, tag.data(), tag.size()).step()
                 : database_.errorCode();
    }
    if (rc != SQLITE_DONE) {
        storageFailed(rc, itemId, error);
        return false;
    }
    // The row has a fresh tag now, so if it is altered again later that is logged again.
    reportedTampered_.erase(itemId);
    return true;
}

// A change the store may not make is refused before anything is written; a failed begin or
// commit is a storage failure of the item. When writes() returns false (its error set), what it
// wrote is rolled back.
template <typename Writes>
bool Store::inTransaction(const std::string& itemId, Error& error, Writes writes) {
    if (refuseChange(itemId, error)) {
        return false;
    }
    engine::SqliteTransaction transaction(database());
    int rc = transaction.beginResult();
    if (rc == SQLITE_OK) {
        // writes() has set its own error, such as NOT_ENOUGH; going on to storageFailed() would
        // replace it.
        if (!writes()) {
            return false;
        }
        rc = transaction.commit();
    }
    if (rc != SQLITE_OK) {
        storageFailed(rc, itemId, error);
        return false;
    }
    return true;
}

// ---- balances --------------------------------------------------------------------------------

int Store::getBalance(const std::string& itemId, Error& error) {
    std::lock_guard<std::mutex> guard(lock_);
    error.clear();
    if (!find(itemId, error)) {
        return 0;
    }
    // Sets keyFits_ before readBalance() looks at it. Changes get the same check through
    // refusal().
    checkKey();
    // The cast loses nothing, as change() and payFor() write only values from 0 to kMaxBalance.
    // After a failed read the value is 0 and the error tells why.
    return static_cast<int>(readBalance(itemId, error).value);
}

bool Store::change(const std::string& itemId, int64_t delta, Error& error) {
    Balance balance = readBalance(itemId, error);
    if (!balance.ok) {
        return false;
    }
    // Worked out in 64 bits: 2147483640 plus 10 gives 2147483650, which is refused below instead
    // of wrapping. A balance of 30 with a delta of -50 gives -20, reported as 30 being below 50. A
    // delta of 0 still writes the row and tags it anew.
    int64_t next = balance.value + delta;
    if (next < 0) {
        error.set(ErrorCode::NOT_ENOUGH, "the balance of \"" + itemId + "\" is " +
                                             std::to_string(balance.value) + ", below " +
                                             std::to_string(-delta));
        return false;
    }
    if (next > kMaxBalance) {
        error.set(ErrorCode::INVALID_AMOUNT,
                  "the balance of \"" + itemId + "\" would pass " + std::to_string(kMaxBalance));
        return false;
    }
    return writeBalance(itemId, next, error);
}

bool Store::give(const std::string& itemId, int amount, Error& error) {
    return giveOrTake(itemId, amount, true, error);
}

bool Store::take(const std::string& itemId, int amount, Error& error) {
    return giveOrTake(itemId, amount, false, error);
}

bool Store::giveOrTake(const std::string& itemId, int amount, bool giving, Error& error) {
    std::lock_guard<std::mutex> guard(lock_);
    error.clear();
    if (!find(itemId, error)) {
        return false;
    }
    // Without this test, taking -5 would raise the balance by 5. An amount of 0 is let through.
    if (amount < 0) {
        error.set(ErrorCode::INVALID_AMOUNT, std::string("cannot ") + (giving ? "give" : "take") +
                                                 " a negative amount of \"" + itemId + "\" (" +
                                                 std::to_string(amount) + ")");
        return false;
    }
    const int64_t delta = giving ? int64_t{amount} : -static_cast<int64_t>(amount);
    return inTransaction(itemId, error, [&] { return change(itemId, delta, error); });
}

bool Store::buy(const std::string& itemId, Error& error) {
    std::lock_guard<std::mutex> guard(lock_);
    error.clear();
    const Item* good = find(itemId, error);
    if (!good) {
        return false;
    }
    // find() has already turned packs away, so what fails here is a currency.
    if (good->kind != Kind::GOOD) {
        error.set(ErrorCode::UNKNOWN_ITEM,
                  "\"" + itemId + "\" is a currency, not a good that can be bought");
        return false;
    }
    // Both balances are read and written under one write lock: the price leaves and the unit
    // arrives in the same commit, or neither does.
    const std::string currency = good->priceItemId;
    const int64_t price = good->price;
    return inTransaction(itemId, error, [&] { return payFor(itemId, currency, price, error); });
}

bool Store::payFor(const std::string& itemId, const std::string& currency, int64_t price,
                   Error& error) {
    Balance money = readBalance(currency, error);
    // The second read is skipped when the first failed, which keeps the first error; the default
    // Balance has ok false.
    Balance units = money.ok ? readBalance(itemId, error) : Balance{};
    if (!money.ok || !units.ok) {
        return false;
    }
    // A balance equal to the price is enough: 100 coins buy a good costing 100 and leave 0.
    if (money.value < price) {
        error.set(ErrorCode::NOT_ENOUGH, "\"" + itemId + "\" costs " + std::to_string(price) +
                                             " \"" + currency + "\"; the balance is " +
                                             std::to_string(money.value));
        return false;
    }
    if (units.value + 1 > kMaxBalance) {
        error.set(ErrorCode::INVALID_AMOUNT,
                  "the balance of \"" + itemId + "\" would pass " + std::to_string(kMaxBalance));
        return false;
    }
    // If the second write fails, the false result makes inTransaction() roll back the first. The
    // two rows always differ, because ids are unique across kinds, so neither write overwrites the
    // other.
    return writeBalance(currency, money.value - price, error) &&
           writeBalance(itemId, units.value + 1, error);
}

} // namespace goods
