// A currency of the catalogue ("coins", "gems"): a balance that goods are priced in.
#pragma once

#include "goods/VirtualItem.h"

namespace goods {

class VirtualCurrency : public VirtualItem {
public:
    // Autoreleased.
    static VirtualCurrency* create(const std::string& name, const std::string& description,
                                   const std::string& itemId);

private:
    VirtualCurrency(std::string name, std::string description, std::string itemId);
};

} // namespace goods
