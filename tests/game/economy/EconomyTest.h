// The fixture of the economy tests: the headless fixture with the economy started as the launch
// starts it (a test secret in the settings, then initializeStorePlugin), so balances live in
// this test's own data folder.
#pragma once

#include "economy/StoreEngine.h"
#include "economy/StorePlugin.h"
#include "economy/VantuRiderAssets.h"
#include "engine/base/Config.h"
#include "support/HeadlessTest.h"

#include <string>

// 38 characters, the form of the game's own.
inline constexpr char kTestSecret[] = "game-tests:Kq7#vW2!pX9$rT4^mZ6&bN3*yHs";

class EconomyTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::Config::getInstance().set(kEconomySecretKey, kTestSecret);
        initializeStorePlugin();
    }

    static StoreEngine* store() { return StoreEngine::getInstance(); }

    static int coins() { return store()->getItem(VantuRiderAssets::kCoins); }
};
