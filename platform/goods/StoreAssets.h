// The catalogue the game hands to the economy kit at launch: its currencies, goods, currency
// packs and categories. The game derives its own catalogue from it; Store::initialize checks it
// and keeps a reference.
#pragma once

#include "goods/SingleUseVG.h"
#include "goods/VirtualCategory.h"
#include "goods/VirtualCurrency.h"
#include "goods/VirtualCurrencyPack.h"
#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"

namespace goods {

class StoreAssets : public engine::Ref {
public:
    ~StoreAssets() override;

    // Each list is a retaining copy of what the catalogue holds.
    virtual int getVersion() = 0;
    virtual engine::RefVector<VirtualCurrency> getCurrencies() = 0;
    virtual engine::RefVector<SingleUseVG> getGoods() = 0;
    virtual engine::RefVector<VirtualCurrencyPack> getCurrencyPacks() = 0;
    virtual engine::RefVector<VirtualCategory> getCategories() = 0;

protected:
    StoreAssets();
};

} // namespace goods
