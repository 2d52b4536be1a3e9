#include "host/HostBridge.h"

#include "engine/actions/CallFunc.h"
#include "engine/base/Log.h"
#include "engine/net/OwnerWatch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scheduler/Scheduler.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <cassert>
#include <climits>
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

// RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isUtf8(const std::string& text) {
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        unsigned char low = 0x80, high = 0xBF; // the range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (size - i < length) {
            return false;
        }
        auto second = static_cast<unsigned char>(text[i + 1]);
        if (second < low || second > high) {
            return false;
        }
        for (size_t k = 2; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

// Builds engine values from the reader's events, giving up past kMaxDepth. The reader runs in
// place and recursively (once per level, so the limit bounds it), which keeps it off rapidjson's
// internal stack: that stack does arithmetic on a null pointer at its first push, and the
// sanitizers rightly stop there. Of repeated keys the first counts.
class ValueBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, ValueBuilder> {
public:
    bool Null() { return add(engine::Value()); }
    bool Bool(bool b) { return add(engine::Value(b)); }
    bool Int(int i) { return add(engine::Value(i)); }
    bool Uint(unsigned u) {
        return add(u <= INT_MAX ? engine::Value(static_cast<int>(u))
                                : engine::Value(static_cast<double>(u)));
    }
    bool Int64(int64_t i) { return add(engine::Value(static_cast<double>(i))); }
    bool Uint64(uint64_t u) { return add(engine::Value(static_cast<double>(u))); }
    bool Double(double d) { return add(engine::Value(d)); }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        std::string value(text, length);
        return checkUtf8(value) && add(engine::Value(std::move(value)));
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        open_.back().key.assign(text, length);
        return checkUtf8(open_.back().key);
    }
    bool StartObject() { return enter(engine::Value(engine::ValueMap())); }
    bool EndObject(rapidjson::SizeType) { return leave(); }
    bool StartArray() { return enter(engine::Value(engine::ValueVector())); }
    bool EndArray(rapidjson::SizeType) { return leave(); }

    engine::Value& root() { return root_; }
    bool tooDeep() const { return tooDeep_; }
    // The reader lets the escape of a lone second half of a surrogate pair through, as bytes that
    // are not UTF-8.
    bool loneSurrogate() const { return loneSurrogate_; }

private:
    struct Open {
        engine::Value container;
        std::string key; // the member being read, in an object
    };

    bool checkUtf8(const std::string& text) {
        loneSurrogate_ = !isUtf8(text);
        return !loneSurrogate_;
    }
    bool enter(engine::Value container) {
        if (open_.size() >= static_cast<size_t>(kMaxDepth)) {
            tooDeep_ = true;
            return false;
        }
        open_.push_back({std::move(container), {}});
        return true;
    }
    bool leave() {
        engine::Value done = std::move(open_.back().container);
        open_.pop_back();
        return add(std::move(done));
    }
    bool add(engine::Value value) {
        if (open_.empty()) {
            root_ = std::move(value);
        } else if (Open& top = open_.back(); top.container.getType() == engine::Value::Type::MAP) {
            top.container.asValueMap().emplace(top.key, std::move(value));
        } else {
            top.container.asValueVector().push_back(std::move(value));
        }
        return true;
    }

    std::vector<Open> open_;
    engine::Value root_;
    bool tooDeep_ = false;
    bool loneSurrogate_ = false;
};

// A JSON string as rapidjson's writer makes it: quote, backslash and control characters
// escaped, everything else (UTF-8 included) as it is. Written here because that writer, too,
// keeps its levels on the stack above.
void appendQuoted(std::string& json, const std::string& text) {
    static const char digits[] = "0123456789ABCDEF";
    json += '"';
    for (char c : text) {
        switch (c) {
        case '"':
            json += "\\\"";
            break;
        case '\\':
            json += "\\\\";
            break;
        case '\b':
            json += "\\b";
            break;
        case '\f':
            json += "\\f";
            break;
        case '\n':
            json += "\\n";
            break;
        case '\r':
            json += "\\r";
            break;
        case '\t':
            json += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                json += "\\u00";
                json += digits[(c >> 4) & 0x0F];
                json += digits[c & 0x0F];
            } else {
                json += c;
            }
        }
    }
    json += '"';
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
    json.clear();
    if (!isUtf8(name)) {
        return false;
    }
    std::string text = std::string("{\"") + kNameKey + "\":";
    appendQuoted(text, name);
    text += std::string(",\"") + kParamsKey + "\":{";
    bool first = true;
    for (const auto& [key, value] : params) {
        if (!isUtf8(key) || !isUtf8(value)) {
            return false;
        }
        if (!first) {
            text += ',';
        }
        first = false;
        appendQuoted(text, key);
        text += ':';
        appendQuoted(text, value);
    }
    text += "}}";
    json = std::move(text);
    return true;
}

bool HostBridge::parse(const std::string& json, std::string& name, engine::ValueMap& params,
                       std::string& problem) {
    name.clear();
    params.clear();
    problem.clear();
    if (json.size() > kMaxTextBytes) {
        problem = "longer than " + std::to_string(kMaxTextBytes) + " bytes";
        return false;
    }
    // The reader stops at a NUL byte and would take what follows for the end of the text.
    if (json.find('\0') != std::string::npos) {
        problem = "contains a NUL byte";
        return false;
    }

    // Read in place, so a copy ending in NULs: the UTF-8 check reads up to three bytes past a
    // sequence cut short by the end of the text before it fails.
    std::string buffer(json);
    buffer.append(8, '\0');
    rapidjson::InsituStringStream stream(buffer.data());
    ValueBuilder builder;
    rapidjson::Reader reader;
    rapidjson::ParseResult result =
        reader.Parse<rapidjson::kParseInsituFlag | rapidjson::kParseValidateEncodingFlag>(stream,
                                                                                          builder);
    if (builder.tooDeep()) {
        problem = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    if (builder.loneSurrogate()) {
        problem = "a \\u escape that is half a character";
        return false;
    }
    if (result.IsError()) {
        problem = std::string("not JSON (") + rapidjson::GetParseError_En(result.Code()) +
                  " at byte " + std::to_string(std::min(result.Offset(), json.size())) + ")";
        return false;
    }
    const engine::Value& root = builder.root();
    if (root.getType() != engine::Value::Type::MAP) {
        problem = "not a JSON object";
        return false;
    }
    const engine::ValueMap& members = root.asValueMap();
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
        params = paramsMember->second.asValueMap();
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
