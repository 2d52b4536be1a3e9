/*
 * Checks the catalogue the game sells from: two currencies, four goods priced in coins, no
 * currency packs and one category. The first test builds its own VantuRiderAssets and compares it
 * index by index with the tables below, so order counts as much as content. The second looks at
 * the catalogue held by the shared store and checks that it outlives a drain of the autorelease
 * pool.
 */
#include "EconomyTest.h"

#include "goods/Store.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"

#include <string>
#include <vector>

using VantuRiderAssetsTest = EconomyTest;

namespace {

struct Entry {
    std::string itemId, name, description;
};

const Entry kCurrencies[] = {{"coins", "Coins", "Use coins to buy power ups"},
                             {"gems", "Gems", "Use gems to unlock new levels"}};

struct PricedEntry {
    Entry entry;
    int price;
};

// Prices are amounts of the "coins" item. A new good also changes the category's name list and the
// count of 4 in the second test.
const PricedEntry kGoods[] = {
    {{"gun", "Gun", "Clear your way with Guns"}, 7500},
    {{"grenade", "Grenade", "Takes out a number of objects at once"}, 5000},
    {{"helmet", "Helmet", "Protects you from a fall"}, 2500},
    {{"super_speed", "Speed", "Speed up for a limited time"}, 1500},
};

} // namespace

TEST_F(VantuRiderAssetsTest, ListsTheGamesCurrenciesGoodsAndCategoryInOrder) {
    engine::RefPtr<VantuRiderAssets> assets = VantuRiderAssets::create();
    EXPECT_EQ(assets->getVersion(), 0);

    auto currencies = assets->getCurrencies();
    // The ASSERT ends the test on a size mismatch, so the loop cannot index past the end of
    // kCurrencies.
    ASSERT_EQ(currencies.size(), std::size(kCurrencies));
    for (size_t i = 0; i < currencies.size(); ++i) {
        EXPECT_EQ(currencies.at(i)->getItemId(), kCurrencies[i].itemId);
        EXPECT_EQ(currencies.at(i)->getName(), kCurrencies[i].name);
        EXPECT_EQ(currencies.at(i)->getDescription(), kCurrencies[i].description);
    }

    auto goods = assets->getGoods();
    ASSERT_EQ(goods.size(), std::size(kGoods));
    for (size_t i = 0; i < goods.size(); ++i) {
        SCOPED_TRACE(kGoods[i].entry.itemId);
        goods::SingleUseVG* good = goods.at(i);
        EXPECT_EQ(good->getItemId(), kGoods[i].entry.itemId);
        EXPECT_EQ(good->getName(), kGoods[i].entry.name);
        EXPECT_EQ(good->getDescription(), kGoods[i].entry.description);
        // A null purchase must stop the test here, because the next two checks dereference it.
        ASSERT_NE(good->getPurchase(), nullptr);
        EXPECT_EQ(good->getPurchase()->getTargetItemId(), "coins");
        EXPECT_EQ(good->getPurchase()->getAmount(), kGoods[i].price);
    }

    EXPECT_TRUE(assets->getCurrencyPacks().empty());
    auto categories = assets->getCategories();
    ASSERT_EQ(categories.size(), 1u);
    EXPECT_EQ(categories.at(0)->getName(), "Power Ups");
    EXPECT_EQ(categories.at(0)->getGoodsNames(),
              (std::vector<std::string>{"Gun", "Grenade", "Helmet", "Speed"}));
}

TEST_F(VantuRiderAssetsTest, TheLaunchHandsTheKitACatalogueItAcceptsAndKeeps) {
    // The test does not initialise the store itself; it relies on the setup having done so.
    goods::Store* kit = goods::Store::getInstance();
    ASSERT_TRUE(kit->isInitialised());
    // The kit holds the catalogue past the frame that made it.
    engine::AutoreleasePool::current().drain();
    ASSERT_NE(kit->getAssets(), nullptr);
    EXPECT_EQ(kit->getAssets()->getGoods().size(), 4u);
}
