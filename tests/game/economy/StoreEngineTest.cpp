/*
 * Checks the rules of the economy through StoreEngine: give, take and buy move balances or refuse
 * and leave them alone, flags and counters go to the stored settings, and repeated refusals are
 * condensed in the log. Most tests use the shared engine that the fixture starts, while the
 * persistence test builds its own engines over files in a folder. Some tests initialize the shared
 * goods store again midway, so where the log is cleared decides which lines the later counts
 * include.
 */
#include "EconomyTest.h"

#include "goods/Store.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/storage/StoredSettings.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

using StoreEngineTest = EconomyTest;

namespace {

const char* const kAllItems[] = {"coins", "gems", "gun", "grenade", "helmet", "super_speed"};
const char* const kFlags[] = {"level2", "level3", "level4", "facebook", "twitter"};

struct Good {
    const char* itemId;
    int price;
};
const Good kGoods[] = {{"gun", 7500}, {"grenade", 5000}, {"helmet", 2500}, {"super_speed", 1500}};

// The kit's store and the stored settings on files of a folder, with an engine over them: what
// one launch of the game sees.
struct Launch {
    explicit Launch(const std::string& folder)
        : kit(folder + "/economy.sqlite"), settings(folder + "/settings.sqlite"),
          engine(kit, settings) {
        EXPECT_TRUE(kit.initialize(kTestSecret, VantuRiderAssets::create(), {}));
    }
    // Members are built in this order and destroyed in reverse, so the kit and the settings exist
    // before the engine made from them and outlast it.
    goods::Store kit;
    engine::StoredSettings settings;
    StoreEngine engine;
};

} // namespace

TEST_F(StoreEngineTest, AFreshInstallHasNothingAndNoFlagSet) {
    for (const char* item : kAllItems) {
        EXPECT_EQ(store()->getItem(item), 0) << item;
    }
    for (const char* flag : kFlags) {
        EXPECT_FALSE(store()->getLevel(flag)) << flag;
        EXPECT_FALSE(store()->getSocial(flag)) << flag;
    }
    EXPECT_EQ(store()->getCount("number_of_games_played"), 0);
}

TEST_F(StoreEngineTest, GiveAndTakeMoveABalanceAndATakeBelowItChangesNothing) {
    EXPECT_TRUE(store()->giveItem("coins", 100));
    EXPECT_TRUE(store()->giveItem("grenade", 2));
    EXPECT_TRUE(store()->takeItem("coins", 30));
    EXPECT_EQ(coins(), 70);

    clearLog();
    // One more than the 70 coins left, so the smallest take that must be refused.
    EXPECT_FALSE(store()->takeItem("coins", 71));
    EXPECT_EQ(coins(), 70);
    EXPECT_TRUE(logged("StoreScene::getItemBalance: take refused"));
    EXPECT_FALSE(store()->takeItem("helmet", 1)) << "never bought";
    EXPECT_EQ(store()->getItem("helmet"), 0);

    EXPECT_TRUE(store()->takeItem("grenade", 2));
    EXPECT_EQ(store()->getItem("grenade"), 0);
    EXPECT_EQ(coins(), 70) << "goods and coins are separate balances";
}

TEST_F(StoreEngineTest, ABuyNeedsTheWholeCataloguePriceThenTakesItAndAddsOneUnit) {
    // Each round starts and ends with no coins. For the gun, 7499 is refused, one more coin makes
    // exactly 7500, and the purchase brings the balance back to 0 for the next good.
    for (const Good& good : kGoods) {
        SCOPED_TRACE(good.itemId);
        ASSERT_EQ(coins(), 0);
        ASSERT_TRUE(store()->giveItem("coins", good.price - 1));
        clearLog();
        EXPECT_FALSE(store()->buyItem(good.itemId));
        EXPECT_EQ(coins(), good.price - 1);
        EXPECT_EQ(store()->getItem(good.itemId), 0);
        EXPECT_TRUE(logged("StoreScene::getItemBalance: buy refused"));

        ASSERT_TRUE(store()->giveItem("coins", 1));
        EXPECT_TRUE(store()->buyItem(good.itemId));
        EXPECT_EQ(coins(), 0);
        EXPECT_EQ(store()->getItem(good.itemId), 1);
    }
}

TEST_F(StoreEngineTest, IdsOutsideTheCatalogueReadZeroAndAreRefusedWithAnErrorLine) {
    ASSERT_TRUE(store()->giveItem("coins", 10000));
    // The counter may already stand above zero, so the test compares a difference. Five calls
    // follow but four errors are expected: reading an unknown id just gives 0, and the four
    // refusals add one line each.
    long errorsBefore = engine::Log::errorCount();
    EXPECT_EQ(store()->getItem("ruby"), 0);
    EXPECT_FALSE(store()->giveItem("ruby", 5));
    EXPECT_FALSE(store()->buyItem("ruby"));
    EXPECT_FALSE(store()->buyItem("coins")) << "a currency is not a good";
    EXPECT_FALSE(store()->giveItem("coins", -5));
    EXPECT_EQ(engine::Log::errorCount() - errorsBefore, 4);
    EXPECT_EQ(coins(), 10000);
}

TEST_F(StoreEngineTest, FlagsCountersAndBalancesAreStoredAtOnceForTheNextLaunch) {
    const std::string folder = dataDir() + "/launches";
    std::filesystem::create_directories(folder);
    {
        // The enclosing block destroys this launch before the second one opens the same two files,
        // so whatever the second sees has come from disk.
        Launch first(folder);
        first.engine.setLevel("level2", true);
        first.engine.setSocial("twitter", true);
        first.engine.addCount("number_of_games_played");
        first.engine.addCount("number_of_games_played");
        first.engine.setGamesFailNo(3);
        ASSERT_TRUE(first.engine.giveItem("coins", 2600));
        ASSERT_TRUE(first.engine.buyItem("helmet"));
        // No save(): the writes are already on disk.
    }
    Launch second(folder);
    EXPECT_TRUE(second.engine.getLevel("level2"));
    EXPECT_FALSE(second.engine.getLevel("level3"));
    EXPECT_TRUE(second.engine.getSocial("twitter"));
    EXPECT_FALSE(second.engine.getSocial("facebook"));
    EXPECT_EQ(second.engine.getCount("number_of_games_played"), 2);
    // 2600 given less 2500 for the helmet.
    EXPECT_EQ(second.engine.getItem("coins"), 100);
    EXPECT_EQ(second.engine.getItem("helmet"), 1);
    EXPECT_EQ(second.engine.getGamesFailNo(), 0) << "kept in memory only";
}

TEST_F(StoreEngineTest, LevelAndSocialFlagsAreOneStoreUnderTheCallersKeys) {
    store()->setLevel("facebook", true);
    EXPECT_TRUE(store()->getSocial("facebook"));
    store()->setSocial("level4", true);
    EXPECT_TRUE(store()->getLevel("level4"));
    store()->setLevel("level4", false);
    EXPECT_FALSE(store()->getLevel("level4"));
    // Clearing a flag stores false under its key; the key is not removed.
    EXPECT_TRUE(engine::StoredSettings::getInstance()->hasKey("level4"));
}

TEST_F(StoreEngineTest, CountersStartAtZeroAndCountUp) {
    store()->addCount("number_of_games_played");
    EXPECT_EQ(store()->getCount("number_of_games_played"), 1);
    store()->setCount("number_of_games_played", 41);
    store()->addCount("number_of_games_played");
    EXPECT_EQ(store()->getCount("number_of_games_played"), 42);
    EXPECT_EQ(store()->getCount("another_counter"), 0);
}

TEST_F(StoreEngineTest, TheSecretIsNeitherLoggedNorStoredInTheClear) {
    ASSERT_TRUE(store()->giveItem("coins", 1234));
    // 1234 coins do not cover the price of 1500, so the log searched below contains a refusal line
    // too.
    EXPECT_FALSE(store()->buyItem("super_speed"));
    goods::Store::getInstance()->checkpointNow();
    for (const std::string& line : logLines()) {
        EXPECT_EQ(line.find(kTestSecret), std::string::npos) << line;
    }
    EXPECT_EQ(engine::Config::getInstance().describe().find(kTestSecret), std::string::npos);
    // Each entry is read whole as raw bytes, whatever its format, so the search is not limited to
    // the database's own tables.
    for (const auto& entry : std::filesystem::directory_iterator(dataDir())) {
        std::ifstream file(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this line from being parsed as a
        // function declaration.
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find(kTestSecret), std::string::npos) << entry.path();
    }
}

TEST_F(StoreEngineTest, WithoutASecretSettingTheInstallUsesItsOwnFromLaunchToLaunch) {
    // Replaces the test secret that the fixture has set, so the next initialization has to make
    // the install's own.
    engine::Config::getInstance().set(kEconomySecretKey, "");
    clearLog();
    initializeStorePlugin();
    EXPECT_EQ(countLogged("made this install's economy secret"), 1);
    EXPECT_FALSE(logged("the economy is off"));
    store()->giveItem(VantuRiderAssets::kCoins, 700);
    ASSERT_EQ(coins(), 700) << "the economy is on";

    // The next launch finds the same secret, so the balance's tag still holds.
    goods::Store::getInstance()->reopenForTests();
    clearLog();
    initializeStorePlugin();
    EXPECT_FALSE(logged("made this install's economy secret"));
    EXPECT_EQ(coins(), 700);
}

// Every coin of a run the economy cannot store is refused; the log gets one line for the run,
// and the count of the repeats when something else happens or a minute has passed.
TEST_F(StoreEngineTest, ARunOfOneRefusalIsOneLineAndItsCountFollows) {
    goods::Store& kit = *goods::Store::getInstance();
    // From here every change is refused, and the text given as the reason turns up in the
    // refusal's log line.
    ASSERT_TRUE(kit.initializeReadOnly(VantuRiderAssets::create(), "kept for the test"));
    clearLog();
    for (int coin = 0; coin < 50; ++coin) {
        EXPECT_FALSE(store()->giveItem("coins", 10));
    }
    EXPECT_EQ(countLogged("give refused: "), 1);
    EXPECT_EQ(countLogged("kept for the test"), 1);

    // The first of the 50 refusals was logged in full and 49 were held back. At 61 seconds the
    // next one is more than a minute later, so it is logged with a count of 50: the 49 and itself.
    engine::Clock::advance(61);
    EXPECT_FALSE(store()->giveItem("coins", 10));
    EXPECT_EQ(countLogged("give refused 50 more times: "), 1) << "at most a minute apart";
    for (int coin = 0; coin < 10; ++coin) {
        EXPECT_FALSE(store()->giveItem("coins", 10));
    }
    // Ten gives have been held back since the last line. A refusal of another kind first writes
    // their count, then starts its own run with a full line.
    EXPECT_FALSE(store()->buyItem("gun"));
    EXPECT_EQ(countLogged("give refused 10 more times: "), 1) << "another kind ends the run";
    EXPECT_EQ(countLogged("buy refused: "), 1);
    // Held back as a repeat; its count of 1 appears only when the successful give below ends the
    // run.
    EXPECT_FALSE(store()->buyItem("gun"));

    ASSERT_TRUE(kit.initialize(kTestSecret, VantuRiderAssets::create(), {}));
    EXPECT_TRUE(store()->giveItem("coins", 10));
    EXPECT_EQ(countLogged("buy refused 1 more times: "), 1) << "a success ends the run";
    EXPECT_FALSE(store()->takeItem("coins", 20));
    EXPECT_EQ(countLogged("take refused: "), 1) << "a new run after a success has its line";
    // The six are the first give refusal, its counts of 50 and 10, the first buy refusal, its
    // count of 1, and the take refusal. The successful give adds no line of its own.
    EXPECT_EQ(logLines().size(), 6u);
}
