// The launch's choice of the economy's secret, between the setting and the install's key file,
// over balances stored with one of them: a secret that does not verify them never writes over
// them, and no key is made for an install that already has balances.
#include "economy/StorePlugin.h"
#include "economy/InstallSecret.h"
#include "goods/Store.h"
#include "economy/StoreEngine.h"
#include "economy/VantuRiderAssets.h"
#include "engine/base/Config.h"
#include "engine/base/Log.h"
#include "support/HeadlessTest.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// 38 printable characters each, like the install's own.
const std::string kInstallKey = "install-key:Gd7#qP2!xW9$kR4^mT6&zN3*bQ";
const std::string kOtherKey = "other-install:Hs4@vL8!cY2%pD6^wF9&jKqe";
const std::string kStrayKey = "stray-secret:Zt5#nB1!eU7$gM3^oA8&rVxyz";

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class StorePluginTest : public HeadlessTest {
protected:
    std::string dir() const { return dataDir() + "/"; }
    std::string keyFile() const { return dir() + InstallSecret::kFileName; }
    std::string balancesFile() const { return dir() + "economy.sqlite"; }

    // 50,000 coins and a helmet, tagged with the secret, as an earlier launch left them.
    void storeBalances(const std::string& secret) {
        goods::Store earlier(balancesFile());
        ASSERT_TRUE(earlier.initialize(secret, VantuRiderAssets::create(), {}));
        goods::Error error;
        ASSERT_TRUE(earlier.give(VantuRiderAssets::kCoins, 50000, error)) << error.message;
        ASSERT_TRUE(earlier.give(VantuRiderAssets::kHelmet, 1, error)) << error.message;
    }
    void writeKey(const std::string& secret) const {
        std::ofstream(keyFile(), std::ios::binary | std::ios::trunc) << secret;
    }

    // A launch with this setting ("" for none).
    void launch(const std::string& setting) {
        goods::Store::getInstance()->reopenForTests();
        engine::Config::getInstance().set(kEconomySecretKey, setting);
        clearLog();
        initializeStorePlugin();
    }

    // The coins as the secret reads them from the file, after the launch.
    int coinsWith(const std::string& secret) {
        goods::Store::getInstance()->shutdown();
        goods::Store reader(balancesFile());
        EXPECT_TRUE(reader.initialize(secret, VantuRiderAssets::create(), {}));
        goods::Error error;
        return reader.getBalance(VantuRiderAssets::kCoins, error);
    }

    static StoreEngine* store() { return StoreEngine::getInstance(); }
};

} // namespace

// Each case: what the folder holds, the launch's setting, and what the launch must do.
TEST_F(StorePluginTest, ASecretThatVerifiesNoStoredBalanceNeverWritesOverThem) {
    struct Case {
        const char* name;
        std::string keyOnDisk; // "" for none
        std::string setting;   // "" for none
        bool readOnly;
        const char* line; // the one line the launch logs about it
    };
    const Case cases[] = {
        {"the key file is missing", "", "", true, "economy.key is missing while"},
        {"the key file is another install's", kOtherKey, "", true, "verifies none of the 2"},
        {"a setting over the install's key file", kInstallKey, kStrayKey, false,
         "the file verifies 2 of the 2 balances stored, so it is used"},
        {"the install's setting over another key file", kOtherKey, kInstallKey, false,
         "the setting verifies 2 of the 2 balances stored, so it is used"},
        {"neither the setting nor the key file", kOtherKey, kStrayKey, true,
         "neither verifies the 2 balances"},
        {"a setting alone that is not theirs", "", kStrayKey, true, "none of the 2 balances"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dataDir());
        std::filesystem::create_directories(dataDir());
        storeBalances(kInstallKey);
        if (!c.keyOnDisk.empty()) {
            writeKey(c.keyOnDisk);
        }
        launch(c.setting);

        EXPECT_EQ(goods::Store::getInstance()->isReadOnly(), c.readOnly);
        EXPECT_EQ(countLogged(c.line), 1);
        EXPECT_EQ(store()->giveItem(VantuRiderAssets::kCoins, 130), !c.readOnly);
        EXPECT_EQ(store()->buyItem(VantuRiderAssets::kGun), !c.readOnly);
        EXPECT_EQ(store()->getItem(VantuRiderAssets::kCoins), c.readOnly ? 0 : 50130 - 7500);
        EXPECT_EQ(store()->canSaveProgress(), !c.readOnly);
        EXPECT_EQ(c.keyOnDisk.empty() ? "" : c.keyOnDisk, contents(keyFile()))
            << "the key file is never made or replaced over stored balances";
        EXPECT_EQ(coinsWith(kInstallKey), c.readOnly ? 50000 : 50130 - 7500);
    }
}

// The install's key back after a launch without it: everything is there and the economy works.
TEST_F(StorePluginTest, AKeyPutBackAfterALaunchWithoutItFindsEveryBalance) {
    storeBalances(kInstallKey);
    launch("");
    EXPECT_FALSE(store()->giveItem(VantuRiderAssets::kCoins, 10));
    EXPECT_TRUE(logged("copy economy.key from the backup or the old install into " + dir()))
        << "the line says how to restore it";
    EXPECT_FALSE(std::filesystem::exists(keyFile()));

    writeKey(kInstallKey);
    const long errorsBefore = engine::Log::errorCount();
    launch("");
    EXPECT_EQ(store()->getItem(VantuRiderAssets::kCoins), 50000);
    EXPECT_EQ(store()->getItem(VantuRiderAssets::kHelmet), 1);
    EXPECT_TRUE(store()->giveItem(VantuRiderAssets::kCoins, 10));
    EXPECT_EQ(store()->getItem(VantuRiderAssets::kCoins), 50010);
    EXPECT_EQ(engine::Log::errorCount(), errorsBefore);
}

// With nothing stored yet either may start the economy: the setting is taken, the file kept.
TEST_F(StorePluginTest,
       OnAFreshInstallASettingAndAKeyFileThatDisagreeAreReportedAndTheSettingUsed) {
    writeKey(kOtherKey);
    launch(kInstallKey);
    EXPECT_EQ(countLogged("hold different secrets; no balance is stored yet"), 1);
    EXPECT_TRUE(store()->giveItem(VantuRiderAssets::kCoins, 20));
    EXPECT_EQ(contents(keyFile()), kOtherKey);
    EXPECT_EQ(coinsWith(kInstallKey), 20);
}

// Anything but a regular file holding a secret at the key's name is left as it is, and the
// economy starts read-only at once: a FIFO there once held the launch for ever.
TEST_F(StorePluginTest, AKeyThatIsNoRegularFileIsRefusedAtOnceAndLeftAsItIs) {
    storeBalances(kInstallKey);
    ASSERT_EQ(::mkfifo(keyFile().c_str(), 0600), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The launch in a child, so that a launch that waits on the FIFO can be stopped.
        ::alarm(10);
        launch("");
        const bool refused = !store()->giveItem(VantuRiderAssets::kCoins, 10) &&
                             logged(keyFile() + " is not a regular file");
        ::_exit(refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_FALSE(WIFSIGNALED(status)) << "the launch waited on the FIFO until the alarm";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "not refused with its line";
    struct stat info {};
    ASSERT_EQ(::lstat(keyFile().c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "left as it is";
    EXPECT_EQ(coinsWith(kInstallKey), 50000);
}
