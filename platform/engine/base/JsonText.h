// JSON text from outside the program (host messages, stored records, server answers) read into
// engine values, and the JSON the program writes, both through nlohmann-json. Reading is safe
// for any bytes: a size limit, a nesting limit, strict UTF-8, no NUL byte, no byte-order mark,
// and no exception leaves it. The layout parser reads its own documents but shares the wording
// of syntax errors (describe).
#pragma once

#include "engine/base/Value.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string>
#include <string_view>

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
    // deeper than N levels", "contains a NUL byte", "longer than N bytes"; a \u escape that is
    // half a character says so) and leaves out as NONE.
    static bool parse(const std::string& text, Value& out, std::string& problem, Limits limits);
    static bool parse(const std::string& text, Value& out, std::string& problem) {
        return parse(text, out, problem, Limits());
    }

    // The document as compact text (no spaces; members in their order; quote, backslash and
    // control characters escaped, all else, UTF-8 included, as it is). False, and "" out, when a
    // string in it is not UTF-8.
    static bool write(const nlohmann::ordered_json& document, std::string& out);

    // A fault the reader found: the byte where it lies and one sentence saying what it is
    // ("Invalid value.", "Missing a comma or '}' after an object member.", ...).
    struct SyntaxError {
        size_t byte = 0;
        std::string what;
    };
    // Turns what nlohmann-json's reader hands a SAX handler's parse_error (the count of
    // characters it read, its last token and the exception's message) into a SyntaxError about
    // text: the byte is where the faulty token starts, or the byte it could not take.
    static SyntaxError describe(std::string_view text, size_t position,
                                const std::string& lastToken, std::string_view message);
};

} // namespace engine
