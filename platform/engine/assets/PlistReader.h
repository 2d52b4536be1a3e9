// Reads XML property lists (Apple's plist form) into Values: dict → ValueMap, array →
// ValueVector, string and date → string, integer → int, real → double, true/false → bool, data →
// its base64-decoded bytes in a string. Sprite sheets and particle files are read with it.
#pragma once

#include "engine/base/Value.h"

#include <string>

namespace engine {

class PlistReader {
public:
    // Containers nested deeper than this are refused (hostile files would exhaust the stack).
    static constexpr int kMaxDepth = 64;

    // Parse without logging. On failure returns false, leaves out untouched and sets error to
    // "NAME:LINE: what is wrong"; source is the NAME used in that text.
    static bool parse(const char* data, size_t size, const std::string& source, Value& out,
                      std::string& error);
    // Finds the file through FileUtils; error names its full path (or the name when missing).
    static bool parseFile(const std::string& filename, Value& out, std::string& error);

    // The same, logging the error as one line.
    static bool readText(const std::string& text, Value& out, const std::string& source = "<text>");
    static bool readFile(const std::string& filename, Value& out);
};

} // namespace engine
