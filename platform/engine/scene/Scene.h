// The root of a screen's node tree; the director runs one scene at a time. Its size is the
// visible (design) size.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

} // namespace engine
