/*
 * Checks the layout character by character, then, if asked, the two positions that mark a random
 * UUID.
 */
#include "engine/base/Uuid.h"

#include "engine/base/HexText.h"

#include <cstddef>

namespace engine {

bool Uuid::isWellFormed(std::string_view text, Form form) {
    if (text.size() != 36) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !HexText::isDigit(text[i], form.lowerCaseOnly)) {
            return false;
        }
    }
    if (!form.randomOnly) {
        return true;
    }
    // The length check above keeps both indexes in range. In
    // "3f6c2a9e-7b41-4d8e-a5c0-91e2b7d4f638" index 14 is '4' and index 19 is 'a', so it passes.
    const char variant = text[19];
    return text[14] == '4' && (variant == '8' || variant == '9' || variant == 'a' ||
                               variant == 'b' || variant == 'A' || variant == 'B');
}

bool Uuid::isWellFormed(std::string_view text) {
    return isWellFormed(text, Form());
}

} // namespace engine
