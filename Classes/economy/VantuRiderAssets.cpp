/*
 * Builds the catalogue handed to the economy kit: two currencies, four single-use goods priced in
 * coins, and one category that groups them. create() runs init() before handing the object out,
 * and the getters then return the finished lists by value.
 */
#include "economy/VantuRiderAssets.h"

#include "engine/base/Ref.h"

using namespace goods;

VantuRiderAssets* VantuRiderAssets::create() {
    VantuRiderAssets* assets = engine::autoreleased(new VantuRiderAssets());
    assets->init();
    return assets;
}

VantuRiderAssets::~VantuRiderAssets() = default;

// Empties the four lists before filling them, so a second call rebuilds the catalogue instead of
// doubling its entries.
bool VantuRiderAssets::init() {
    currencies_.clear();
    goods_.clear();
    currencyPacks_.clear();
    categories_.clear();

    currencies_.pushBack(VirtualCurrency::create("Coins", "Use coins to buy power ups", kCoins));
    currencies_.pushBack(VirtualCurrency::create("Gems", "Use gems to unlock new levels", kGems));

    // Wraps each good in a purchase paid in kCoins, so the gun is bought for 7500 coins. The name
    // given here must match the one in the category's list below; itemId is a separate key.
    auto addGood = [this](const char* name, const char* description, const char* itemId,
                          int price) {
        goods_.pushBack(SingleUseVG::create(PurchaseWithVirtualItem::create(kCoins, price), name,
                                            description, itemId));
    };
    addGood("Gun", "Clear your way with Guns", kGun, kGunPrice);
    addGood("Grenade", "Takes out a number of objects at once", kGrenade, kGrenadePrice);
    addGood("Helmet", "Protects you from a fall", kHelmet, kHelmetPrice);
    addGood("Speed", "Speed up for a limited time", kSuperSpeed, kSuperSpeedPrice);

    // Categories list the goods by name, not by item id.
    categories_.pushBack(
        VirtualCategory::create("Power Ups", {"Gun", "Grenade", "Helmet", "Speed"}));
    return true;
}

int VantuRiderAssets::getVersion() {
    return 0;
}

engine::RefVector<VirtualCurrency> VantuRiderAssets::getCurrencies() {
    return currencies_;
}

engine::RefVector<SingleUseVG> VantuRiderAssets::getGoods() {
    return goods_;
}

engine::RefVector<VirtualCurrencyPack> VantuRiderAssets::getCurrencyPacks() {
    return currencyPacks_;
}

engine::RefVector<VirtualCategory> VantuRiderAssets::getCategories() {
    return categories_;
}
