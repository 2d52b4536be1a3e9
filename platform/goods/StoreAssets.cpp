/*
 * Supplies the constructor and destructor of the abstract catalogue; subclasses provide its lists.
 */
#include "goods/StoreAssets.h"

namespace goods {

StoreAssets::StoreAssets() = default;

StoreAssets::~StoreAssets() = default;

} // namespace goods
