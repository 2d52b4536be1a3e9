// A single-use good ("gun", "helmet"): a balance of units; buying one pays its price in a
// virtual currency, using one takes it away.
#pragma once

#include "goods/PurchaseWithVirtualItem.h"
#include "goods/VirtualItem.h"
#include "engine/base/RefPtr.h"

namespace goods {

class SingleUseVG : public VirtualItem {
public:
    // Autoreleased; retains the purchase.
    static SingleUseVG* create(PurchaseWithVirtualItem* purchase, const std::string& name,
                               const std::string& description, const std::string& itemId);

    // Null for a good that cannot be bought (the catalogue check refuses it).
    PurchaseWithVirtualItem* getPurchase() const { return purchase_.get(); }

private:
    SingleUseVG(PurchaseWithVirtualItem* purchase, std::string name, std::string description,
                std::string itemId);

    engine::RefPtr<PurchaseWithVirtualItem> purchase_;
};

} // namespace goods
