/*
 * Builds an autoreleased root node and stores its file name after init().
 */
#include "engine/layout/LayoutRoot.h"

namespace engine {

LayoutRoot* LayoutRoot::create(const std::string& file) {
    auto* root = new LayoutRoot();
    root->init();
    root->file_ = file;
    return autoreleased(root);
}

} // namespace engine
