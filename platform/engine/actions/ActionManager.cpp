#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace engine {

// One target and its actions. While the manager is updating, removed actions leave an empty
// slot and emptied elements stay listed; both are swept when the update ends, so the walk in
// update() never loses its place.
struct ActionManager::Element {
    struct Entry {
        Action* action = nullptr; // retained; null once removed
        bool fresh = false;       // added during the update in progress: first stepped next frame
    };

    Node* target = nullptr; // retained
    std::vector<Entry> entries;
    bool paused = false;
};

namespace {

// Empties the entry holding the action; whether one did. Its reference passes to the caller.
template <typename ElementT> bool takeEntry(ElementT* element, const Action* action) {
    if (!element) {
        return false;
    }
    for (auto& entry : element->entries) {
        if (entry.action == action) {
            entry.action = nullptr;
            return true;
        }
    }
    return false;
}

// Ends a run taken out of the manager: stop() once, then the manager's reference goes.
void finish(Action* action) {
    action->stop();
    action->release();
}

} // namespace

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
    // Whatever a stop() started while we were shutting down is dropped without running.
    std::vector<std::unique_ptr<Element>> left;
    left.swap(elements_);
    for (auto& element : left) {
        for (auto& entry : element->entries) {
            if (entry.action) {
                entry.action->release();
            }
        }
        element->target->release();
    }
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    if (!target) {
        return nullptr;
    }
    for (const auto& element : elements_) {
        if (element->target == target) {
            return element.get();
        }
    }
    return nullptr;
}

void ActionManager::keepSpareElement(std::unique_ptr<Element> element) {
    // A few cover the nodes that gain and lose their actions from frame to frame. Keeping all of
    // a finished scene's would give nodes made later elements far from them in memory, and
    // update() would walk them more slowly.
    if (spareElements_.size() < kSpareElements) {
        element->paused = false;
        spareElements_.push_back(std::move(element));
    }
}

std::unique_ptr<ActionManager::Element> ActionManager::takeSpareElement() {
    if (spareElements_.empty()) {
        return std::make_unique<Element>();
    }
    std::unique_ptr<Element> element = std::move(spareElements_.back());
    spareElements_.pop_back();
    return element;
}

std::vector<Action*> ActionManager::borrowActionList() {
    std::vector<Action*> list;
    list.swap(spareActions_);
    return list;
}

void ActionManager::returnActionList(std::vector<Action*>& list) {
    list.clear();
    if (list.capacity() > spareActions_.capacity()) {
        list.swap(spareActions_);
    }
}

void ActionManager::removeElementIfEmpty(Element* element) {
    if (!element || updating_ > 0) {
        return; // update() sweeps when it ends
    }
    std::erase_if(element->entries, [](const Element::Entry& entry) { return !entry.action; });
    if (!element->entries.empty()) {
        return;
    }
    auto it = std::find_if(elements_.begin(), elements_.end(),
                           [element](const auto& owned) { return owned.get() == element; });
    std::unique_ptr<Element> gone = std::move(*it);
    elements_.erase(it);
    // Last: the node may be destroyed here, and its destructor calls back into the manager.
    std::exchange(gone->target, nullptr)->release();
    keepSpareElement(std::move(gone));
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    assert(action && target && "addAction: the action and the target must not be null");
    if (!action || !target) {
        ENGINE_ERROR("addAction: a null action or target was ignored");
        return;
    }
    // Held across the stop() below, which may drop every other reference to either.
    RefPtr<Action> keepAction(action);
    RefPtr<Node> keepTarget(target);

    // A run still in progress, here or on another node, ends before the new one starts.
    Node* oldTarget = action->getOriginalTarget();
    if (takeEntry(find(oldTarget), action)) {
        finish(action);
    }

    Element* element = find(target);
    if (!element) {
        elements_.push_back(takeSpareElement());
        element = elements_.back().get();
        element->target = target;
        element->paused = paused;
        target->retain();
    }
    action->retain();
    element->entries.push_back({action, updating_ > 0});
    // Sweeps the slot the old run left (and its node's element, if that is now empty).
    removeElementIfEmpty(find(oldTarget));
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    Element* element = find(action->getOriginalTarget());
    if (!takeEntry(element, action)) {
        return;
    }
    // stop() may still touch the node, and may itself drop the last other reference to it.
    RefPtr<Node> keepTarget(element->target);
    finish(action);
    removeElementIfEmpty(find(keepTarget.get()));
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    assert(tag != Action::kInvalidTag && "removeActionByTag: give the tag the action was set");
    Element* element = find(target);
    if (!element || tag == Action::kInvalidTag) {
        return;
    }
    for (auto& entry : element->entries) {
        if (entry.action && entry.action->getTag() == tag) {
            Action* action = std::exchange(entry.action, nullptr);
            RefPtr<Node> keepTarget(element->target);
            finish(action);
            removeElementIfEmpty(find(keepTarget.get()));
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    assert(tag != Action::kInvalidTag &&
           "removeAllActionsByTag: give the tag the actions were set");
    Element* element = find(target);
    if (!element || tag == Action::kInvalidTag) {
        return;
    }
    std::vector<Action*> taken = borrowActionList();
    for (auto& entry : element->entries) {
        if (entry.action && entry.action->getTag() == tag) {
            taken.push_back(std::exchange(entry.action, nullptr));
        }
    }
    RefPtr<Node> keepTarget(element->target);
    for (Action* action : taken) {
        finish(action);
    }
    returnActionList(taken);
    removeElementIfEmpty(find(keepTarget.get()));
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) {
        return;
    }
    std::vector<Action*> taken = borrowActionList();
    for (auto& entry : element->entries) {
        if (entry.action) {
            taken.push_back(std::exchange(entry.action, nullptr));
        }
    }
    RefPtr<Node> keepTarget(element->target);
    for (Action* action : taken) {
        finish(action);
    }
    returnActionList(taken);
    removeElementIfEmpty(find(keepTarget.get()));
}

void ActionManager::removeAllActions() {
    std::vector<RefPtr<Node>> targets;
    targets.reserve(elements_.size());
    for (const auto& element : elements_) {
        targets.emplace_back(element->target);
    }
    for (const auto& target : targets) {
        removeAllActionsFromTarget(target.get());
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    assert(tag != Action::kInvalidTag && "getActionByTag: give the tag the action was set");
    if (const Element* element = find(target); element && tag != Action::kInvalidTag) {
        for (const auto& entry : element->entries) {
            if (entry.action && entry.action->getTag() == tag) {
                return entry.action;
            }
        }
    }
    return nullptr;
}

namespace {

template <typename ElementT> size_t countRunning(const ElementT& element) {
    return static_cast<size_t>(std::count_if(element.entries.begin(), element.entries.end(),
                                             [](const auto& entry) { return entry.action; }));
}

} // namespace

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = find(target);
    return element ? countRunning(*element) : 0;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t count = 0;
    for (const auto& element : elements_) {
        count += countRunning(*element);
    }
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) {
        element->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) {
        element->paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Element* element = find(target);
    return element && element->paused;
}

void ActionManager::update(float dt) {
    assert(updating_ == 0 &&
           "ActionManager::update called from an action's step; only the frame steps actions");
    ++updating_;
    // Walked by index: steps may append elements and entries. Nothing is erased until the end,
    // so each element (and the reference it holds on its target) outlives its actions' steps.
    for (size_t i = 0; i < elements_.size(); ++i) {
        Element* element = elements_[i].get();
        for (size_t j = 0; j < element->entries.size() && !element->paused; ++j) {
            Action* action = element->entries[j].action;
            if (!action || element->entries[j].fresh) {
                continue;
            }
            RefPtr<Action> keepAction(action); // its step may remove it from us
            action->step(dt);
            // A step that removed or restarted the action emptied this entry already.
            if (element->entries[j].action == action && action->isDone()) {
                element->entries[j].action = nullptr;
                finish(action);
            }
        }
    }
    if (--updating_ > 0) {
        return;
    }

    size_t emptied = 0;
    for (auto& element : elements_) {
        std::erase_if(element->entries, [](const Element::Entry& entry) { return !entry.action; });
        for (auto& entry : element->entries) {
            entry.fresh = false;
        }
        emptied += element->entries.empty() ? 1 : 0;
    }
    if (emptied == 0) {
        return;
    }
    // The targets to release, in a list of our own that keeps its capacity.
    std::vector<Node*> releasing;
    releasing.swap(releasing_);
    for (auto& element : elements_) {
        if (element->entries.empty()) {
            releasing.push_back(std::exchange(element->target, nullptr));
            keepSpareElement(std::move(element));
        }
    }
    std::erase_if(elements_, [](const auto& element) { return !element; });
    // Last: releasing a target may destroy it, and its destructor calls back into the manager.
    for (Node* target : releasing) {
        target->release();
    }
    releasing.clear();
    releasing_.swap(releasing);
}

} // namespace engine
