// A pack of currency sold as one item (so many "coins"). Part of the catalogue interface; a
// pack has no balance of its own: the store refuses its id for balances and purchases.
#pragma once

#include "goods/VirtualItem.h"

namespace goods {

class VirtualCurrencyPack : public VirtualItem {
public:
    // Autoreleased.
    static VirtualCurrencyPack* create(const std::string& name, const std::string& description,
                                       const std::string& itemId, int currencyAmount,
                                       const std::string& currencyItemId);

    int getCurrencyAmount() const { return currencyAmount_; }
    const std::string& getCurrencyItemId() const { return currencyItemId_; }

private:
    VirtualCurrencyPack(std::string name, std::string description, std::string itemId,
                        int currencyAmount, std::string currencyItemId);

    int currencyAmount_;
    std::string currencyItemId_;
};

} // namespace goods
