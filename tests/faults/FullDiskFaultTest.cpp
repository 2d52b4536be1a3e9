// The stored settings and the economy kit's balances on a disk that is full: the write that does
// not fit reports failure with one error line, nothing stored before is lost (a later launch with
// room again reads it all back), and the screen on show keeps running.
//
// The disk is a small tmpfs mounted in a child process's own mount namespace (a user namespace
// where the machine allows it, so no root is needed), so nothing outside the child sees it.
#include "goods/Store.h"
#include "economy/StoreEngine.h"
#include "economy/StoreScene.h"
#include "economy/VantuRiderAssets.h"
#include "engine/assets/FileUtils.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Text.h"
#include "support/HeadlessTest.h"
#include "support/PrivateMounts.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

using goods::ErrorCode;
using goods::Store;
using engine::StoredSettings;

namespace {

// Room for both stores' files with their logs and indexes; the filler takes the rest.
const char* const kDiskSize = "size=512k";
const int kNoSmallDisk = private_mounts::kNotPossible;

// In the (single-threaded) child: makes the folder a small tmpfs that only this process and its
// children see. Returns why not, or "".
std::string mountSmallDisk(const std::string& folder) {
    std::string why = private_mounts::enterNamespace();
    return why.empty() ? private_mounts::mountTmpfs(folder, kDiskSize) : why;
}

int threadCount() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/task")) {
        ++count;
    }
    return count;
}

} // namespace

class FullDiskFault : public HeadlessTest {
protected:
    // Runs the body in a child process whose writable folder is a fresh small disk; the child's
    // failed expectations are printed there and fail this test.
    void onSmallDisk(const std::function<void()>& body) {
        // Nothing of ours may run on another thread across fork().
        StoredSettings::getInstance()->shutdown();
        Store::getInstance()->shutdown();
        engine::HttpClient::destroyInstance();
        ASSERT_EQ(threadCount(), 1) << "a thread still runs; fork() would copy its locks";
        disk_ = dataDir() + "/disk";
        ASSERT_TRUE(std::filesystem::create_directory(disk_));
        std::fflush(stdout);
        std::fflush(stderr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::string why = mountSmallDisk(disk_);
            if (!why.empty()) {
                std::printf("%s\n", why.c_str());
                std::fflush(stdout);
                ::_exit(kNoSmallDisk);
            }
            engine::FileUtils::getInstance()->setWritablePath(disk_);
            StoredSettings::getInstance()->reopenForTests();
            Store::getInstance()->reopenForTests();
            body();
            std::fflush(stdout);
            ::_exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFEXITED(status) && WEXITSTATUS(status) == kNoSmallDisk) {
            GTEST_SKIP() << "this machine allows no private tmpfs (printed above)";
        }
        ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's failures are printed above";
    }

    std::string filler() const { return disk_ + "/filler"; }

    // Takes every free block of the disk.
    void fillDisk() {
        int fd = ::open(filler().c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        char block[4096] = {};
        while (::write(fd, block, sizeof block) > 0) {
        }
        while (::write(fd, block, 1) > 0) {
        }
        EXPECT_EQ(errno, ENOSPC);
        ::close(fd);
        struct statvfs disk {};
        ASSERT_EQ(::statvfs(disk_.c_str(), &disk), 0);
        ASSERT_EQ(disk.f_bavail, 0u) << "the disk is not full";
    }

    void freeDisk() { ASSERT_EQ(::unlink(filler().c_str()), 0) << std::strerror(errno); }

    // Makes writes until one is refused (a log reuses room it already has, so the first few may
    // still fit); returns how many were accepted, each one the next in order.
    static int writeUntilRefused(const std::function<bool(int)>& write) {
        for (int i = 1; i <= 10000; ++i) {
            if (!write(i)) {
                return i - 1;
            }
        }
        ADD_FAILURE() << "10000 writes fitted on a full disk";
        return -1;
    }

    static int balance(const std::string& itemId) {
        goods::Error error;
        int value = Store::getInstance()->getBalance(itemId, error);
        EXPECT_TRUE(error.ok()) << itemId << ": " << error.message;
        return value;
    }

    // The file as a later launch opens it: persistent, intact, nothing moved aside.
    void expectIntact(engine::SqliteDatabase& database, const char* name) {
        EXPECT_TRUE(database.isPersistent()) << name;
        engine::SqliteStatement check = database.statement("PRAGMA quick_check");
        ASSERT_EQ(check.step(), SQLITE_ROW) << name;
        EXPECT_EQ(check.columnText(0), "ok") << name;
        for (const auto& entry : std::filesystem::directory_iterator(disk_)) {
            EXPECT_EQ(entry.path().filename().string().find(".broken-"), std::string::npos)
                << entry.path();
        }
    }

    std::string disk_;
};

TEST_F(FullDiskFault, ASettingThatDoesNotFitFailsWithOneLineAndNothingStoredIsLost) {
    onSmallDisk([this] {
        StoredSettings& settings = *StoredSettings::getInstance();
        const std::string profile(3000, 'p');
        ASSERT_TRUE(settings.setBool("sound", false));
        ASSERT_TRUE(settings.setInt("LEVEL_1", 3));
        ASSERT_TRUE(settings.setString("UserProfile", profile));
        ASSERT_TRUE(settings.checkpointNow());
        ASSERT_TRUE(settings.setInt("number_of_games_played", 12)); // in the log only

        fillDisk();
        const int accepted =
            writeUntilRefused([&](int i) { return settings.setInt("counter", i); });
        EXPECT_EQ(countLogged("cannot store \"counter\""), 1);
        EXPECT_FALSE(settings.setString("UserProfile", std::string(64 * 1024, 'x')));
        EXPECT_EQ(countLogged("cannot store \"UserProfile\""), 1);
        // This launch goes on reading what was stored.
        EXPECT_EQ(settings.getInt("counter"), accepted);
        EXPECT_EQ(settings.getString("UserProfile"), profile);
        EXPECT_EQ(settings.getInt("number_of_games_played"), 12);

        freeDisk();
        settings.shutdown(); // the next launch
        EXPECT_FALSE(settings.getBool("sound", true));
        EXPECT_EQ(settings.getInt("LEVEL_1"), 3);
        EXPECT_EQ(settings.getString("UserProfile"), profile);
        EXPECT_EQ(settings.getInt("number_of_games_played"), 12);
        EXPECT_EQ(settings.getInt("counter"), accepted);
        expectIntact(settings.databaseForTests(), "settings");
        EXPECT_TRUE(settings.setInt("counter", accepted + 1)) << "with room again it writes";
        settings.shutdown();
        EXPECT_EQ(settings.getInt("counter"), accepted + 1);
    });
}

TEST_F(FullDiskFault, ABalanceChangeThatDoesNotFitChangesNothingAndNoPurchaseIsTorn) {
    onSmallDisk([this] {
        Store& store = *Store::getInstance();
        goods::Error error;
        ASSERT_TRUE(store.give(VantuRiderAssets::kCoins, 20000, error)) << error.message;
        ASSERT_TRUE(store.buy(VantuRiderAssets::kHelmet, error)) << error.message;
        ASSERT_TRUE(store.checkpointNow());
        ASSERT_TRUE(store.give(VantuRiderAssets::kCoins, 1, error)); // in the log only
        const int coins = 20000 - VantuRiderAssets::kHelmetPrice + 1;

        fillDisk();
        clearLog();
        const int accepted =
            writeUntilRefused([&](int) { return store.give(VantuRiderAssets::kCoins, 1, error); });
        // Each refusal says which file and why; logging it is the caller's (one line a run).
        const std::string refusal = "in " + store.getFilePath() + " cannot be read or stored: ";
        EXPECT_EQ(error.code, ErrorCode::STORAGE) << error.message;
        EXPECT_NE(error.message.find(refusal), std::string::npos) << error.message;
        EXPECT_FALSE(store.buy(VantuRiderAssets::kGun, error));
        EXPECT_EQ(error.code, ErrorCode::STORAGE) << error.message;
        EXPECT_NE(error.message.find(refusal), std::string::npos) << error.message;
        EXPECT_FALSE(store.take(VantuRiderAssets::kHelmet, 1, error));
        EXPECT_EQ(error.code, ErrorCode::STORAGE) << error.message;
        EXPECT_NE(error.message.find("disk is full"), std::string::npos) << error.message;
        EXPECT_FALSE(logged("cannot be read or stored")) << "the kit leaves the line to its caller";
        EXPECT_EQ(balance(VantuRiderAssets::kCoins), coins + accepted);
        EXPECT_EQ(balance(VantuRiderAssets::kGun), 0);
        EXPECT_EQ(balance(VantuRiderAssets::kHelmet), 1);

        freeDisk();
        store.shutdown(); // the next launch
        clearLog();
        EXPECT_EQ(balance(VantuRiderAssets::kCoins), coins + accepted);
        EXPECT_EQ(balance(VantuRiderAssets::kGun), 0);
        EXPECT_EQ(balance(VantuRiderAssets::kHelmet), 1);
        EXPECT_FALSE(logged("changed outside the game")) << "every stored tag still matches";
        expectIntact(store.databaseForTests(), "economy");
        EXPECT_TRUE(store.buy(VantuRiderAssets::kGun, error)) << error.message;
        EXPECT_EQ(balance(VantuRiderAssets::kCoins),
                  coins + accepted - VantuRiderAssets::kGunPrice);
    });
}

TEST_F(FullDiskFault, TheStoreScreenKeepsRunningWhenNeitherABuyNorASettingCanBeStored) {
    onSmallDisk([this] {
        ASSERT_TRUE(StoreEngine::getInstance()->giveItem(VantuRiderAssets::kCoins, 9000));
        StoreEngine::getInstance()->addCount("number_of_games_played"); // opens the settings
        engine::Scene* below = engine::Scene::create();
        below->addChild(engine::Layer::create());
        director()->runWithScene(below);
        stepFrames(1);
        director()->pushScene(StoreScene::createScene());
        stepSeconds(1);
        engine::Scene* shown = director()->getRunningScene();
        ASSERT_EQ(shown->getChildren().size(), 1u);
        auto* screen = dynamic_cast<StoreScene*>(shown->getChildren().at(0));
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->getCoinLabel(), nullptr);

        fillDisk();
        StoredSettings& settings = *StoredSettings::getInstance();
        writeUntilRefused([&](int i) { return settings.setInt("number_of_games_played", i); });
        const int coins =
            StoreEngine::getInstance()->getItem(VantuRiderAssets::kCoins) +
            writeUntilRefused([](int) {
                return StoreEngine::getInstance()->giveItem(VantuRiderAssets::kCoins, 1);
            });
        screen->buttonCallbackbuyGun(nullptr, engine::ui::Widget::TouchEventType::ENDED);
        EXPECT_TRUE(logged("buy refused"));
        EXPECT_EQ(screen->getCoinLabel()->getString(), std::to_string(coins));

        const unsigned long frames = director()->getTotalFrames();
        stepSeconds(2);
        EXPECT_EQ(director()->getTotalFrames(), frames + 120);
        EXPECT_EQ(director()->getRunningScene(), shown);
        EXPECT_EQ(screen->getCoinLabel()->getString(), std::to_string(coins));
        pressKey(engine::KeyCode::BACK);
        stepSeconds(1);
        EXPECT_EQ(director()->getRunningScene(), below) << "the back key still closes the store";

        freeDisk();
        StoredSettings::getInstance()->shutdown();
        Store::getInstance()->shutdown(); // the next launch
        EXPECT_EQ(StoreEngine::getInstance()->getItem(VantuRiderAssets::kCoins), coins);
        EXPECT_EQ(StoreEngine::getInstance()->getItem(VantuRiderAssets::kGun), 0);
    });
}

// A phone already full at the first launch: the stores cannot make their files, so this launch
// keeps its values in memory (one error line each); a launch with room uses the files.
TEST_F(FullDiskFault, AFirstLaunchOnAFullDiskRunsInMemoryAndALaterOneUsesTheFiles) {
    onSmallDisk([this] {
        fillDisk();
        StoredSettings& settings = *StoredSettings::getInstance();
        Store& store = *Store::getInstance();
        goods::Error error;
        EXPECT_TRUE(settings.setBool("sound", false));
        EXPECT_TRUE(store.give(VantuRiderAssets::kCoins, 50, error)) << error.message;
        EXPECT_FALSE(settings.getBool("sound", true));
        EXPECT_EQ(balance(VantuRiderAssets::kCoins), 50);
        EXPECT_FALSE(settings.databaseForTests().isPersistent());
        EXPECT_FALSE(store.databaseForTests().isPersistent());
        EXPECT_EQ(countLogged("kept in memory until the next launch"), 2);

        freeDisk();
        settings.shutdown();
        store.shutdown(); // the next launch
        clearLog();
        EXPECT_TRUE(settings.getBool("sound", true)) << "memory is gone with the launch";
        EXPECT_EQ(balance(VantuRiderAssets::kCoins), 0);
        EXPECT_TRUE(settings.setBool("sound", false));
        EXPECT_TRUE(store.give(VantuRiderAssets::kCoins, 70, error)) << error.message;
        expectIntact(settings.databaseForTests(), "settings");
        expectIntact(store.databaseForTests(), "economy");
        EXPECT_FALSE(logged("not a usable database")) << "the half-made files were no damage";
    });
}

// A launch after the disk filled up: the log and its index beside each file are gone (a clean
// exit removes them) and cannot be made again, yet what the files hold must still be read.
TEST_F(FullDiskFault, ALaunchOnAFullDiskReadsWhatIsStoredAndRefusesWhatDoesNotFit) {
    onSmallDisk([this] {
        StoredSettings& settings = *StoredSettings::getInstance();
        Store& store = *Store::getInstance();
        goods::Error error;
        ASSERT_TRUE(settings.setInt("LEVEL_1", 3));
        ASSERT_TRUE(store.give(VantuRiderAssets::kCoins, 9000, error)) << error.message;
        ASSERT_TRUE(store.buy(VantuRiderAssets::kHelmet, error)) << error.message;
        settings.shutdown();
        store.shutdown(); // the end of a launch

        fillDisk();
        EXPECT_EQ(settings.getInt("LEVEL_1"), 3);
        EXPECT_EQ(balance(VantuRiderAssets::kCoins), 9000 - VantuRiderAssets::kHelmetPrice);
        EXPECT_EQ(balance(VantuRiderAssets::kHelmet), 1);
        EXPECT_TRUE(settings.databaseForTests().isPersistent());
        EXPECT_TRUE(store.databaseForTests().isPersistent());
        EXPECT_EQ(countLogged("cannot be shared"), 2) << "one line for each file";
        clearLog();
        const int accepted =
            writeUntilRefused([&](int i) { return settings.setInt("LEVEL_1", i); });
        EXPECT_EQ(countLogged("cannot store \"LEVEL_1\""), 1);
        EXPECT_EQ(settings.getInt("LEVEL_1"), accepted == 0 ? 3 : accepted);
        EXPECT_FALSE(store.buy(VantuRiderAssets::kHelmet, error));
        EXPECT_EQ(error.code, ErrorCode::STORAGE) << error.message;
        EXPECT_EQ(balance(VantuRiderAssets::kCoins), 9000 - VantuRiderAssets::kHelmetPrice);
        EXPECT_EQ(balance(VantuRiderAssets::kHelmet), 1);

        freeDisk(); // room again in the same launch: writes go through
        EXPECT_TRUE(settings.setInt("LEVEL_1", 40));
        EXPECT_TRUE(store.give(VantuRiderAssets::kCoins, 1000, error)) << error.message;
        settings.shutdown();
        store.shutdown(); // the next launch shares the files again
        clearLog();
        EXPECT_EQ(settings.getInt("LEVEL_1"), 40);
        EXPECT_EQ(balance(VantuRiderAssets::kCoins), 10000 - VantuRiderAssets::kHelmetPrice);
        expectIntact(settings.databaseForTests(), "settings");
        expectIntact(store.databaseForTests(), "economy");
        EXPECT_FALSE(logged("cannot be shared"));
    });
}

// A file another program or an older build left in rollback journal mode: the switch to the log
// needs room, but what the file holds is read even on a full disk, and written again once there
// is room.
TEST_F(FullDiskFault, AFileInRollbackJournalModeIsReadAsItIsOnAFullDisk) {
    onSmallDisk([this] {
        StoredSettings& settings = *StoredSettings::getInstance();
        Store& store = *Store::getInstance();
        goods::Error error;
        ASSERT_TRUE(settings.setInt("LEVEL_2", 4));
        ASSERT_TRUE(store.give(VantuRiderAssets::kCoins, 12345, error)) << error.message;
        const std::string files[] = {settings.getFilePath(), store.getFilePath()};
        settings.shutdown();
        store.shutdown();
        for (const std::string& file : files) {
            sqlite3* outside = nullptr;
            ASSERT_EQ(sqlite3_open(file.c_str(), &outside), SQLITE_OK);
            EXPECT_EQ(
                sqlite3_exec(outside, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr),
                SQLITE_OK);
            sqlite3_close(outside);
        }

        fillDisk();
        clearLog();
        EXPECT_EQ(settings.getInt("LEVEL_2"), 4);
        EXPECT_EQ(balance(VantuRiderAssets::kCoins), 12345);
        EXPECT_TRUE(settings.databaseForTests().isPersistent());
        EXPECT_TRUE(store.databaseForTests().isPersistent());
        EXPECT_EQ(countLogged("cannot switch to a write-ahead log"), 2) << "one line a file";
        EXPECT_FALSE(logged("kept in memory"));
        EXPECT_FALSE(settings.setInt("LEVEL_2", 5)) << "no room for the rollback journal";
        EXPECT_FALSE(store.give(VantuRiderAssets::kCoins, 10, error));
        EXPECT_EQ(error.code, ErrorCode::STORAGE) << error.message;
        EXPECT_EQ(settings.getInt("LEVEL_2"), 4);
        EXPECT_EQ(balance(VantuRiderAssets::kCoins), 12345);

        freeDisk();
        EXPECT_TRUE(settings.setInt("LEVEL_2", 5));
        EXPECT_TRUE(store.give(VantuRiderAssets::kCoins, 10, error)) << error.message;
        settings.shutdown();
        store.shutdown(); // the next launch, with room: in the log's mode again
        EXPECT_EQ(settings.getInt("LEVEL_2"), 5);
        EXPECT_EQ(balance(VantuRiderAssets::kCoins), 12355);
        expectIntact(settings.databaseForTests(), "settings");
        expectIntact(store.databaseForTests(), "economy");
    });
}
