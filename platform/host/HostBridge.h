// Named messages between the game and the host activity, both ways, as JSON texts
// {"calling_method_name": NAME, "calling_method_params": {...}}. The game sends through a
// MessageTransport (the desktop host, the phone's JNI side, the tests' recording host); the host's
// texts come back through receive() and reach handlers as actions on their owner nodes.
#pragma once

#include "engine/base/Value.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Node;
}

namespace host {

// What carries a game message to the host. Called on the main thread.
class MessageTransport {
public:
    virtual ~MessageTransport() = default;
    virtual void sendToHost(const std::string& json) = 0;
};

// Everything but receive() and parse() is main-thread only.
class HostBridge {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;
    using Handler = std::function<void(const engine::ValueMap& params)>;

    HostBridge() = delete;

    // Process-wide; not owned. Null removes it. Installing one (or none) also forgets which
    // messages were reported as having no transport.
    static void setTransport(MessageTransport* transport);
    static MessageTransport* getTransport();

    // Writes one JSON text, params in the order given, and hands it to the transport. Without a
    // transport the message is dropped, logged once per name; a name, key or value that is not
    // UTF-8 drops the message with a log line.
    static void send(const std::string& name, const Params& params = {});

    // Takes a host text; safe from any thread. A malformed text is logged (one line naming the
    // problem and the text's start) and dropped. A good one hops to the main thread and is run as
    // an action on the owner of each handler registered under its name, in registration order,
    // so a handler runs at its owner's next action step, waits while the owner's scene is under
    // a pushed one, and never runs once its group was removed or its owner left (cleaned up) or
    // was destroyed.
    static void receive(const std::string& json);

    // Registers handler for messages named name. One handler per (group, name): registering the
    // pair again replaces owner and handler. Groups sharing a name each get the message. The
    // owner is not retained; it should remove its groups when destroyed, but one that does not
    // is simply skipped.
    static void addHandler(const std::string& group, const std::string& name, engine::Node* owner,
                           Handler handler);
    // Drops the group's handlers; deliveries already on their way to them are dropped too.
    static void removeGroup(const std::string& group);
    static bool hasHandler(const std::string& group, const std::string& name);

    // The parse path of receive(): the message's name and params, or false and a one-line
    // problem (with name and params left empty). Params: strings stay strings, numbers become
    // INTEGER (when they fit) or DOUBLE, true/false BOOLEAN, null NONE, arrays and objects a
    // ValueVector or ValueMap (nesting is limited); of repeated keys the first counts.
    static bool parse(const std::string& json, std::string& name, engine::ValueMap& params,
                      std::string& problem);
    // The text send() writes; false (and "" out) when the name, a key or a value is not UTF-8.
    static bool format(const std::string& name, const Params& params, std::string& json);
};

} // namespace host
