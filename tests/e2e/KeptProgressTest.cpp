// The real program over data folders an install can be left with: copied without its economy
// key, launched once with another secret set, or not writable (files left to root by a launch
// with sudo, a read-only folder). The stored coins and progress are shown and kept, the coins of a
// run that cannot be stored are refused with one line, and nothing is written over them.
#include "ProgramFolderTest.h"
#include "goods/Store.h"
#include "economy/VantuRiderAssets.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/storage/StoredSettings.h"
#include "support/PrivateMounts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using Output = ProgramRun::Output;

namespace {

// The install's own secret, as its economy.key holds it (38 characters).
const std::string kInstallKey = "install-key:Gd7#qP2!xW9$kR4^mT6&zN3*bQ";
// A run on the first district; the autopilot picks up a coin every second or so.
const char* const kRide = "--headless --mute --start run:0:0 --autopilot --frames 300";

int count(const Output& result, const std::string& text) {
    int found = 0;
    for (size_t at = result.output.find(text); at != std::string::npos;
         at = result.output.find(text, at + 1)) {
        ++found;
    }
    return found;
}

// Coins the run picked up (each adds to the score and gives 10 coins).
int coinsPicked(const Output& result) {
    return count(result, "SCORE POINT:: ");
}

class KeptProgressTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        std::filesystem::create_directories(dataDir());
    }
    void TearDown() override {
        engine::AutoreleasePool::current().drain(); // the catalogues read back here
        ProgramFolderTest::TearDown();
    }

    std::string keyFile() const { return dataDir() + "/economy.key"; }
    std::string balances() const { return dataDir() + "/economy.sqlite"; }

    void storeCoins(const std::string& secret, int amount) {
        goods::Store earlier(balances());
        ASSERT_TRUE(earlier.initialize(secret, VantuRiderAssets::create(), {}));
        goods::Error error;
        ASSERT_TRUE(earlier.give(VantuRiderAssets::kCoins, amount, error)) << error.message;
    }
    // The coins the file holds, read with the secret.
    int coins(const std::string& secret) const {
        goods::Store reader(balances());
        EXPECT_TRUE(reader.initialize(secret, VantuRiderAssets::create(), {}));
        goods::Error error;
        return reader.getBalance(VantuRiderAssets::kCoins, error);
    }
    void writeKey() const { std::ofstream(keyFile(), std::ios::binary) << kInstallKey; }
};

} // namespace

// A data folder backed up or copied without economy.key: once the first coin replaced 50,000
// for good. Now the run's coins are refused with one line, no key is made, and once the key is
// back the 50,000 are there and the coins count again.
TEST_F(KeptProgressTest, CoinsStoredWithAMissingKeyAreKeptUntilTheKeyIsBack) {
    writeKey();
    storeCoins(kInstallKey, 50000);
    std::filesystem::remove(keyFile());

    Output without = run(kRide, "unset VANTU_ECONOMY_SECRET;");
    ASSERT_EQ(without.status, 0) << without.output;
    ASSERT_GE(coinsPicked(without), 2) << without.output;
    EXPECT_EQ(count(without, "economy.key is missing while"), 1) << without.output;
    EXPECT_EQ(count(without, "give refused"), 1) << "one line for the run\n" << without.output;
    EXPECT_FALSE(std::filesystem::exists(keyFile())) << "no key is made over stored balances";
    EXPECT_EQ(coins(kInstallKey), 50000);

    writeKey();
    Output with = run(kRide, "unset VANTU_ECONOMY_SECRET;");
    ASSERT_EQ(with.status, 0) << with.output;
    EXPECT_EQ(count(with, "give refused"), 0) << with.output;
    EXPECT_EQ(coins(kInstallKey), 50000 + 10 * coinsPicked(with));
}

// One launch with economy.secret set (here VANTU_ECONOMY_SECRET) over an install that has its
// own key file: the key file verifies the stored coins, so it is used, and the run adds to them.
TEST_F(KeptProgressTest, ASecretSetOverAnInstallWithItsKeyFileAddsToItsCoins) {
    writeKey();
    storeCoins(kInstallKey, 50000);

    Output result = run(kRide);
    ASSERT_EQ(result.status, 0) << result.output;
    ASSERT_GE(coinsPicked(result), 1) << result.output;
    EXPECT_EQ(count(result, "hold different secrets"), 1) << result.output;
    EXPECT_EQ(count(result, "give refused"), 0) << result.output;
    EXPECT_EQ(coins(kInstallKey), 50000 + 10 * coinsPicked(result));
}

// The folder read-only for everyone (a read-only bind mount in a mount namespace of the
// launches' own, which holds for root too): the map shows the stop reached, the run's coins are
// refused with one line, and the files keep the 12,345 coins.
TEST_F(KeptProgressTest, AReadOnlyDataFolderShowsTheStoredProgressAndKeepsIt) {
    storeCoins(ProgramRun::kEconomySecret, 12345);
    {
        engine::StoredSettings settings(dataDir() + "/settings.sqlite");
        ASSERT_TRUE(settings.setInt("LEVEL_0", 3));
    }
    const std::string mapLog = file("map.log");
    const std::string rideLog = file("ride.log");
    std::fflush(stdout);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string why = private_mounts::enterNamespace();
        if (why.empty()) {
            why = private_mounts::makeReadOnly(dataDir());
        }
        if (!why.empty()) {
            std::printf("%s\n", why.c_str());
            std::fflush(stdout);
            ::_exit(private_mounts::kNotPossible);
        }
        std::ofstream(mapLog) << run("--headless --mute --start map:0 --frames 60").output;
        std::ofstream(rideLog) << run(kRide).output;
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == private_mounts::kNotPossible) {
        GTEST_SKIP() << "this machine allows no private read-only mount (printed above)";
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto logOf = [](const std::string& path) {
        std::ifstream in(path);
        Output result;
        result.output.assign(std::istreambuf_iterator<char>(in), {});
        return result;
    };
    const Output map = logOf(mapLog);
    const Output ride = logOf(rideLog);

    EXPECT_TRUE(map.has("SAVED BUSTOP:: 3")) << map.output;
    EXPECT_FALSE(map.has("SAVED BUSTOP:: 0")) << map.output;
    ASSERT_GE(coinsPicked(ride), 2) << ride.output;
    EXPECT_EQ(count(ride, "give refused"), 1) << "one line for the run\n" << ride.output;
    EXPECT_EQ(count(ride, "cannot be written ("), 2) << "one line for each file\n" << ride.output;
    EXPECT_FALSE(ride.has("kept in memory")) << ride.output;

    EXPECT_EQ(coins(ProgramRun::kEconomySecret), 12345);
    engine::StoredSettings settings(dataDir() + "/settings.sqlite");
    EXPECT_EQ(settings.getInt("LEVEL_0"), 3);
}
