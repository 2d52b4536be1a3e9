// The economy kit's store: the checked catalogue and the player's balances of its currencies
// and goods, in "economy.sqlite" in the writable directory (WAL, checkpoints off the main
// thread, like the stored settings). A purchase takes the price and adds the unit in one
// transaction, or changes nothing. One per process (getInstance); thread-safe.
//
// The secret given to initialize() keys an integrity tag on every balance: a balance changed
// outside the game reads 0 (one error line names the item) until the next write tags it anew.
// The secret is never logged nor written anywhere, and it must stay the same from launch to
// launch. A secret that verifies none of the stored balances is not theirs (another install's,
// or a stand-in for a lost one): every balance then reads 0 and the store is read-only, so that
// nothing tagged with the right secret is ever overwritten. The tag catches an edited balance,
// not an older copy of the file put back (its rows carry their own valid tags): it is evidence
// of casual edits, not a guard against the player, whose machine holds the secret too.
//
// Read-only (isReadOnly): every buy, give and take is refused with READ_ONLY and nothing is
// written; a file that cannot be written is read as it is. Failures are handed back in the
// Error, for the caller to log; the store logs only what it does on its own (a damaged file moved
// aside, a balance that does not verify, a secret that verifies nothing).
//
// Its file is handled as every store's (engine::SqliteStore: setFile, reopenForTests,
// checkpointNow...); closing or changing the file keeps the catalogue and the secret.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/storage/SqliteStore.h"
#include "goods/BalanceSigner.h"
#include "goods/Error.h"
#include "goods/StoreAssets.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace goods {

class Store : public engine::SqliteStore {
public:
    static Store* getInstance();

    // A store on its own file; "" means "economy.sqlite" in the writable directory as it is at
    // first use. Tests make several on one file; the game uses getInstance().
    explicit Store(std::string path = "");
    // Closes the file (the process-wide one at exit).
    ~Store() override;

    // Checks the catalogue (ids present and unique, every price and pack in a currency of the
    // catalogue, categories naming its goods) and keeps a reference to it. A bad catalogue or
    // an empty secret gives one error line and leaves the store not initialised (every call
    // then fails with NOT_INITIALISED). No option is known yet; others are warned about.
    bool initialize(const std::string& secret, StoreAssets* assets,
                    const engine::ValueMap& options);
    // Like initialize(), for a launch that has no secret it may use: the catalogue is checked
    // and kept, every balance reads 0 and every change is refused with READ_ONLY and the
    // reason (a few words, "economy.key is missing"). The caller logs why.
    bool initializeReadOnly(StoreAssets* assets, const std::string& reason);
    bool isInitialised();

    // How many balances the file holds and how many carry a tag made with this secret; for
    // choosing a secret before initialize(). Opens the file if need be. readable is false when
    // the balances cannot be read at all (then both counts are 0).
    struct SecretCheck {
        int stored = 0;
        int verified = 0;
        bool readable = true;
    };
    SecretCheck checkSecret(const std::string& secret);
    // Initialised, yet every change is refused: the file cannot be written, the secret verifies
    // none of the stored balances, or initializeReadOnly() said so. Opens the file if need be.
    bool isReadOnly();
    // Why (a few words, no secret), or "".
    std::string readOnlyReason();
    // Whether what changes now is kept for the next launch: initialised, not read-only, and on
    // the file rather than in memory.
    bool canStore();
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
    // With the lock held: forgets the catalogue and checks the new one into items, logging why
    // it cannot be used.
    bool startOver(StoreAssets* assets, std::unordered_map<std::string, Item>& items);
    // A fresh file: its balances are checked against the secret again.
    void fileOpened() override;
    // With the lock held, once the store is initialised and its file open: whether its secret
    // verifies the stored balances (none stored counts as yes); one error line when it does
    // not.
    void checkKey();
    // The reason changes are refused, or "" (checks the key first).
    const std::string& refusal();
    SecretCheck countVerified(const BalanceSigner& signer);
    // With the lock held. A balance whose tag does not match reads 0.
    const Item* find(const std::string& itemId, Error& error);
    Balance readBalance(const std::string& itemId, Error& error);
    bool writeBalance(const std::string& itemId, int64_t value, Error& error);
    bool giveOrTake(const std::string& itemId, int amount, bool giving, Error& error);
    // Runs writes() in one write transaction, committed when it returns true.
    template <typename Writes>
    bool inTransaction(const std::string& itemId, Error& error, Writes writes);
    // Inside the transaction: false, with the error set, when nothing may be written.
    bool change(const std::string& itemId, int64_t delta, Error& error);
    bool payFor(const std::string& itemId, const std::string& currency, int64_t price,
                Error& error);
    void storageFailed(int code, const std::string& itemId, Error& error);
    bool refuseChange(const std::string& itemId, Error& error);

    bool initialised_ = false;
    engine::RefPtr<StoreAssets> assets_;
    std::unordered_map<std::string, Item> items_;
    BalanceSigner signer_;
    std::unordered_set<std::string> reportedTampered_; // one error line per tampered balance
    bool keyChecked_ = false; // checkKey() ran on this file with this secret
    bool keyFits_ = true;     // the secret verifies the stored balances (or there are none)
    std::string givenReason_; // initializeReadOnly()'s
    std::string reason_;      // refusal()'s answer
};

} // namespace goods
