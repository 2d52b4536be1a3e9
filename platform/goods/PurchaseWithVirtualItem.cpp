/*
 * Builds a price from an item id and an amount and takes both as they come; Store::check() later
 * refuses an unknown currency or a negative amount.
 */
#include "goods/PurchaseWithVirtualItem.h"

namespace goods {

PurchaseWithVirtualItem::PurchaseWithVirtualItem(std::string targetItemId, int amount)
    : targetItemId_(std::move(targetItemId)), amount_(amount) {}

PurchaseWithVirtualItem* PurchaseWithVirtualItem::create(const std::string& targetItemId,
                                                         int amount) {
    return engine::autoreleased(new PurchaseWithVirtualItem(targetItemId, amount));
}

} // namespace goods
