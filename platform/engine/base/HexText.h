// Checks of hexadecimal text read from outside: identifiers that settings, stored files and the
// host hand over (UUIDs, game ids, push registration ids).
#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

class HexText {
public:
    // 0-9 and a-f; A-F too unless lowerCaseOnly.
    static bool isDigit(char c, bool lowerCaseOnly) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') ||
               (!lowerCaseOnly && c >= 'A' && c <= 'F');
    }

    // Whether text is exactly length lower-case hex digits.
    static bool isLowerCase(std::string_view text, size_t length) {
        if (text.size() != length) {
            return false;
        }
        for (char c : text) {
            if (!isDigit(c, true)) {
                return false;
            }
        }
        return true;
    }
};

} // namespace engine
