// The root node the layout loader makes for every file: a plain node that remembers which file
// it was built from, so a timeline of that file, run on this node or on any ancestor, can find
// the tree its tracks belong to.
#pragma once

#include "engine/scene/Node.h"

#include <string>

namespace engine {

class LayoutRoot : public Node {
public:
    // file: the loader's identity for the file (its full path, or the name given with a text).
    static LayoutRoot* create(const std::string& file);

    const std::string& getLayoutFile() const { return file_; }

protected:
    LayoutRoot() = default;

    std::string file_;
};

} // namespace engine
