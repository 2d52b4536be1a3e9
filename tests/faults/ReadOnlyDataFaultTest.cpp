// A data folder whose files cannot be written: a read-only folder, or files left to another
// account by one launch with sudo. The stores read what the files hold (their logs included),
// refuse every change with one line each, and the store screen shows the stored coins with a notice
// that progress cannot be saved; the files stay as they were.
//
// Read-only is a read-only bind mount in a child process's own mount namespace, which holds for
// root too; nothing outside the child sees it.
#include "goods/Store.h"
#include "economy/StoreEngine.h"
#include "economy/StorePlugin.h"
#include "economy/StoreScene.h"
#include "economy/VantuRiderAssets.h"
#include "engine/assets/FileUtils.h"
#include "engine/base/Config.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Text.h"
#include "support/HeadlessTest.h"
#include "support/PrivateMounts.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using goods::Store;
using engine::StoredSettings;

namespace {

// How the last launch left the folder.
struct Leftover {
    const char* name;
    bool killed; // its logs and their indexes are still there, the last values only in the logs
    bool withoutIndexes; // ... but the indexes (-shm) are gone
    bool filesOnly;      // the files cannot be written, the folder can (files of another account)
};

const Leftover kLeftovers[] = {
    {"ACleanExitInAReadOnlyFolder", false, false, false},
    {"AKilledLaunchInAReadOnlyFolder", true, false, false},
    {"LogsWithoutTheirIndexesInAReadOnlyFolder", true, true, false},
    {"FilesOfAnotherAccount", false, false, true},
    {"FilesOfAnotherAccountAfterAKill", true, false, true},
};

void PrintTo(const Leftover& leftover, std::ostream* out) {
    *out << leftover.name;
}

std::map<std::string, std::string> contents(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return files;
}

} // namespace

class ReadOnlyDataFault : public HeadlessTest, public ::testing::WithParamInterface<Leftover> {
protected:
    // Runs body in a child process, which returns its exit status.
    static int inChild(const std::function<int()>& body) {
        // Nothing of ours may run on another thread across fork().
        StoredSettings::getInstance()->shutdown();
        Store::getInstance()->shutdown();
        engine::HttpClient::destroyInstance();
        std::fflush(stdout);
        std::fflush(stderr);
        const pid_t child = ::fork();
        if (child == 0) {
            const int status = body();
            std::fflush(stdout);
            ::_exit(status);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // 12,345 coins and the map at stop 3 of the first district; 45 coins and the second
    // district's stop only in the logs. A killed launch ends without closing anything.
    void storeProgress(bool killed) {
        const std::string secret = engine::Config::getInstance().get(kEconomySecretKey);
        const std::string folder = folder_;
        auto write = [folder, secret, killed] {
            StoredSettings settings(folder + "/settings.sqlite");
            Store store(folder + "/economy.sqlite");
            goods::Error error;
            bool ok = store.initialize(secret, VantuRiderAssets::create(), {}) &&
                      settings.setInt("LEVEL_0", 3) &&
                      store.give(VantuRiderAssets::kCoins, 12300, error) &&
                      settings.checkpointNow() && store.checkpointNow() &&
                      settings.setInt("LEVEL_1", 2) &&
                      store.give(VantuRiderAssets::kCoins, 45, error);
            if (killed) {
                ::_exit(ok ? 0 : 1); // nothing closed, nothing checkpointed
            }
            return ok ? 0 : 1;
        };
        ASSERT_EQ(killed ? inChild(write) : write(), 0);
    }

    std::string folder_;
};

TEST_P(ReadOnlyDataFault, TheStoredProgressIsReadEveryChangeRefusedAndNothingWritten) {
    const Leftover& leftover = GetParam();
    folder_ = dataDir() + "/data";
    ASSERT_TRUE(std::filesystem::create_directory(folder_));
    storeProgress(leftover.killed);
    if (leftover.withoutIndexes) {
        std::filesystem::remove(folder_ + "/settings.sqlite-shm");
        std::filesystem::remove(folder_ + "/economy.sqlite-shm");
    }
    const auto before = contents(folder_);
    ASSERT_EQ(before.count("economy.sqlite-wal"), leftover.killed ? 1u : 0u);

    const int status = inChild([&] {
        std::string why = private_mounts::enterNamespace();
        for (const auto& [name, bytes] : before) {
            if (why.empty() && leftover.filesOnly) {
                why = private_mounts::makeReadOnly(folder_ + "/" + name);
            }
        }
        if (why.empty() && !leftover.filesOnly) {
            why = private_mounts::makeReadOnly(folder_);
        }
        if (!why.empty()) {
            std::printf("%s\n", why.c_str());
            return private_mounts::kNotPossible;
        }
        engine::FileUtils::getInstance()->setWritablePath(folder_);
        StoredSettings::getInstance()->reopenForTests();
        Store::getInstance()->reopenForTests();
        StoredSettings& settings = *StoredSettings::getInstance();
        StoreEngine& engine = *StoreEngine::getInstance();

        EXPECT_EQ(settings.getInt("LEVEL_0"), 3);
        EXPECT_EQ(settings.getInt("LEVEL_1"), 2) << "a value only in the log";
        EXPECT_EQ(engine.getItem(VantuRiderAssets::kCoins), 12345);
        EXPECT_FALSE(settings.setInt("LEVEL_0", 4));
        EXPECT_FALSE(engine.giveItem(VantuRiderAssets::kCoins, 10));
        EXPECT_FALSE(engine.giveItem(VantuRiderAssets::kCoins, 10));
        EXPECT_EQ(settings.getInt("LEVEL_0"), 3);
        EXPECT_EQ(engine.getItem(VantuRiderAssets::kCoins), 12345);
        EXPECT_FALSE(engine.canSaveProgress());
        EXPECT_EQ(countLogged("cannot be written ("), 2) << "one line for each file";
        EXPECT_EQ(countLogged("give refused"), 1) << "one line for a run of coins";
        EXPECT_FALSE(logged("kept in memory"));

        // The store shows what is stored, and says that nothing of it can be saved.
        engine::Scene* below = engine::Scene::create();
        below->addChild(engine::Layer::create());
        director()->runWithScene(below);
        stepFrames(1);
        director()->pushScene(StoreScene::createScene());
        stepSeconds(1);
        auto* screen =
            dynamic_cast<StoreScene*>(director()->getRunningScene()->getChildren().at(0));
        EXPECT_NE(screen, nullptr);
        if (screen) {
            EXPECT_EQ(screen->getCoinLabel()->getString(), "12345");
            EXPECT_TRUE(screen->getInfoNode()->isVisible());
            EXPECT_EQ(screen->getNotificationText()->getString(), StoreScene::kCannotSaveNotice);
        }
        director()->reset();
        StoredSettings::getInstance()->shutdown();
        Store::getInstance()->shutdown();
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    if (status == private_mounts::kNotPossible) {
        GTEST_SKIP() << "this machine allows no private read-only mount (printed above)";
    }
    EXPECT_EQ(status, 0) << "the child's failures are printed above";
    const auto after = contents(folder_);
    for (const auto& [name, bytes] : before) {
        EXPECT_TRUE(after.count(name) && after.at(name) == bytes) << name << " changed";
    }
}

INSTANTIATE_TEST_SUITE_P(Leftovers, ReadOnlyDataFault, ::testing::ValuesIn(kLeftovers),
                         [](const ::testing::TestParamInfo<Leftover>& param) {
                             return std::string(param.param.name);
                         });
