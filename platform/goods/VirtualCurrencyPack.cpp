/*
 * Builds a pack: an item with its own id that stands for an amount of some currency. It has no
 * balance, so Store::find() refuses its id.
 */
#include "goods/VirtualCurrencyPack.h"

namespace goods {

// itemId names the pack and currencyItemId the currency inside it; both are strings, so swapping
// them still compiles.
VirtualCurrencyPack::VirtualCurrencyPack(std::string name, std::string description,
                                         std::string itemId, int currencyAmount,
                                         std::string currencyItemId)
    : VirtualItem(std::move(name), std::move(description), std::move(itemId)),
      currencyAmount_(currencyAmount), currencyItemId_(std::move(currencyItemId)) {}

VirtualCurrencyPack* VirtualCurrencyPack::create(const std::string& name,
                                                 const std::string& description,
                                                 const std::string& itemId, int currencyAmount,
                                                 const std::string& currencyItemId) {
    return engine::autoreleased(
        new VirtualCurrencyPack(name, description, itemId, currencyAmount, currencyItemId));
}

} // namespace goods
