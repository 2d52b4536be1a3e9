// The economy tests' fixture: the storage fixture's temporary folder and captured log, a
// catalogue class the tests fill as they like (the game's own by default), and a store on a
// file of the folder.
#pragma once

#include "engine/storage/StorageTest.h"
#include "goods/Store.h"
#include "engine/base/AutoreleasePool.h"

#include <string>
#include <vector>

class TestAssets : public goods::StoreAssets {
public:
    static TestAssets* create() { return engine::autoreleased(new TestAssets()); }

    // The game's catalogue: two currencies, four goods priced in coins, one category.
    static TestAssets* createGameCatalogue() {
        using namespace goods;
        TestAssets* assets = create();
        assets->currencies.pushBack(
            VirtualCurrency::create("Coins", "Use coins to buy power ups", "coins"));
        assets->currencies.pushBack(
            VirtualCurrency::create("Gems", "Use gems to unlock new levels", "gems"));
        assets->addGood("Gun", "gun", 7500);
        assets->addGood("Grenade", "grenade", 5000);
        assets->addGood("Helmet", "helmet", 2500);
        assets->addGood("Speed", "super_speed", 1500);
        assets->categories.pushBack(
            VirtualCategory::create("Power Ups", {"Gun", "Grenade", "Helmet", "Speed"}));
        return assets;
    }

    void addGood(const std::string& name, const std::string& itemId, int price,
                 const std::string& currency = "coins") {
        goods.pushBack(goods::SingleUseVG::create(
            goods::PurchaseWithVirtualItem::create(currency, price), name, name + "!", itemId));
    }

    int getVersion() override { return 0; }
    engine::RefVector<goods::VirtualCurrency> getCurrencies() override { return currencies; }
    engine::RefVector<goods::SingleUseVG> getGoods() override { return goods; }
    engine::RefVector<goods::VirtualCurrencyPack> getCurrencyPacks() override { return packs; }
    engine::RefVector<goods::VirtualCategory> getCategories() override { return categories; }

    engine::RefVector<goods::VirtualCurrency> currencies;
    engine::RefVector<goods::SingleUseVG> goods;
    engine::RefVector<goods::VirtualCurrencyPack> packs;
    engine::RefVector<goods::VirtualCategory> categories;

private:
    TestAssets() = default;
};

class EconomyTest : public StorageTest {
protected:
    // 38 characters, like the game's.
    static constexpr const char* kSecret = "vv-Zq8#kP2!mW7$yR4^tN6&uB3*xE9@hJ5%cLd";

    void TearDown() override {
        engine::AutoreleasePool::current().drain();
        StorageTest::TearDown();
    }

    std::string file() const { return path("economy.sqlite"); }

    // A store on the folder's file, initialised with the game's catalogue.
    std::unique_ptr<goods::Store> openStore(const std::string& secret = kSecret) {
        auto store = std::make_unique<goods::Store>(file());
        EXPECT_TRUE(store->initialize(secret, TestAssets::createGameCatalogue(), {}));
        return store;
    }

    static int balance(goods::Store& store, const std::string& itemId) {
        goods::Error error;
        int value = store.getBalance(itemId, error);
        EXPECT_TRUE(error.ok()) << itemId << ": " << error.message;
        return value;
    }
};
