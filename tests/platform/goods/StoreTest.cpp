/*
 * Runs the store against a real SQLite file: buying, giving and taking, refusals, relaunches, rows
 * edited from outside and a process killed in mid-write. A relaunch is played by destroying one
 * store and opening another on the same file, mostly through the fixture's openStore. Refusals
 * show in two ways that the tests keep apart: a false result with an error code for the caller,
 * and error lines in the log, which are counted. Each row holds an item id, its balance and a tag
 * made with the secret, so several tests read or change rows directly to see what is really on
 * disk.
 */
#include "EconomyTest.h"
#include "engine/assets/FileUtils.h"
#include "engine/storage/StoredSettings.h"
#include "support/KillTrials.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>

using namespace goods;

namespace {

// The ids of the two currencies and four goods in createGameCatalogue; an item added there belongs
// here as well.
const char* const kAllItems[] = {"coins", "gems", "gun", "grenade", "helmet", "super_speed"};

// Runs SQL on the store's file from outside the game.
void editFile(const std::string& file, const std::string& sql) {
    // Opens a connection of its own. The callers have destroyed their store by then, so the edit
    // falls between two launches.
    sqlite3* outside = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &outside), SQLITE_OK);
    char* message = nullptr;
    // sqlite3_exec runs several statements separated by semicolons, which the edit that deletes
    // and inserts a row needs. The message stays null on success, and sqlite3_free accepts null.
    EXPECT_EQ(sqlite3_exec(outside, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(outside);
}

} // namespace

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class StoreTest : public EconomyTest {};

TEST_F(StoreTest, EveryBalanceOfAFreshInstallIsZero) {
    auto store = openStore();
    for (const char* item : kAllItems) {
        // The balance helper also expects no error, so an item without a stored row reads 0 as an
        // ordinary answer.
        EXPECT_EQ(balance(*store, item), 0) << item;
    }
}

TEST_F(StoreTest, ABuyNeedsTheWholePriceThenTakesItAndAddsOneUnit) {
    auto store = openStore();
    Error error;
    // One coin short of the gun's 7500, to test the limit from below.
    ASSERT_TRUE(store->give("coins", 7499, error));
    EXPECT_FALSE(store->buy("gun", error));
    EXPECT_EQ(error.code, ErrorCode::NOT_ENOUGH);
    EXPECT_EQ(balance(*store, "coins"), 7499);
    EXPECT_EQ(balance(*store, "gun"), 0);

    // Brings the balance to exactly 7500: a price equal to the balance can be paid and leaves 0.
    ASSERT_TRUE(store->give("coins", 1, error));
    EXPECT_TRUE(store->buy("gun", error)) << error.message;
    EXPECT_TRUE(error.ok());
    EXPECT_EQ(balance(*store, "coins"), 0);
    EXPECT_EQ(balance(*store, "gun"), 1);

    // Enough for the helmet at 2500 and one super_speed at 1500, with nothing over, so the second
    // super_speed has to fail.
    ASSERT_TRUE(store->give("coins", 4000, error));
    EXPECT_TRUE(store->buy("helmet", error));
    EXPECT_TRUE(store->buy("super_speed", error));
    EXPECT_FALSE(store->buy("super_speed", error)) << "1500 more with 0 left";
    EXPECT_EQ(balance(*store, "coins"), 0);
    EXPECT_EQ(balance(*store, "helmet"), 1);
    EXPECT_EQ(balance(*store, "super_speed"), 1);
    EXPECT_EQ(balance(*store, "gun"), 1);
}

TEST_F(StoreTest, GiveAndTakeMoveABalanceAndATakeBelowItChangesNothing) {
    auto store = openStore();
    Error error;
    EXPECT_TRUE(store->give("coins", 100, error));
    EXPECT_TRUE(store->give("grenade", 3, error));
    EXPECT_TRUE(store->take("coins", 30, error));
    EXPECT_EQ(balance(*store, "coins"), 70);

    // One more than the 70 left. The take is refused whole and does not stop at 0.
    EXPECT_FALSE(store->take("coins", 71, error));
    EXPECT_EQ(error.code, ErrorCode::NOT_ENOUGH);
    EXPECT_EQ(balance(*store, "coins"), 70);
    EXPECT_FALSE(store->take("helmet", 1, error)) << "a good never bought";
    EXPECT_EQ(error.code, ErrorCode::NOT_ENOUGH);

    // Taking the entire balance is allowed, and so is giving 0: zero is a valid amount, unlike the
    // negative ones in the next test.
    EXPECT_TRUE(store->take("coins", 70, error));
    EXPECT_TRUE(store->take("grenade", 1, error));
    EXPECT_TRUE(store->give("coins", 0, error));
    EXPECT_EQ(balance(*store, "coins"), 0);
    EXPECT_EQ(balance(*store, "grenade"), 2);
}

TEST_F(StoreTest, NegativeAmountsAndBalancesPastTheIntRangeAreRefused) {
    auto store = openStore();
    Error error;
    ASSERT_TRUE(store->give("coins", INT_MAX - 5, error));
    // The sum would be INT_MAX + 1. It has to be refused before it is stored, since getBalance
    // returns an int.
    EXPECT_FALSE(store->give("coins", 6, error));
    EXPECT_EQ(error.code, ErrorCode::INVALID_AMOUNT);
    // A negative give is not treated as a take, nor a negative take as a give; both are invalid
    // amounts.
    EXPECT_FALSE(store->give("coins", -1, error));
    EXPECT_EQ(error.code, ErrorCode::INVALID_AMOUNT);
    EXPECT_FALSE(store->take("coins", -1, error));
    EXPECT_EQ(error.code, ErrorCode::INVALID_AMOUNT);
    EXPECT_EQ(balance(*store, "coins"), INT_MAX - 5);
    // INT_MAX itself is still a valid balance, and reaching it with 5 shows that the refused calls
    // changed nothing.
    EXPECT_TRUE(store->give("coins", 5, error));
    EXPECT_EQ(balance(*store, "coins"), INT_MAX);
}

// Every operation refuses an id the catalogue lacks, and a buy refuses what is not a good.
TEST_F(StoreTest, AnItemTheCatalogueLacksIsRefusedByEveryOperation) {
    auto store = openStore();
    Error error;
    ASSERT_TRUE(store->give("coins", 9000, error));
    // Each entry makes one call and checks its result; the loop checks the code. Taking 0 is
    // refused here although 0 is a valid amount, because the id is unknown. "coins" is a known id
    // but not a good, so a buy reports it as unknown too, and "Coins" is the currency's name, not
    // its id.
    const std::vector<std::pair<const char*, std::function<void(Error&)>>> calls = {
        {"getBalance", [&](Error& e) { EXPECT_EQ(store->getBalance("diamonds", e), 0); }},
        {"buy", [&](Error& e) { EXPECT_FALSE(store->buy("diamonds", e)); }},
        {"give", [&](Error& e) { EXPECT_FALSE(store->give("diamonds", 5, e)); }},
        {"take", [&](Error& e) { EXPECT_FALSE(store->take("diamonds", 0, e)); }},
        {"buy a currency", [&](Error& e) { EXPECT_FALSE(store->buy("coins", e)); }},
        {"empty id", [&](Error& e) { EXPECT_FALSE(store->give("", 1, e)); }},
        {"id in other case", [&](Error& e) { EXPECT_FALSE(store->give("Coins", 1, e)); }},
    };
    for (const auto& [name, call] : calls) {
        // A new Error for every call, so that a code left by the one before cannot satisfy the
        // check.
        Error e;
        call(e);
        EXPECT_EQ(e.code, ErrorCode::UNKNOWN_ITEM) << name;
        EXPECT_FALSE(e.message.empty()) << name;
    }
    EXPECT_EQ(balance(*store, "coins"), 9000);
    EXPECT_TRUE(errors().empty()) << "an ordinary refusal is the caller's to log";
}

TEST_F(StoreTest, NothingWorksBeforeTheStoreIsInitialised) {
    // Neither constructing the store nor the four refused calls may create the file; the last line
    // of the test checks that.
    Store store(file());
    EXPECT_FALSE(store.isInitialised());
    Error error;
    EXPECT_EQ(store.getBalance("coins", error), 0);
    EXPECT_EQ(error.code, ErrorCode::NOT_INITIALISED);
    EXPECT_FALSE(store.give("coins", 10, error));
    EXPECT_EQ(error.code, ErrorCode::NOT_INITIALISED);
    EXPECT_FALSE(store.take("coins", 0, error));
    EXPECT_EQ(error.code, ErrorCode::NOT_INITIALISED);
    EXPECT_FALSE(store.buy("gun", error));
    EXPECT_EQ(error.code, ErrorCode::NOT_INITIALISED);
    EXPECT_FALSE(std::filesystem::exists(file())) << "no file before initialisation";
}

TEST_F(StoreTest, BalancesSurviveANewStoreOnTheSameFile) {
    {
        // The block destroys the first store before the second one opens. Of the 9000 coins the
        // grenade takes 5000, so 4000 must be read back.
        auto store = openStore();
        Error error;
        ASSERT_TRUE(store->give("coins", 9000, error));
        ASSERT_TRUE(store->buy("grenade", error));
        ASSERT_TRUE(store->give("gems", 4, error));
    }
    auto again = openStore();
    EXPECT_EQ(balance(*again, "coins"), 4000);
    EXPECT_EQ(balance(*again, "grenade"), 1);
    EXPECT_EQ(balance(*again, "gems"), 4);
    EXPECT_TRUE(errors().empty());
}

// A catalogue the store cannot trust: one error line each, and the store stays uninitialised.
TEST_F(StoreTest, ABadCatalogueIsRefusedWithOneErrorLine) {
    using Spoil = std::function<void(TestAssets&)>;
    // Each case adds one wrong entry to a catalogue that is otherwise accepted, so the refusal is
    // down to that entry. A price has to be in a currency: "gun" is a known id, but pricing
    // ammunition in it is refused all the same.
    const std::vector<std::pair<const char*, Spoil>> cases = {
        {"an id used twice", [](TestAssets& a) { a.addGood("Coin Gun", "coins", 10); }},
        {"a good priced in an unknown currency",
         [](TestAssets& a) { a.addGood("Shield", "shield", 10, "stars"); }},
        {"a good priced in a good", [](TestAssets& a) { a.addGood("Ammo", "ammo", 1, "gun"); }},
        {"a negative price", [](TestAssets& a) { a.addGood("Gift", "gift", -5); }},
        {"a good without a price",
         [](TestAssets& a) { a.goods.pushBack(SingleUseVG::create(nullptr, "Free", "", "free")); }},
        {"an empty id",
         [](TestAssets& a) { a.currencies.pushBack(VirtualCurrency::create("Stars", "", "")); }},
        {"a pack of an unknown currency",
         [](TestAssets& a) {
             a.packs.pushBack(VirtualCurrencyPack::create("Bag", "", "bag", 100, "stars"));
         }},
        {"a category naming no good",
         [](TestAssets& a) {
             // Categories list goods by name, such as "Gun", and not by item id; no good is named
             // "Jetpack".
             a.categories.pushBack(VirtualCategory::create("More", {"Jetpack"}));
         }},
    };
    for (const auto& [name, spoil] : cases) {
        SCOPED_TRACE(name);
        clearLog();
        Store store(file());
        // The test keeps a reference of its own, because the catalogue is changed after the first
        // initialisation and then passed in again.
        engine::RefPtr<TestAssets> assets = TestAssets::createGameCatalogue();
        // Succeeds first, so that the second call shows more than a refusal: a store that was
        // working gives up its earlier catalogue and refuses operations again.
        ASSERT_TRUE(store.initialize(kSecret, assets.get(), {}));
        spoil(*assets);
        EXPECT_FALSE(store.initialize(kSecret, assets.get(), {}));
        EXPECT_FALSE(store.isInitialised());
        EXPECT_EQ(store.getAssets(), nullptr);
        Error error;
        EXPECT_FALSE(store.give("coins", 1, error));
        EXPECT_EQ(error.code, ErrorCode::NOT_INITIALISED);
        EXPECT_EQ(errors().size(), 1u);
    }
    clearLog();
    Store store(file());
    EXPECT_FALSE(store.initialize(kSecret, nullptr, {}));
    EXPECT_FALSE(store.initialize("", TestAssets::createGameCatalogue(), {}));
    // The null catalogue and the refused secret add one line each.
    EXPECT_EQ(errors().size(), 2u);
}

TEST_F(StoreTest, ACurrencyPackIsPartOfTheCatalogueButHasNoBalance) {
    Store store(file());
    engine::RefPtr<TestAssets> assets = TestAssets::createGameCatalogue();
    assets->packs.pushBack(
        VirtualCurrencyPack::create("Sack", "1000 coins", "sack", 1000, "coins"));
    ASSERT_TRUE(store.initialize(kSecret, assets.get(), {}));
    Error error;
    // A pack is listed in the catalogue, yet only currencies and goods have balances, so its id
    // counts as unknown here.
    EXPECT_FALSE(store.give("sack", 1, error));
    EXPECT_EQ(error.code, ErrorCode::UNKNOWN_ITEM);
    EXPECT_EQ(store.getAssets()->getCurrencyPacks().size(), 1u);
}

// Each edit is made to the file from outside between two launches.
TEST_F(StoreTest, ABalanceEditedOutsideTheGameReadsZeroWithOneErrorUntilItNextChanges) {
    // Every edit leaves a tag that does not fit its row. In the second case coins and gems both
    // stand at 500, so the borrowed tag is wrong only because it was made for another item id.
    const std::vector<std::pair<const char*, std::string>> edits = {
        {"a new balance", "UPDATE balances SET balance = 999999 WHERE item_id = 'coins'"},
        {"another row's tag",
         "UPDATE balances SET tag = (SELECT tag FROM balances WHERE item_id = 'gems') "
         "WHERE item_id = 'coins'"},
        {"an empty tag", "UPDATE balances SET tag = x'' WHERE item_id = 'coins'"},
        {"the balance as text",
         "UPDATE balances SET balance = '500 coins' WHERE item_id = 'coins'"},
        {"a row written in", "DELETE FROM balances WHERE item_id = 'coins';"
                             "INSERT INTO balances VALUES ('coins', 800000, x'00')"},
    };
    for (const auto& [name, sql] : edits) {
        SCOPED_TRACE(name);
        // Each edit starts from a new file, so that the balance given in the last round does not
        // add to the 500.
        std::filesystem::remove(file());
        {
            auto store = openStore();
            Error error;
            ASSERT_TRUE(store->give("coins", 500, error));
            // Gems also serve as the balance that still verifies. If none did, the store would
            // turn read-only, as the next test shows, and the give further down would be refused.
            ASSERT_TRUE(store->give("gems", 500, error));
        }
        editFile(file(), sql);
        clearLog();
        auto store = openStore();
        EXPECT_EQ(balance(*store, "coins"), 0);
        // Read twice on purpose: the error line counted below must be written once, not at each
        // read.
        EXPECT_EQ(balance(*store, "coins"), 0);
        EXPECT_EQ(balance(*store, "gems"), 500) << "other balances are untouched";
        ASSERT_EQ(errors().size(), 1u) << "one line, however often it is read";
        EXPECT_NE(errors()[0].find("\"coins\""), std::string::npos) << errors()[0];

        Error error;
        // The give starts from the 0 that was read, not from the edited number, so the result is
        // 10 and not 1000009.
        EXPECT_TRUE(store->give("coins", 10, error));
        EXPECT_EQ(balance(*store, "coins"), 10);
        store.reset();
        auto again = openStore();
        EXPECT_EQ(balance(*again, "coins"), 10) << "the write tagged it anew";
        // Still the one line from before the give: the second store found a tag that fits.
        EXPECT_EQ(errors().size(), 1u);
    }
}

// A secret that verifies none of the stored balances is not theirs: with it nothing may write
// over them, or the first coin would replace 50,000 for good.
TEST_F(StoreTest, ASecretThatVerifiesNoStoredBalanceChangesNothingUntilTheirsIsBack) {
    {
        auto store = openStore();
        Error error;
        ASSERT_TRUE(store->give("coins", 50000, error));
        ASSERT_TRUE(store->give("gun", 2, error));
    }
    // Copies the rows with their tags, in a fixed order, so that the comparison further down would
    // notice even a balance tagged anew with the same value.
    const auto rows = query(file(), "SELECT item_id, balance, tag FROM balances ORDER BY item_id");
    // Initialising succeeds even with this secret, as openStore expects; the store only becomes
    // read-only.
    auto store = openStore("not the secret the balances were tagged with");
    EXPECT_TRUE(store->isReadOnly());
    EXPECT_FALSE(store->canStore());
    EXPECT_EQ(balance(*store, "coins"), 0);
    EXPECT_EQ(balance(*store, "gun"), 0);
    Error error;
    EXPECT_FALSE(store->give("coins", 130, error));
    EXPECT_EQ(error.code, ErrorCode::READ_ONLY) << error.message;
    EXPECT_FALSE(store->take("gun", 1, error));
    EXPECT_EQ(error.code, ErrorCode::READ_ONLY) << error.message;
    EXPECT_FALSE(store->buy("helmet", error));
    EXPECT_EQ(error.code, ErrorCode::READ_ONLY) << error.message;
    // Grenade has no row yet. Writing one would tag it with the wrong secret, and then one balance
    // in the file would verify with it.
    EXPECT_FALSE(store->give("grenade", 1, error)) << "nor a balance never stored";
    ASSERT_EQ(errors().size(), 1u) << "one line for the secret, none per balance";
    // The two stored rows are coins and gun; grenade was refused and does not count.
    EXPECT_NE(errors()[0].find("none of the 2 balances"), std::string::npos) << errors()[0];
    store.reset();
    EXPECT_EQ(query(file(), "SELECT item_id, balance, tag FROM balances ORDER BY item_id"), rows);

    // With the right secret the store can be written again without any repair, since the rows were
    // left alone: 50000 and 10 make 50010.
    auto theirs = openStore();
    EXPECT_FALSE(theirs->isReadOnly());
    EXPECT_EQ(balance(*theirs, "coins"), 50000);
    EXPECT_EQ(balance(*theirs, "gun"), 2);
    EXPECT_TRUE(theirs->give("coins", 10, error)) << error.message;
    EXPECT_EQ(balance(*theirs, "coins"), 50010);
}

// Read-only as the launch starts it when it has no secret to use (a missing key file).
TEST_F(StoreTest, AStoreStartedReadOnlyReadsZeroAndRefusesEveryChangeWithItsReason) {
    {
        auto store = openStore();
        Error error;
        ASSERT_TRUE(store->give("coins", 700, error));
    }
    const auto rows = query(file(), "SELECT item_id, balance, tag FROM balances");
    // Built directly, because openStore calls initialize with a secret, and this start goes
    // without one.
    Store store(file());
    ASSERT_TRUE(store.initializeReadOnly(TestAssets::createGameCatalogue(), "the key is missing"));
    EXPECT_TRUE(store.isInitialised());
    EXPECT_TRUE(store.isReadOnly());
    EXPECT_EQ(store.readOnlyReason(), "the key is missing");
    Error error;
    // A read is not refused: it gives 0 without an error although the file holds 700. Only changes
    // report READ_ONLY.
    EXPECT_EQ(store.getBalance("coins", error), 0);
    EXPECT_TRUE(error.ok());
    EXPECT_FALSE(store.give("coins", 10, error));
    EXPECT_EQ(error.code, ErrorCode::READ_ONLY);
    // The reason given at the start is passed on in each refusal's message, so a caller can log
    // why nothing was stored.
    EXPECT_NE(error.message.find("the key is missing"), std::string::npos) << error.message;
    EXPECT_FALSE(store.buy("gun", error));
    EXPECT_EQ(error.code, ErrorCode::READ_ONLY);
    EXPECT_TRUE(errors().empty()) << "the caller says why";
    EXPECT_EQ(query(file(), "SELECT item_id, balance, tag FROM balances"), rows);
}

TEST_F(StoreTest, TheSecretAppearsNeitherInTheFilesNorInTheLog) {
    {
        auto store = openStore();
        Error error;
        ASSERT_TRUE(store->give("coins", 20000, error));
        ASSERT_TRUE(store->buy("gun", error));
        // The two refusals are here to produce error messages, one of which is searched for the
        // secret.
        ASSERT_FALSE(store->buy("diamonds", error));
        ASSERT_FALSE(store->take("helmet", 5, error));
        EXPECT_EQ(error.message.find(kSecret), std::string::npos);
        // Both the log (before its checkpoint) and the database file are looked at.
        for (const char* name : {"economy.sqlite", "economy.sqlite-wal"}) {
            EXPECT_EQ(read(path(name)).find(kSecret), std::string::npos) << name;
        }
        // A checkpoint copies the write-ahead log into the database file, so the search after the
        // block sees the data in its final place.
        EXPECT_TRUE(store->checkpointNow());
        store->initialize(kSecret, nullptr, {}); // an error line of its own
    }
    // Changes the balance but not its tag, so that reading it writes another error line to be
    // searched.
    editFile(file(), "UPDATE balances SET balance = 7 WHERE item_id = 'gun'");
    auto store = openStore();
    EXPECT_EQ(balance(*store, "gun"), 0); // and a tamper line
    store.reset();

    // Takes in every file whose name starts like the database's, such as a write-ahead log still
    // lying beside it.
    for (const std::string& name : filesStartingWith("economy.sqlite")) {
        EXPECT_EQ(read(path(name)).find(kSecret), std::string::npos) << name;
    }
    // The null catalogue and the edited balance must each have logged a line; with an empty log
    // the search below would prove nothing.
    EXPECT_GE(errors().size(), 2u);
    const std::string secret = kSecret;
    for (const std::string& line : lines()) {
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
        // Also looks for the first 12 characters, so that a secret cut short in a line is found
        // too.
        EXPECT_EQ(line.find(secret.substr(0, 12)), std::string::npos) << line;
    }
}

TEST_F(StoreTest, ABrokenFileIsMovedAsideAndTheStoreStartsAfresh) {
    // 5000 letters do not begin with SQLite's file header, so the file cannot be read as a
    // database.
    write(file(), std::string(5000, 'B'));
    auto store = openStore();
    EXPECT_EQ(balance(*store, "coins"), 0);
    Error error;
    EXPECT_TRUE(store->give("coins", 5, error));
    // The old file is kept under a new name and not deleted; one error line reports it.
    EXPECT_EQ(filesStartingWith("economy.sqlite.broken-").size(), 1u);
    EXPECT_EQ(errors().size(), 1u);
}

TEST_F(StoreTest, TheSharedStoreKeepsItsFileInTheWritableDirectory) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string savedWritable = files->getWritablePath();
    files->setWritablePath(dir_);
    Store* store = Store::getInstance();
    // The shared store outlives a single test, so it has to be reopened before it follows the
    // changed writable path.
    store->reopenForTests();
    EXPECT_EQ(store->getFilePath(), file());
    // Puts the path back and reopens, so that the shared store does not stay on this test's
    // folder.
    files->setWritablePath(savedWritable);
    store->reopenForTests();
}

// A child process gives 2000 coins, buys speed and takes 1000 coins again and again, reporting
// each outcome over a pipe (g, b or B when refused, t or T when refused), and is killed at a
// random moment. Coins leave in 1500s only with one unit each, so "coins + 1500 x units" is a
// multiple of 1000 unless a purchase was torn (then it is 500 off one); that total is
// 1000 x (2 x gives - takes), so every reported give and take is checked too, 200 times over
// (VV_KILL_TRIALS for a longer run).
TEST_F(StoreTest, AKillAtAnyMomentNeverTearsAPurchase) {
    // fork copies only the calling thread; a lock held by another thread at that moment would stay
    // locked in the child.
    Store::getInstance()->shutdown(); // no store thread of ours may straddle fork()
    engine::StoredSettings::getInstance()->shutdown();
    const int trials = killTrials(200);
    // A fixed seed repeats the same series of random numbers, though what the child has reached by
    // then still depends on timing.
    std::mt19937 random(20261223);
    BalanceSigner signer;
    ASSERT_TRUE(signer.setSecret(kSecret));
    int64_t thousands = 0; // (coins + 1500 x units) / 1000 on disk before the trial
    // Units of super_speed on disk before the trial. The file is kept from one trial to the next,
    // so both totals carry on.
    int64_t units = 0;
    int trialsWithPurchases = 0;
    int64_t purchases = 0;
    int committedUnreported = 0; // killed between a commit and its report
    int killedInCheckpoints = 0;
    for (int trial = 0; trial < trials; ++trial) {
        int reportEnd = -1;
        // This body runs in the child and loops until it is killed. It leaves through _exit on a
        // failure, so that exit handlers inherited from the test program do not run a second time;
        // the codes 3, 4 and 5 tell the failed steps apart.
        pid_t child = startReportingChild(reportEnd, [&](int out) {
            Store store(file());
            if (!store.initialize(kSecret, TestAssets::createGameCatalogue(), {})) {
                ::_exit(3);
            }
            Error error;
            auto report = [&](bool done, const char* yes, const char* refused) {
                // Too few coins is an expected outcome with a letter of its own; any other error
                // ends the child.
                if (!done && error.code != ErrorCode::NOT_ENOUGH) {
                    ::_exit(4);
                }
                // One byte goes straight to the pipe, without a buffer that the kill could lose,
                // and only after the operation has returned. A letter received therefore means
                // that the operation was finished.
                if (::write(out, done ? yes : refused, 1) != 1) {
                    ::_exit(5);
                }
            };
            // Starting from 0 coins, the first round goes 2000, 500 and then a refused take; the
            // second goes 2500, 1000, 0. Two rounds add two units and bring the coins back to 0,
            // so both outcomes of the take keep occurring.
            for (int round = 1;; ++round) {
                report(store.give("coins", 2000, error), "g", "G");
                report(store.buy("super_speed", error), "b", "B");
                report(store.take("coins", 1000, error), "t", "T");
                // As a scene change does, so that kills land in checkpoints too (k before, K
                // after).
                if (round % 10 == 0) {
                    report(true, "k", "");
                    store.checkpointNow();
                    report(true, "K", "");
                }
            }
        });
        ASSERT_GE(child, 0);
        int status = 0;
        std::string reports = killAtRandomMoment(child, reportEnd, trial, random, status);
        ::close(reportEnd);
        // The child has no normal way out of its loop, so an exit that is not a signal means one
        // of its own checks failed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "trial " << trial << ": the child stopped by itself";
        auto reported = [&](char outcome) {
            return static_cast<int64_t>(std::count(reports.begin(), reports.end(), outcome));
        };
        const int64_t reportedBuys = reported('b');
        // A buy does not change the total: 1500 coins leave and one unit worth 1500 is added. With
        // 1 before the trial and the reports "gbtgb" the total is 1 + 2 x 2 - 1 = 4.
        const int64_t reportedThousands = thousands + 2 * reported('g') - reported('t');
        ASSERT_EQ(reported('G'), 0) << "trial " << trial << ": a give was refused";
        trialsWithPurchases += reportedBuys > 0 ? 1 : 0;
        purchases += reportedBuys;
        // A "k" with nothing after it means that the kill came before the checkpoint was reported
        // as done.
        killedInCheckpoints += !reports.empty() && reports.back() == 'k' ? 1 : 0;
        // The operation the child was in when killed may have committed without its report.
        const size_t lastOutcome = reports.find_last_not_of("kK");
        // Holds the last outcome reported, from which the operation in progress follows: a buy
        // after g, a take after b or B, a give after t or T. Checkpoint letters are skipped, and
        // without any outcome 't' is used, since the child begins with a give.
        const char next = lastOutcome == std::string::npos ? 't' : reports[lastOutcome];

        // Read as it is on disk; the tags checked as the store would.
        std::map<std::string, int64_t> balances;
        for (const auto& row : query(file(), "SELECT item_id, balance, tag FROM balances")) {
            ASSERT_EQ(row.size(), 3u) << "trial " << trial << ": " << row[0];
            int64_t value = std::stoll(row[1]);
            ASSERT_TRUE(signer.verify(row[0], value, row[2])) << "trial " << trial;
            balances[row[0]] = value;
        }
        // The map gives 0 for a row that does not exist, as when a child is killed before its
        // first commit.
        int64_t coins = balances["coins"];
        int64_t stored = balances["super_speed"];
        ASSERT_GE(stored, units + reportedBuys) << "trial " << trial << ": a purchase was lost";
        // One unit more than reported is allowed only after a g, when a buy may have committed
        // without its letter.
        ASSERT_LE(stored, units + reportedBuys + (next == 'g' ? 1 : 0)) << "trial " << trial;
        // Two whole operations from 0, a give and a buy, leave 500 coins and 1 unit: 500 + 1500 =
        // 2000. Had only the unit been stored, 2000 + 1500 = 3500 would be 500 off, and so would
        // 500 coins with no unit.
        ASSERT_EQ((coins + 1500 * stored) % 1000, 0)
            << "trial " << trial << ": torn purchase, coins " << coins << ", units " << stored;
        if (trial % 25 == 24) { // the store's own opening, which would move a broken file aside
            // Comes after the rows were read directly, so opening the store cannot influence those
            // checks. The block also destroys it before the next child is started.
            auto store = openStore();
            ASSERT_EQ(balance(*store, "coins"), coins);
            ASSERT_EQ(balance(*store, "super_speed"), stored);
        }
        int64_t onDisk = (coins + 1500 * stored) / 1000;
        const bool giveMayHaveCommitted = next == 't' || next == 'T';
        const bool takeMayHaveCommitted = next == 'b' || next == 'B';
        // In the example "gbtgb" the last outcome is b, so a take may have committed unreported: 3
        // or 4 is right, and less means that something was lost.
        ASSERT_GE(onDisk, reportedThousands - (takeMayHaveCommitted ? 1 : 0))
            << "trial " << trial << ": a take was lost or coins appeared";
        ASSERT_LE(onDisk, reportedThousands + (giveMayHaveCommitted ? 2 : 0))
            << "trial " << trial << ": a give was lost or coins vanished";
        // An unreported give adds 2 and an unreported take removes 1, so a total just 1 higher
        // cannot come from whole operations.
        ASSERT_NE(onDisk, reportedThousands + 1) << "trial " << trial << ": half a give";
        // Counts the trials in which the disk was ahead of the reports, in the total or in the
        // units.
        committedUnreported +=
            onDisk != reportedThousands || stored != units + reportedBuys ? 1 : 0;
        // Goes on from what is on disk and not from the reports, or a commit that went unreported
        // would upset the next trial's limits.
        thousands = onDisk;
        units = stored;
    }
    // With 200 trials at least 50 need a reported purchase; if the children died before buying
    // anything, the checks above would pass without testing much.
    EXPECT_GE(trialsWithPurchases, trials / 4)
        << "too few children were killed after a purchase (a bar low enough for sanitizers)";
    RecordProperty("trials", trials);
    RecordProperty("trialsWithPurchases", trialsWithPurchases);
    RecordProperty("purchases", static_cast<int>(purchases));
    RecordProperty("committedUnreported", committedUnreported);
    RecordProperty("killedInCheckpoints", killedInCheckpoints);
    RecordProperty("unitsAtEnd", static_cast<int>(units));
    // Neither the children nor the openings after every 25th trial may have taken the file for a
    // broken one and moved it aside.
    EXPECT_TRUE(filesStartingWith("economy.sqlite.broken").empty());
    EXPECT_TRUE(errors().empty()) << errors().front();
}
