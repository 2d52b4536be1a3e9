#include "host/HostBridge.h"

#include "engine/actions/CallFunc.h"
#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/net/OwnerWatch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scheduler/Scheduler.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <memory>
#include <set>

namespace host {

namespace {

constexpr const char* kNameKey = "calling_method_name";
constexpr const char* kParamsKey = "calling_method_params";
// Host messages are a name and a few short values; anything far larger is not one.
constexpr size_t kMaxTextBytes = 1 << 20;
// The message object is level 1 and its params level 2; values may nest a little below that.
constexpr int kMaxDepth = 16;
constexpr size_t kLoggedTextBytes = 80;

struct Registration {
    std::string group;
    std::string name;
    engine::Node* owner = nullptr;
    // Tells when the owner was destroyed without removing its group.
    engine::OwnerWatch watch;
    HostBridge::Handler handler;
};

// Never destroyed: owners released during static destruction still remove their groups.
std::vector<std::unique_ptr<Registration>>& registry() {
    static auto* registrations = new std::vector<std::unique_ptr<Registration>>();
    return *registrations;
}

MessageTransport*& installedTransport() {
    static MessageTransport* transport = nullptr;
    return transport;
}

// Names already reported as sent with no transport: one line per name says enough.
std::set<std::string>& reportedWithoutTransport() {
    static std::set<std::string> reported;
    return reported;
}

Registration* findRegistration(const std::string& group, const std::string& name) {
    for (const auto& registration : registry()) {
        if (registration->group == group && registration->name == name) {
            return registration.get();
        }
    }
    return nullptr;
}

void dropGoneOwners() {
    std::erase_if(registry(),
                  [](const auto& registration) { return registration->watch.isGone(); });
}

// The start of an outside text, fit for one log line: control bytes become '?', and the cut
// does not split a UTF-8 sequence.
std::string loggable(const std::string& text) {
    size_t end = text.size();
    bool cut = false;
    if (end > kLoggedTextBytes) {
        end = kLoggedTextBytes;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            --end;
        }
        cut = true;
    }
    std::string shown = text.substr(0, end);
    for (char& c : shown) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            c = '?';
        }
    }
    return cut ? shown + "..." : shown;
}

// Runs on the main thread: hands the message to each handler's owner as an action.
void deliver(const std::string& name, const engine::ValueMap& params) {
    dropGoneOwners();
    std::vector<std::pair<std::string, engine::Node*>> owners;
    for (const auto& registration : registry()) {
        if (registration->name == name) {
            owners.emplace_back(registration->group, registration->owner);
        }
    }
    if (owners.empty()) {
        engine::Log::write(engine::LogLevel::DEBUG, "host", "host message %s has no handler",
                           loggable(name).c_str());
        return;
    }
    for (const auto& target : owners) {
        const std::string& group = target.first;
        engine::Node* owner = target.second;
        // The action manager retains the owner until this runs or is dropped with the owner's
        // actions, so owner is alive whenever the function runs. The registration is looked up
        // again: the group may have been removed or given another owner in the meantime.
        owner->runAction(engine::CallFunc::create([group, name, owner, params] {
            Registration* registration = findRegistration(group, name);
            if (!registration || registration->owner != owner || registration->watch.isGone()) {
                return;
            }
            // A copy: the handler may remove its own group.
            HostBridge::Handler handler = registration->handler;
            handler(params);
        }));
    }
}

} // namespace

void HostBridge::setTransport(MessageTransport* transport) {
    installedTransport() = transport;
    reportedWithoutTransport().clear();
}

MessageTransport* HostBridge::getTransport() {
    return installedTransport();
}

void HostBridge::send(const std::string& name, const Params& params) {
    MessageTransport* transport = installedTransport();
    if (!transport) {
        if (reportedWithoutTransport().insert(name).second) {
            engine::Log::write(engine::LogLevel::INFO, "host",
                               "no host transport: message %s not sent", loggable(name).c_str());
        }
        return;
    }
    std::string json;
    if (!format(name, params, json)) {
        engine::Log::write(engine::LogLevel::ERROR, "host",
                           "host message %s not sent: its name, a key or a value is not UTF-8",
                           loggable(name).c_str());
        return;
    }
    transport->sendToHost(json);
}

bool HostBridge::format(const std::string& name, const Params& params, std::string& json) {
    // Params in the order given; of a key given twice the first value counts, as parse() reads
    // such a text.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    values.get_ref<nlohmann::ordered_json::object_t&>().reserve(params.size());
    for (const auto& [key, value] : params) {
        if (!values.contains(key)) {
            values[key] = value;
        }
    }
    nlohmann::ordered_json message = nlohmann::ordered_json::object();
    message[kNameKey] = name;
    message[kParamsKey] = std::move(values);
    return engine::JsonText::write(message, json);
}

bool HostBridge::parse(const std::string& json, std::string& name, engine::ValueMap& params,
                       std::string& problem) {
    name.clear();
    params.clear();
    problem.clear();
    engine::Value parsed;
    engine::JsonText::Limits limits;
    limits.maxBytes = kMaxTextBytes;
    limits.maxDepth = kMaxDepth;
    if (!engine::JsonText::parse(json, parsed, problem, limits)) {
        return false;
    }
    if (parsed.getType() != engine::Value::Type::MAP) {
        problem = "not a JSON object";
        return false;
    }
    engine::ValueMap& members = parsed.asValueMap();
    auto nameMember = members.find(kNameKey);
    if (nameMember == members.end() ||
        nameMember->second.getType() != engine::Value::Type::STRING ||
        nameMember->second.asString().empty()) {
        problem = std::string("no \"") + kNameKey + "\" string";
        return false;
    }
    auto paramsMember = members.find(kParamsKey);
    if (paramsMember != members.end() &&
        paramsMember->second.getType() != engine::Value::Type::MAP) {
        problem = std::string("\"") + kParamsKey + "\" is not an object";
        return false;
    }
    name = nameMember->second.asString();
    if (paramsMember != members.end()) {
        params = std::move(paramsMember->second.asValueMap()); // parsed is ours alone
    }
    return true;
}

void HostBridge::receive(const std::string& json) {
    std::string name;
    engine::ValueMap params;
    std::string problem;
    if (!parse(json, name, params, problem)) {
        engine::Log::write(engine::LogLevel::ERROR, "host", "host message dropped: %s: %s",
                           problem.c_str(), loggable(json).c_str());
        return;
    }
    engine::Director::getInstance()->getScheduler()->runOnMainThread(
        [name = std::move(name), params = std::move(params)] { deliver(name, params); });
}

void HostBridge::addHandler(const std::string& group, const std::string& name, engine::Node* owner,
                            Handler handler) {
    assert(owner && "HostBridge::addHandler: give the node whose actions deliver the message");
    assert(handler && "HostBridge::addHandler: the handler is empty");
    if (!owner || !handler) {
        return;
    }
    dropGoneOwners();
    Registration* registration = findRegistration(group, name);
    if (!registration) {
        registry().push_back(std::make_unique<Registration>());
        registration = registry().back().get();
        registration->group = group;
        registration->name = name;
    }
    registration->owner = owner;
    registration->watch.watch(owner);
    registration->handler = std::move(handler);
}

void HostBridge::removeGroup(const std::string& group) {
    std::erase_if(registry(),
                  [&group](const auto& registration) { return registration->group == group; });
}

bool HostBridge::hasHandler(const std::string& group, const std::string& name) {
    Registration* registration = findRegistration(group, name);
    return registration && !registration->watch.isGone();
}

} // namespace host
