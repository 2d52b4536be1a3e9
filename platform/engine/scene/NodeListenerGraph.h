// The scene graph as the event dispatcher reads it (ListenerGraph over Node): the director
// gives its dispatcher one, so events/ never includes the scene's headers.
#pragma once

#include "engine/events/ListenerGraph.h"

namespace engine {

class NodeListenerGraph final : public ListenerGraph {
public:
    unsigned long treeVersion() const override;
    void walkInDrawOrder(Node* root, const std::function<void(Node*)>& visit) const override;
    bool isRunning(const Node* node) const override;
    float effectiveGlobalZOrder(const Node* node) const override;
};

} // namespace engine
