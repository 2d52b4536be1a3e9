/*
 * Builds a good by passing its texts to VirtualItem and holding its price through a counted
 * reference.
 */
#include "goods/SingleUseVG.h"

namespace goods {

SingleUseVG::SingleUseVG(PurchaseWithVirtualItem* purchase, std::string name,
                         std::string description, std::string itemId)
    : VirtualItem(std::move(name), std::move(description), std::move(itemId)), purchase_(purchase) {
}

// The strings are copied once, into the constructor's by-value parameters, and moved on from
// there.
SingleUseVG* SingleUseVG::create(PurchaseWithVirtualItem* purchase, const std::string& name,
                                 const std::string& description, const std::string& itemId) {
    return engine::autoreleased(new SingleUseVG(purchase, name, description, itemId));
}

} // namespace goods
