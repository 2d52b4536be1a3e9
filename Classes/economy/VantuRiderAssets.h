// The game's goods catalogue handed to the economy kit at launch: the currencies "coins" and
// "gems", the four power-ups priced in coins, and the "Power Ups" category. The item ids and
// prices here are the ones every screen and the run use.
#pragma once

#include "economy/StoreAssets.h"

class VantuRiderAssets : public economy::StoreAssets {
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
    engine::RefVector<economy::VirtualCurrency> getCurrencies() override;
    engine::RefVector<economy::SingleUseVG> getGoods() override;
    engine::RefVector<economy::VirtualCurrencyPack> getCurrencyPacks() override;
    engine::RefVector<economy::VirtualCategory> getCategories() override;

private:
    VantuRiderAssets() = default;

    engine::RefVector<economy::VirtualCurrency> currencies_;
    engine::RefVector<economy::SingleUseVG> goods_;
    engine::RefVector<economy::VirtualCurrencyPack> currencyPacks_; // none: coins are earned
    engine::RefVector<economy::VirtualCategory> categories_;
};
