// The check of a UUID's text form, 8-4-4-4-12 hex digits ("3f6c2a9e-7b41-4d8e-a5c0-91e2b7d4f638"),
// for identifiers read from outside: the game's push app id setting and the device ids the push
// plug-in keeps in its file.
#pragma once

#include <string_view>

namespace engine {

class Uuid {
public:
    struct Form {
        // Hex digits only in lower case (as UUIDs are written out); otherwise either case.
        bool lowerCaseOnly = false;
        // Only random UUIDs: version 4 with the RFC 4122 variant (the fourth group starts with 8,
        // 9, a or b).
        bool randomOnly = false;
    };

    // Whether text is a UUID of that form: 36 characters, dashes at 8, 13, 18 and 23, hex
    // digits elsewhere.
    static bool isWellFormed(std::string_view text, Form form);
    // Of any version, digits of either case.
    static bool isWellFormed(std::string_view text);
};

} // namespace engine
