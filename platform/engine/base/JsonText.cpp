#include "engine/base/JsonText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

namespace {

using Json = nlohmann::json;

// Builds engine values from the reader's events, giving up past maxDepth_ (the reader itself
// keeps no stack but a bit per level, so the limit bounds the memory too). Of repeated keys the
// first counts.
class ValueBuilder {
public:
    ValueBuilder(std::string_view text, int maxDepth) : text_(text), maxDepth_(maxDepth) {}

    bool null() { return add(Value()); }
    bool boolean(bool value) { return add(Value(value)); }
    bool number_integer(Json::number_integer_t value) {
        return add(value >= INT_MIN && value <= INT_MAX ? Value(static_cast<int>(value))
                                                        : Value(static_cast<double>(value)));
    }
    bool number_unsigned(Json::number_unsigned_t value) {
        return add(value <= INT_MAX ? Value(static_cast<int>(value))
                                    : Value(static_cast<double>(value)));
    }
    bool number_float(Json::number_float_t value, const std::string&) { return add(Value(value)); }
    // Strings are copied, not moved: the reader keeps its buffer for the next one.
    bool string(std::string& value) { return add(Value(value)); }
    bool binary(Json::binary_t&) { return false; } // only the binary formats have them
    bool start_object(std::size_t) { return enter(Value(ValueMap())); }
    bool key(std::string& name) {
        open_.back().key = name;
        return true;
    }
    bool end_object() { return leave(); }
    bool start_array(std::size_t) { return enter(Value(ValueVector())); }
    bool end_array() { return leave(); }
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const Json::exception& error) {
        error_ = JsonText::describe(text_, position, lastToken, error.what());
        return false;
    }

    Value& root() { return root_; }
    bool tooDeep() const { return tooDeep_; }
    const JsonText::SyntaxError& error() const { return error_; }

private:
    struct Open {
        Value container;
        std::string key; // the member being read, in an object
    };

    bool enter(Value container) {
        if (open_.size() >= static_cast<size_t>(maxDepth_)) {
            tooDeep_ = true;
            return false;
        }
        open_.push_back({std::move(container), {}});
        return true;
    }
    bool leave() {
        Value done = std::move(open_.back().container);
        open_.pop_back();
        return add(std::move(done));
    }
    bool add(Value value) {
        if (open_.empty()) {
            root_ = std::move(value);
        } else if (Open& top = open_.back(); top.container.getType() == Value::Type::MAP) {
            top.container.asValueMap().try_emplace(std::move(top.key), std::move(value));
        } else {
            top.container.asValueVector().push_back(std::move(value));
        }
        return true;
    }

    std::string_view text_;
    std::vector<Open> open_;
    Value root_;
    int maxDepth_;
    bool tooDeep_ = false;
    JsonText::SyntaxError error_;
};

// The first byte of the UTF-8 sequence that the byte at `at` breaks (the reader stops at the
// byte that does not fit, which may be the end of the text).
size_t sequenceStart(std::string_view text, size_t at) {
    for (size_t back = 1; back <= 3 && back <= at; ++back) {
        const auto byte = static_cast<unsigned char>(text[at - back]);
        if ((byte & 0xC0) == 0x80) {
            continue; // a continuation byte
        }
        const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return back < length ? at - back : at;
    }
    return at;
}

// Where the token the lexer gave up in starts, `at` being the byte it could not take. A string or
// a number was read from its first character on (lastToken holds what was read, a control
// character shown as "<U+XXXX>"); a literal (true, false, null) or a stray character is found
// by the letters read before it.
size_t tokenStart(std::string_view text, size_t at, const std::string& lastToken,
                  bool stringOrNumber) {
    if (stringOrNumber) {
        const size_t end = at < text.size() ? at + 1 : at; // the byte taken last, included
        size_t length = lastToken.size();
        if (at < text.size() && static_cast<unsigned char>(text[at]) < 0x20 && length >= 8) {
            length -= 7; // "<U+000A>" stands for one byte
        }
        return length <= end ? end - length : 0;
    }
    for (std::string_view literal : {"true", "false", "null"}) {
        for (size_t read = literal.size() - 1; read >= 1; --read) {
            if (read <= at && text.substr(at - read, read) == literal.substr(0, read)) {
                return at - read;
            }
        }
    }
    return at;
}

// Whether the backslash at `at` begins an escape: it ends a run of backslashes of odd length (in
// an even one they escape each other).
bool beginsEscape(std::string_view text, size_t at) {
    size_t run = 0;
    while (run <= at && text[at - run] == '\\') {
        ++run;
    }
    return run % 2 == 1;
}

// Whether the escape of a first half of a surrogate pair (\uD800 to \uDBFF) begins at `at`.
bool highSurrogateAt(std::string_view text, size_t at) {
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u' ||
        !beginsEscape(text, at)) {
        return false;
    }
    unsigned code = 0;
    for (size_t i = at + 2; i < at + 6; ++i) {
        const char c = text[i];
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            return false;
        }
        code = code * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c))
                                                     ? c - '0'
                                                     : std::tolower(c) - 'a' + 10);
    }
    return code >= 0xD800 && code <= 0xDBFF;
}

// The backslash of the escape that the byte at `at` breaks (of a pair of \u escapes, the first):
// error lines point at the escape, the lexer stops inside it.
size_t escapeStart(std::string_view text, size_t at, std::string_view fault) {
    if (fault.starts_with("invalid string: forbidden character after backslash")) {
        return at > 0 ? at - 1 : at;
    }
    if (fault.starts_with("invalid string: '\\u'")) {
        size_t digits = 0; // the hex digits read before the one that is not
        while (digits < 3 && digits < at &&
               std::isxdigit(static_cast<unsigned char>(text[at - 1 - digits]))) {
            ++digits;
        }
        if (at < digits + 2 || text[at - 1 - digits] != 'u' || text[at - 2 - digits] != '\\') {
            return at;
        }
        const size_t start = at - 2 - digits;
        return start >= 6 && highSurrogateAt(text, start - 6) ? start - 6 : start;
    }
    if (fault.starts_with("invalid string: surrogate U+D800")) {
        // The first half, then: a second \uXXXX that is no second half, a backslash and no 'u',
        // or something else.
        if (at >= 11 && text[at - 5] == '\\' && text[at - 4] == 'u' &&
            highSurrogateAt(text, at - 11)) {
            return at - 11;
        }
        if (at >= 7 && text[at - 1] == '\\' && highSurrogateAt(text, at - 7)) {
            return at - 7;
        }
        return at >= 6 && highSurrogateAt(text, at - 6) ? at - 6 : at;
    }
    if (fault.starts_with("invalid string: surrogate U+DC00")) {
        // A second half alone: the lexer stops at its last digit.
        return at >= 5 && text[at - 5] == '\\' ? at - 5 : at;
    }
    return at;
}

// What the reader's lexer says, and what the error line says instead: the engine's lines have
// always used these sentences.
struct Wording {
    std::string_view reader; // the start of the lexer's message
    const char* line;
};

constexpr Wording kLexerFaults[] = {
    {"invalid literal", "Invalid value."},
    {"invalid BOM", "Invalid value."},
    {"invalid number; expected digit after '-'", "Invalid value."},
    {"invalid number; expected digit after '.'", "Miss fraction part in number."},
    {"invalid number; expected '+', '-', or digit after exponent", "Miss exponent in number."},
    {"invalid number; expected digit after exponent sign", "Miss exponent in number."},
    {"invalid string: ill-formed UTF-8 byte", "Invalid encoding in string."},
    {"invalid string: missing closing quote", "Missing a closing quotation mark in string."},
    {"invalid string: '\\u' must be followed by 4 hex digits",
     "Incorrect hex digit after \\u escape in string."},
    {"invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF",
     "The surrogate pair in string is invalid."},
    {"invalid string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF",
     "A \\u escape in string that is half a character."},
    {"invalid string: forbidden character after backslash", "Invalid escape character in string."},
    {"invalid string: control character", "Invalid escape character in string."},
};

// Where the parser was when a token came that it did not expect, and what the line says.
constexpr Wording kParserContexts[] = {
    {"object key", "Missing a name for object member."},
    {"object separator", "Missing a colon after a name of object member."},
    {"object", "Missing a comma or '}' after an object member."},
    {"array", "Missing a comma or ']' after an array element."},
};

} // namespace

bool JsonText::parse(const std::string& text, Value& out, std::string& problem, Limits limits) {
    out = Value();
    problem.clear();
    if (text.size() > limits.maxBytes) {
        problem = "longer than " + std::to_string(limits.maxBytes) + " bytes";
        return false;
    }
    // The reader takes a NUL byte for the end of the text.
    if (text.find('\0') != std::string::npos) {
        problem = "contains a NUL byte";
        return false;
    }
    // The reader skips a byte-order mark, which JSON sent between programs never has (RFC 8259).
    if (text.starts_with("\xEF\xBB\xBF")) {
        problem = "not JSON (Invalid value. at byte 0)";
        return false;
    }
    ValueBuilder builder(text, limits.maxDepth);
    const bool read = Json::sax_parse(text.data(), text.data() + text.size(), &builder,
                                      Json::input_format_t::json, true, false);
    if (builder.tooDeep()) {
        problem = "nested deeper than " + std::to_string(limits.maxDepth) + " levels";
        return false;
    }
    if (!read) {
        const std::string byte = std::to_string(builder.error().byte);
        problem.reserve(24 + builder.error().what.size() + byte.size());
        problem.append("not JSON (").append(builder.error().what).append(" at byte ");
        problem.append(byte).append(")");
        return false;
    }
    out = std::move(builder.root());
    return true;
}

bool JsonText::write(const nlohmann::ordered_json& document, std::string& out) {
    try {
        out = document.dump();
        return true;
    } catch (const nlohmann::ordered_json::type_error&) {
        // The one thing dump() refuses: a string that is not UTF-8.
        out.clear();
        return false;
    }
}

JsonText::SyntaxError JsonText::describe(std::string_view text, size_t position,
                                         const std::string& lastToken, std::string_view message) {
    // The reader counts the characters it read, the one it could not take included (the end of
    // the text counts as one).
    const size_t at = position > 0 ? std::min(position - 1, text.size()) : 0;
    // "[json.exception.out_of_range.406] number overflow parsing '1e999'", once it is read.
    if (message.starts_with("[json.exception.out_of_range.406]")) {
        const size_t start = position >= lastToken.size() ? position - lastToken.size() : 0;
        return {std::min(start, text.size()), "Number too big to be stored in double."};
    }
    // parse_error.101 "... syntax error while parsing CONTEXT - DETAIL[; expected TOKEN]".
    const size_t dash = message.find(" - ");
    if (dash == std::string_view::npos) {
        return {at, std::string(message)};
    }
    const size_t parsing = message.rfind("while parsing ", dash);
    const std::string_view context = parsing == std::string_view::npos
                                         ? std::string_view()
                                         : message.substr(parsing + 14, dash - (parsing + 14));
    // Where punctuation (or, after the document, the end of the text) must come, whatever
    // stands there is reported as what is missing, at its first byte.
    const char* missing = nullptr;
    if (message.ends_with("; expected end of input")) {
        missing = "The document root must not be followed by other values.";
    }
    for (const Wording& place : kParserContexts) {
        if (!missing && context == place.reader) {
            missing = place.line;
        }
    }
    const std::string_view detail = message.substr(dash + 3);
    if (detail.starts_with("unexpected ")) {
        // A whole token the parser did not expect there.
        const std::string_view token = detail.substr(std::string_view("unexpected ").size());
        size_t length = 1; // punctuation, or the end of the text
        if (token.starts_with("string literal") || token.starts_with("number literal")) {
            length = lastToken.size(); // what was read since the token's start
        } else if (token.starts_with("true literal") || token.starts_with("null literal")) {
            length = 4;
        } else if (token.starts_with("false literal")) {
            length = 5;
        }
        const size_t start = std::min(position >= length ? position - length : 0, text.size());
        if (missing) {
            return {start, missing};
        }
        if (token.starts_with("end of input") &&
            text.find_first_not_of(" \t\n\r") == std::string_view::npos) {
            return {start, "The document is empty."};
        }
        return {start, "Invalid value."};
    }
    // The lexer could not read a token: DETAIL is its message, then "; last read: '...'". A
    // string where a name is expected is read as the name, so its own fault counts there.
    const bool inString = detail.starts_with("invalid string");
    if (missing && !(inString && context == "object key")) {
        return {tokenStart(text, at, lastToken, inString || detail.starts_with("invalid number")),
                missing};
    }
    for (const Wording& fault : kLexerFaults) {
        if (detail.starts_with(fault.reader)) {
            size_t place = at;
            if (fault.reader.starts_with("invalid BOM")) {
                place = 0;
            } else if (fault.reader.ends_with("UTF-8 byte")) {
                place = sequenceStart(text, at);
            } else {
                place = escapeStart(text, at, fault.reader);
            }
            return {place, fault.line};
        }
    }
    return {at, std::string(detail.substr(0, detail.find("; last read: ")))};
}

} // namespace engine
