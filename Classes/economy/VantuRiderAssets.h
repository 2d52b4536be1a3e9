// The game's goods catalogue handed to the economy kit at launch: the currencies "coins" and
// "gems", the four power-ups priced in coins, and the "Power Ups" category. The item ids and
// prices here are the ones every screen and the run use.
#pragma once

#include "goods/StoreAssets.h"

class VantuRiderAssets : public goods::StoreAssets {
public:
    static constexpr char kCoins[] = "coins";
    static constexpr char kGems[] = "gems";
    static constexpr char kGun[] = "gun";
    static constexpr char kGrenade[] = "grenade";
    static constexpr char kHelmet[] = "helmet";
    static constexpr char kSuperSpeed[] = "super_speed";
    // In coins.
    static constexpr int kGunPrice = 7500;
    static constexpr int kGrenadePrice = 5000;
    static constexpr int kHelmetPrice = 2500;
    static constexpr int kSuperSpeedPrice = 1500;

    // Autoreleased, already built.
    static VantuRiderAssets* create();
    ~VantuRiderAssets() override;

    // Builds the lists; always true.
    bool init();

    int getVersion() override;
    engine::RefVector<goods::VirtualCurrency> getCurrencies() override;
    engine::RefVector<goods::SingleUseVG> getGoods() override;
    engine::RefVector<goods::VirtualCurrencyPack> getCurrencyPacks() override;
    engine::RefVector<goods::VirtualCategory> getCategories() override;

private:
    VantuRiderAssets() = default;

    engine::RefVector<goods::VirtualCurrency> currencies_;
    engine::RefVector<goods::SingleUseVG> goods_;
    engine::RefVector<goods::VirtualCurrencyPack> currencyPacks_; // none: coins are earned
    engine::RefVector<goods::VirtualCategory> categories_;
};
