/*
 * Takes its three texts by value and moves them into the fields, which never change afterwards.
 */
#include "goods/VirtualItem.h"

namespace goods {

VirtualItem::VirtualItem(std::string name, std::string description, std::string itemId)
    : name_(std::move(name)), description_(std::move(description)), itemId_(std::move(itemId)) {}

VirtualItem::~VirtualItem() = default;

} // namespace goods
