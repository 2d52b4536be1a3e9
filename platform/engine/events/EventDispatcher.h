// Delivers events to listeners in priority order: fixed priorities below 0, then scene-graph
// listeners (the topmost drawn node first), then fixed priorities above 0; ties keep the order
// of registration. For touches, one-by-one listeners are all served before all-at-once ones.
// Listeners may be added or removed (themselves included) while an event is being delivered:
// a listener added then hears the next event; one removed hears nothing more.
#pragma once

#include "engine/base/RefVector.h"
#include "engine/events/EventListener.h"
#include "engine/events/EventTouch.h"
#include "engine/events/InputEvent.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Event;
class EventCustom;
class EventListenerCustom;
class Node;
class ListenerGraph;
class Touch;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();

    // Retains the listener. It hears events while node is in the running scene.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority must not be 0 (0 is the scene-graph band).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    // A custom-event listener at fixed priority 1; returns it so it can be removed.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node);
    void resumeEventListenersForTarget(Node* node);
    size_t listenerCount() const { return listeners_.size(); }

    // Synchronous delivery.
    void dispatchEvent(Event* event);
    // Inside a delivery (a listener's handler running).
    bool isDelivering() const { return deliveryDepth_ > 0; }
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Turns raw touch input into touch events (tracking each finger) and delivers them.
    void dispatchTouchInput(const InputEvent& input);
    // Ends every touch still down with a cancel (when the running scene changes, for one).
    void cancelAllTouches();

    // The scene whose nodes' listeners hear events (set by the director).
    void setRunningScene(Node* scene) { scene_ = scene; }
    // How the dispatcher reads the scene graph (the director gives its own); without one, no
    // listener of a node hears anything.
    void setListenerGraph(const ListenerGraph* graph) { graph_ = graph; }

private:
    class Delivery;
    struct DeliveryLists {
        std::vector<EventListener*> listeners; // retained while the delivery runs
        std::vector<Touch*> touches;
    };

    static constexpr size_t npos = ~size_t{0};

    DeliveryLists& takeDeliveryLists();
    // Fills out with the listeners of the type (and name) that hear an event now, in order.
    void collectListeners(EventListener::Type type, const std::string* customName,
                          std::vector<EventListener*>& out);
    bool canHear(const EventListener* listener) const;
    void rebuildSceneGraphOrder();
    // The node's place in the running scene's draw order, or npos when it is not in it.
    size_t drawIndex(const Node* node) const;
    void dispatchTouchEvent(EventTouch* event);

    RefVector<EventListener> listeners_;
    unsigned long registrationCounter_ = 0;
    Node* scene_ = nullptr;
    const ListenerGraph* graph_ = nullptr;
    std::map<int, Touch*> activeTouches_;

    // One set of lists per depth of nested deliveries (a listener may dispatch again), kept with
    // their capacity so that a delivery allocates nothing once warm. A deque: adding a depth
    // leaves the lists of the deliveries in progress where they are.
    std::deque<DeliveryLists> deliveryLists_;
    size_t deliveryDepth_ = 0;

    // Draw order of the running scene's nodes, rebuilt in place when the tree changes: (node,
    // place) pairs sorted by node for lookup.
    std::vector<std::pair<const Node*, size_t>> drawOrder_;
    unsigned long drawOrderVersion_ = ~0ul;
    const Node* drawOrderScene_ = nullptr;
};

} // namespace engine
