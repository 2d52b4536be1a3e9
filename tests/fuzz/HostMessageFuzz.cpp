// Host messages come from the host activity (and, on a PC, from the desktop host): any bytes must
// give a message or a one-line problem, never a crash, a hang or half a message. What parses
// must also survive the way back: written as the game writes messages, it reads the same.
#include "host/HostBridge.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

size_t walk(const engine::Value& value) {
    size_t count = 1;
    for (const engine::Value& item : value.asValueVector()) {
        count += walk(item);
    }
    for (const auto& [key, item] : value.asValueMap()) {
        count += key.size() + walk(item);
    }
    return count + value.asString().size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string name, problem;
    engine::ValueMap params;
    if (!host::HostBridge::parse(text, name, params, problem)) {
        if (problem.empty() || !name.empty() || !params.empty()) {
            __builtin_trap(); // a failure names its problem and hands back nothing
        }
        return 0;
    }
    if (name.empty() || !problem.empty()) {
        __builtin_trap();
    }
    host::HostBridge::Params strings;
    for (const auto& [key, value] : params) {
        (void)walk(value);
        if (value.getType() == engine::Value::Type::STRING) {
            strings.emplace_back(key, value.asString());
        }
    }
    std::string json;
    if (!host::HostBridge::format(name, strings, json)) {
        __builtin_trap(); // what was read is UTF-8, so it can be written
    }
    std::string nameAgain;
    engine::ValueMap paramsAgain;
    if (!host::HostBridge::parse(json, nameAgain, paramsAgain, problem) || nameAgain != name ||
        paramsAgain.size() != strings.size()) {
        __builtin_trap();
    }
    for (const auto& [key, value] : strings) {
        if (paramsAgain[key] != engine::Value(value)) {
            __builtin_trap();
        }
    }
    return 0;
}
