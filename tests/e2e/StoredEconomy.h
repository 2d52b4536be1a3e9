// The economy's file in a launch's data folder, opened with the e2e launches' secret: coins
// given before a launch (no run earns a good's price in a test's time), balances read after.
#pragma once

#include "ProgramRun.h"
#include "economy/VantuRiderAssets.h"
#include "engine/base/AutoreleasePool.h"
#include "goods/Store.h"

#include <filesystem>
#include <string>

namespace stored_economy {

// Adds the coins to the folder's economy file, making it if need be; false if it could not.
inline bool giveCoins(const std::string& dataDir, int coins) {
    std::filesystem::create_directories(dataDir);
    goods::Store store(dataDir + "/economy.sqlite");
    goods::Error error;
    const bool given =
        store.initialize(ProgramRun::kEconomySecret, VantuRiderAssets::create(), {}) &&
        store.give(VantuRiderAssets::kCoins, coins, error);
    // The catalogue read back from the kit is autoreleased: no frame drains it here.
    engine::AutoreleasePool::current().drain();
    return given;
}

// The stored balance of the item, -1 when the file cannot be opened.
inline int balance(const std::string& dataDir, const char* item) {
    goods::Store store(dataDir + "/economy.sqlite");
    goods::Error error;
    const int value = store.initialize(ProgramRun::kEconomySecret, VantuRiderAssets::create(), {})
                          ? store.getBalance(item, error)
                          : -1;
    engine::AutoreleasePool::current().drain();
    return value;
}

} // namespace stored_economy
