/*
 * Forwards the event dispatcher's questions to Node, except the effective Z order, which is worked
 * out here by climbing the parents.
 */
#include "engine/scene/NodeListenerGraph.h"

#include "engine/scene/Node.h"

namespace engine {

unsigned long NodeListenerGraph::treeVersion() const {
    return Node::treeVersion();
}

void NodeListenerGraph::walkInDrawOrder(Node* root, const std::function<void(Node*)>& visit) const {
    root->walkInDrawOrder(visit);
}

bool NodeListenerGraph::isRunning(const Node* node) const {
    return node->isRunning();
}

float NodeListenerGraph::effectiveGlobalZOrder(const Node* node) const {
    // The nearest non-zero value wins, starting with the node itself; a null node gives 0.
    for (; node; node = node->getParent()) {
        if (node->getGlobalZOrder() != 0) {
            return node->getGlobalZOrder();
        }
    }
    return 0.0f;
}

} // namespace engine
