// What every catalogue entry with a balance or a price has: a name and description for screens
// and the item id the game and the balances use ("coins", "gun").
#pragma once

#include "engine/base/Ref.h"

#include <string>

namespace goods {

class VirtualItem : public engine::Ref {
public:
    const std::string& getName() const { return name_; }
    const std::string& getDescription() const { return description_; }
    const std::string& getItemId() const { return itemId_; }

protected:
    VirtualItem(std::string name, std::string description, std::string itemId);
    ~VirtualItem() override;

private:
    std::string name_;
    std::string description_;
    std::string itemId_;
};

} // namespace goods
