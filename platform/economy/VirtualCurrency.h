// A currency of the catalogue ("coins", "gems"): a balance that goods are priced in.
#pragma once

#include "economy/VirtualItem.h"

namespace economy {

class VirtualCurrency : public VirtualItem {
public:
    // Autoreleased.
    static VirtualCurrency* create(const std::string& name, const std::string& description,
                                   const std::string& itemId);

private:
    VirtualCurrency(std::string name, std::string description, std::string itemId);
};

} // namespace economy
