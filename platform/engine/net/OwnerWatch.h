// A weak link to a node: tells whether the node has been destroyed, without retaining it.
// HttpRequest uses it so that an answer arriving after its screen is gone reaches no one.
//
// The watch registers a listener (for an event nobody sends) on the node; a node's destruction
// removes its listeners, and that marks the watch. So does anything else that drops the node's
// listeners: removeEventListenersForTarget(node) or the director's reset. Main thread only.
// The listeners go to the dispatcher nodes use, which the engine context names at its start
// (useDispatcher), so this module never reaches for the director.
#pragma once

#include <memory>

namespace engine {

class EventDispatcher;
class EventListener;
class Node;

class OwnerWatch {
public:
    OwnerWatch() = default;
    ~OwnerWatch();
    OwnerWatch(const OwnerWatch&) = delete;
    OwnerWatch& operator=(const OwnerWatch&) = delete;

    // Starts watching the node (null: watches nothing), forgetting any earlier one.
    void watch(Node* node);
    // The node while it lives; null when none is watched or it is gone.
    Node* get() const;
    // True when a node was watched and has been destroyed since.
    bool isGone() const;

    // The dispatcher every watch registers with (the one nodes remove their listeners from).
    static void useDispatcher(EventDispatcher* dispatcher);

private:
    struct State {
        Node* node = nullptr;
        EventListener* listener = nullptr; // null once the listener itself was destroyed
    };
    void stop();

    std::shared_ptr<State> state_;
};

} // namespace engine
