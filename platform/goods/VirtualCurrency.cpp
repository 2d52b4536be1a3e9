/*
 * Builds a currency, which adds no state to VirtualItem; what lets goods be priced in it is its
 * place in the catalogue's list of currencies.
 */
#include "goods/VirtualCurrency.h"

namespace goods {

VirtualCurrency::VirtualCurrency(std::string name, std::string description, std::string itemId)
    : VirtualItem(std::move(name), std::move(description), std::move(itemId)) {}

VirtualCurrency* VirtualCurrency::create(const std::string& name, const std::string& description,
                                         const std::string& itemId) {
    return engine::autoreleased(new VirtualCurrency(name, description, itemId));
}

} // namespace goods
