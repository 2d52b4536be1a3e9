// The economy kit's store: the checked catalogue and the player's balances of its currencies
// and goods, in "economy.sqlite" in the writable directory (WAL, checkpoints off the main
// thread, like the stored settings). A purchase takes the price and adds the unit in one
// transaction, or changes nothing. One per process (getInstance); thread-safe.
//
// The secret given to initialize() keys an integrity tag on every balance: a balance changed
// outside the game reads 0 (one error line names the item) until the next write tags it anew.
// The secret is never logged nor written anywhere, and it must stay the same from launch to
// launch: with another secret every stored balance reads as tampered, so 0. The tag catches an
// edited balance, not an older copy of the file put back (its rows carry their own valid tags).
#pragma once

#include "economy/BalanceSigner.h"
#include "economy/Error.h"
#include "economy/StoreAssets.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/storage/SqliteDatabase.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace economy {

class Store {
public:
    static Store* getInstance();

    // A store on its own file; "" means "economy.sqlite" in the writable directory as it is at
    // first use. Tests make several on one file; the game uses getInstance().
    explicit Store(std::string path = "");
    // Closes the file (the process-wide one at exit).
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Checks the catalogue (ids present and unique, every price and pack in a currency of the
    // catalogue, categories naming its goods) and keeps a reference to it. A bad catalogue or
    // an empty secret gives one error line and leaves the store not initialised (every call
    // then fails with NOT_INITIALISED). No option is known yet; others are warned about.
    bool initialize(const std::string& secret, StoreAssets* assets,
                    const engine::ValueMap& options);
    bool isInitialised();
    // The catalogue in use, or null.
    StoreAssets* getAssets();

    // The balance of a currency or good, 0 on any error.
    int getBalance(const std::string& itemId, Error& error);
    // One unit of a good priced in a currency: NOT_ENOUGH, with nothing changed, when the
    // currency's balance is below the price.
    bool buy(const std::string& itemId, Error& error);
    // Raises a balance by amount (>= 0); INVALID_AMOUNT when negative or past the int range.
    bool give(const std::string& itemId, int amount, Error& error);
    // Lowers a balance by amount (>= 0); NOT_ENOUGH, with nothing changed, when the balance is
    // below it.
    bool take(const std::string& itemId, int amount, Error& error);

    // A checkpoint on the caller's thread, for moments when no frame waits.
    bool checkpointNow();
    // Closes the file; the next use opens this one ("" for the default). The catalogue stays.
    void setFile(const std::string& path);
    // Closes the file; the next use opens "economy.sqlite" in the writable directory as it is
    // then. The catalogue and secret stay.
    void reopenForTests() { setFile(""); }
    // Closes the file now (the next use opens it again).
    void shutdown();
    std::string getFilePath();
    engine::SqliteDatabase& databaseForTests();

private:
    enum class Kind { CURRENCY, GOOD, PACK };
    struct Item {
        Kind kind = Kind::CURRENCY;
        std::string priceItemId; // GOOD: the currency it is bought with
        int64_t price = 0;
    };
    struct Balance {
        int64_t value = 0;
        bool ok = false; // read without a storage failure
    };

    bool check(StoreAssets* assets, std::string& problem,
               std::unordered_map<std::string, Item>& items) const;
    engine::SqliteDatabase& database();
    std::string resolvedPath() const;
    // With the lock held. A balance whose tag does not match reads 0.
    const Item* find(const std::string& itemId, Error& error);
    Balance readBalance(const std::string& itemId, Error& error);
    bool writeBalance(const std::string& itemId, int64_t value, Error& error);
    bool change(const std::string& itemId, int64_t delta, Error& error);
    void storageFailed(int code, const std::string& itemId, Error& error);

    std::mutex lock_;
    std::string path_;
    engine::SqliteDatabase database_;
    bool initialised_ = false;
    engine::RefPtr<StoreAssets> assets_;
    std::unordered_map<std::string, Item> items_;
    BalanceSigner signer_;
    std::unordered_set<std::string> reportedTampered_; // one error line per tampered balance
};

} // namespace economy
