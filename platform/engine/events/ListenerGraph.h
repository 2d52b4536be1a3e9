// What the event dispatcher asks of the scene graph to serve listeners by scene-graph priority
// (topmost first): the tree's version, its nodes in draw order, whether a node runs, and its
// global z. The scene module implements it (NodeListenerGraph), so events/ stays below scene/:
// the dispatcher holds nodes only as pointers it passes back here.
#pragma once

#include <functional>

namespace engine {

class Node;

class ListenerGraph {
public:
    virtual ~ListenerGraph() = default;

    // Changes whenever a node is added, removed or reordered anywhere.
    virtual unsigned long treeVersion() const = 0;
    // The root and its descendants in draw order.
    virtual void walkInDrawOrder(Node* root, const std::function<void(Node*)>& visit) const = 0;
    // Between the node's onEnter and onExit.
    virtual bool isRunning(const Node* node) const = 0;
    // The global z of the node or of its nearest ancestor that has one, 0 when none has.
    virtual float effectiveGlobalZOrder(const Node* node) const = 0;
};

} // namespace engine
