// What the scene graph asks of whatever runs actions: a node starts, stops, finds and pauses its
// actions through it, and the director steps it once a frame. The actions module implements it
// (ActionManager), so the scene graph does not depend on the actions built on top of it.
#pragma once

#include <cstddef>

namespace engine {

class Action;
class Node;

class ActionRunner {
public:
    virtual ~ActionRunner() = default;

    // Starts the action on the target; one still running is stopped and started again.
    virtual void addAction(Action* action, Node* target, bool paused) = 0;
    virtual void removeAction(Action* action) = 0;
    virtual void removeActionByTag(int tag, Node* target) = 0;
    virtual void removeAllActionsByTag(int tag, Node* target) = 0;
    virtual void removeAllActionsFromTarget(Node* target) = 0;
    virtual void removeAllActions() = 0;
    virtual Action* getActionByTag(int tag, const Node* target) const = 0;
    virtual size_t getNumberOfRunningActionsInTarget(const Node* target) const = 0;
    virtual void pauseTarget(Node* target) = 0;
    virtual void resumeTarget(Node* target) = 0;
    // Steps every running action by dt seconds.
    virtual void update(float dt) = 0;
};

} // namespace engine
