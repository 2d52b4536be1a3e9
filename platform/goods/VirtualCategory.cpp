/*
 * Builds a named list of goods' names and stores it untested; Store::check() later refuses a name
 * that no good in the catalogue has.
 */
#include "goods/VirtualCategory.h"

namespace goods {

VirtualCategory::VirtualCategory(std::string name, std::vector<std::string> goodsNames)
    : name_(std::move(name)), goodsNames_(std::move(goodsNames)) {}

VirtualCategory* VirtualCategory::create(const std::string& name,
                                         const std::vector<std::string>& goodsNames) {
    return engine::autoreleased(new VirtualCategory(name, goodsNames));
}

} // namespace goods
