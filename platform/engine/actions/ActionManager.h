// Runs the actions of every target once per frame, in the order targets first got an action and,
// per target, in the order the actions were added. Actions may be added or removed (even the
// one being stepped, even all of a target's) from inside a step; the target may be destroyed by
// its action. Paused targets are skipped. The manager retains each running action and its target.
#pragma once

#include "engine/scene/ActionRunner.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager final : public ActionRunner {
public:
    ActionManager();
    ~ActionManager() override;

    // Starts the action on the target (calls startWithTarget). An action still running is
    // first stopped and then started again from the beginning.
    void addAction(Action* action, Node* target, bool paused) override;
    void removeAction(Action* action) override;
    void removeActionByTag(int tag, Node* target) override;
    void removeAllActionsByTag(int tag, Node* target) override;
    void removeAllActionsFromTarget(Node* target) override;
    void removeAllActions() override;
    Action* getActionByTag(int tag, const Node* target) const override;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const override;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target) override;
    void resumeTarget(Node* target) override;
    bool isTargetPaused(const Node* target) const;

    // Steps every running action by dt seconds; finished actions are stopped and removed.
    void update(float dt) override;

private:
    struct Element;
    Element* find(const Node* target) const;
    void removeElementIfEmpty(Element* element);

    static constexpr size_t kSpareElements = 16;
    // Keeps an emptied element (its target already released) for a later target, or drops it.
    void keepSpareElement(std::unique_ptr<Element> element);
    std::unique_ptr<Element> takeSpareElement();
    // Lends the manager's spare list of actions to one removal, so that a removal allocates
    // nothing once warm; a nested removal finds it lent and makes its own.
    std::vector<Action*> borrowActionList();
    void returnActionList(std::vector<Action*>& list);

    std::vector<std::unique_ptr<Element>> elements_;
    // Emptied elements (up to kSpareElements), kept with their lists' capacity: nodes gain and
    // lose their last action all the time (a coin's spin starts at every placement and stops
    // off screen).
    std::vector<std::unique_ptr<Element>> spareElements_;
    std::vector<Action*> spareActions_;
    std::vector<Node*> releasing_; // update()'s list of targets to release
    int updating_ = 0;
};

} // namespace engine
