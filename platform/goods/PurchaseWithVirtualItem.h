// The price of a good in a virtual currency: so many units of the target item ("coins").
#pragma once

#include "engine/base/Ref.h"

#include <string>

namespace goods {

class PurchaseWithVirtualItem : public engine::Ref {
public:
    // Autoreleased.
    static PurchaseWithVirtualItem* create(const std::string& targetItemId, int amount);

    // The currency paid with.
    const std::string& getTargetItemId() const { return targetItemId_; }
    int getAmount() const { return amount_; }

private:
    PurchaseWithVirtualItem(std::string targetItemId, int amount);

    std::string targetItemId_;
    int amount_;
};

} // namespace goods
