// A named group of goods for store screens ("Power Ups"), listing the goods by name.
#pragma once

#include "engine/base/Ref.h"

#include <string>
#include <vector>

namespace goods {

class VirtualCategory : public engine::Ref {
public:
    // Autoreleased.
    static VirtualCategory* create(const std::string& name,
                                   const std::vector<std::string>& goodsNames);

    const std::string& getName() const { return name_; }
    // The goods' names (not their item ids), in the order given.
    const std::vector<std::string>& getGoodsNames() const { return goodsNames_; }

private:
    VirtualCategory(std::string name, std::vector<std::string> goodsNames);

    std::string name_;
    std::vector<std::string> goodsNames_;
};

} // namespace goods
