// Property lists arrive with the assets and from artists' tools: any bytes must give a value or
// an error naming the place, never a crash, a hang or a partial value.
#include "engine/assets/PlistReader.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Touches every value so a malformed tree would show under the sanitizers.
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
    engine::Value value;
    std::string error;
    if (engine::PlistReader::parse(reinterpret_cast<const char*>(data), size, "fuzz", value,
                                   error)) {
        (void)walk(value);
    } else if (error.rfind("fuzz:", 0) != 0 || !value.isNull()) {
        __builtin_trap(); // every failure names the source and a line, and hands back nothing
    }
    return 0;
}
