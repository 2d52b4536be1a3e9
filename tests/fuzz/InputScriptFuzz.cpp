// Input scripts come from the command line: any bytes must give commands or an error, no crash.
#include "desktop/InputScript.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<desktop::ScriptCommand> commands;
    std::string error;
    if (desktop::parseInputScript(text, commands, error)) {
        for (const auto& command : commands) {
            (void)desktop::formatScriptCommand(command);
        }
    }
    return 0;
}
