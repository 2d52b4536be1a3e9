/*
 * Defines the catalogue base's constructor and destructor, which add no work of their own.
 */
#include "economy/StoreAssets.h"

namespace economy {

StoreAssets::StoreAssets() = default;

StoreAssets::~StoreAssets() = default;

} // namespace economy
