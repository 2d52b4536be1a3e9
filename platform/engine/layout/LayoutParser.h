// Reads the JSON text of a layout file (docs/formats.md, "Layouts") into a checked LayoutData.
// Everything the format forbids is caught here, so building nodes from the result cannot fail
// halfway. Used by LayoutLoader; the fuzz target drives it through the loader's text entries.
#pragma once

#include "engine/layout/LayoutData.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class LayoutParser {
public:
    static constexpr int kMaxNodeDepth = 64;  // the root is depth 1
    static constexpr int kMaxJsonDepth = 256; // arrays and objects inside one another
    static constexpr size_t kMaxTextSize = 16u << 20;

    // The description, or null with error set to "PLACE: WHAT" (PLACE a JSON pointer such as
    // "/root/children/2/position", or "byte N" for a syntax error). file becomes
    // LayoutData::file.
    static std::shared_ptr<const LayoutData> parse(std::string_view text, const std::string& file,
                                                   std::string& error);
};

} // namespace engine
