// Runs an action on another node than the one it is run on: a sequence on one node can move
// another at its moment. Both the other node and the action are retained.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class TargetedAction : public ActionInterval {
public:
    static TargetedAction* create(Node* target, FiniteTimeAction* action);
    bool initWithTarget(Node* target, FiniteTimeAction* action);

    void startWithTarget(Node* target) override;
    void update(float time) override;
    void stop() override;

    Node* getForcedTarget() const { return forcedTarget_.get(); }
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

protected:
    TargetedAction() = default;

    RefPtr<Node> forcedTarget_;
    RefPtr<FiniteTimeAction> inner_;
};

} // namespace engine
