// Reading and writing JSON text from outside the program (host messages, stored records, server
// answers) into engine values, safely: a size limit, a nesting limit, strict UTF-8, no NUL bytes.
// It drives RapidJSON's reader in place and recursively rather than through its Document or
// Writer, whose internal stack does arithmetic on a null pointer at its first push (the
// sanitizers stop there).
#pragma once

#include "engine/base/Value.h"

#include <string>

namespace engine {

class JsonText {
public:
    struct Limits {
        size_t maxBytes = 1 << 20;
        int maxDepth = 16; // objects and arrays inside each other
    };

    // Objects become ValueMap (of repeated keys the first counts), arrays ValueVector, numbers
    // INTEGER when they fit an int and DOUBLE otherwise, true/false BOOLEAN, null NONE. On
    // failure returns false with a one-line problem ("not JSON (reason at byte N)", "nested
    // deeper than N levels", "contains a NUL byte", "longer than N bytes", "a \u escape that is
    // half a character") and leaves out as NONE.
    static bool parse(const std::string& text, Value& out, std::string& problem, Limits limits);
    static bool parse(const std::string& text, Value& out, std::string& problem) {
        return parse(text, out, problem, Limits());
    }

    // RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF.
    static bool isUtf8(const std::string& text);
    // Appends text as a JSON string: quote, backslash and control characters escaped, all else
    // (UTF-8 included) as it is.
    static void appendQuoted(std::string& json, const std::string& text);
};

} // namespace engine
