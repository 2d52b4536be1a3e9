/*
 * Turns XML property list text into a Value tree. The read functions wrap the parse functions and
 * add one log line, and parseFile loads a file's text and hands it to parse. There tinyxml2 builds
 * the document, an optional <plist> wrapper is stepped over, and Parser walks the elements
 * recursively, with the free functions above it decoding numbers and base64. A failure stops the
 * walk at once: the first message is stored in the Parser, false travels up through the callers,
 * and parse hands the text out.
 */
#include "engine/assets/PlistReader.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

#include <tinyxml2.h>

#include <charconv>
#include <climits>
#include <cstring>

namespace engine {

namespace {

using tinyxml2::XMLElement;
using tinyxml2::XMLNode;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Returns a view into the same characters, so the result lives no longer than the text passed in.
// Text of nothing but whitespace comes back empty.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Takes an optional sign, then decimal digits or 0x hexadecimal, with whitespace around them: "
// -0x10 " gives -16. The whole text has to be used up, so "12px" and "1.5" are refused. out is
// written only on success.
bool parseInteger(std::string_view text, int& out) {
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // The size test asks for at least one digit after the prefix. A bare "0x" therefore stays
    // decimal, where parsing stops at the 'x' and the end check refuses it.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // from_chars takes no sign of its own here, so "--5" and "+-5" stay errors.
    if (text.empty() || text.front() == '-' || text.front() == '+') {
        return false;
    }
    unsigned long long magnitude = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    // The negative side of int reaches one further than the positive: "-2147483648" passes while
    // "2147483648" is refused.
    unsigned long long limit = negative ? static_cast<unsigned long long>(INT_MAX) + 1 : INT_MAX;
    if (magnitude > limit) {
        return false;
    }
    // The negation is done in long long because 2147483648, the magnitude of INT_MIN, does not fit
    // in an int before it is negated.
    out = negative ? static_cast<int>(-static_cast<long long>(magnitude))
                   : static_cast<int>(magnitude);
    return true;
}

// from_chars accepts a leading '-' but no '+', so a plus is removed here first, and "+-1" is
// refused explicitly because the rest would otherwise parse as -1. On trailing characters, as in
// "1.5x", out has already been written when false comes back; use it only after true.
bool parseReal(std::string_view text, double& out) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return false;
        }
    }
    if (text.empty()) {
        return false;
    }
    // from_chars ignores the locale, so "1.5" reads the same under a decimal-comma locale.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Gives the 6-bit value of a character of the standard base64 alphabet, or -1 for anything else.
// Padding and whitespace never get here, as decodeBase64 handles them first.
int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

// Whitespace anywhere is skipped; '=' padding may end the text; a last group of two or three
// digits without padding is accepted.
bool decodeBase64(std::string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3);
    unsigned bits = 0;
    int digits = 0;
    bool padding = false;
    for (char c : text) {
        if (isSpace(c)) {
            continue;
        }
        if (c == '=') {
            padding = true;
            continue;
        }
        int value = base64Digit(c);
        // Once a '=' has been seen only whitespace or more '=' may follow, so a digit after
        // padding fails just like a foreign character.
        if (value < 0 || padding) {
            return false;
        }
        bits = (bits << 6) | static_cast<unsigned>(value);
        // Four digits of 6 bits make three bytes. "TWFu" has the digits 19, 22, 5 and 46, which
        // give the bytes 77, 97 and 110, "Man". Clearing both counters starts the next group.
        if (++digits == 4) {
            out.push_back(static_cast<char>((bits >> 16) & 0xff));
            out.push_back(static_cast<char>((bits >> 8) & 0xff));
            out.push_back(static_cast<char>(bits & 0xff));
            bits = 0;
            digits = 0;
        }
    }
    // One leftover digit holds 6 bits, too few for a byte, so the text must have been cut off.
    if (digits == 1) {
        return false;
    }
    // Two digits hold 12 bits and three hold 18, so the lowest 4 or 2 bits are filler and are
    // shifted away. "TQ==" leaves 19 and 16, that is 1232, and 1232 >> 4 is 77, "M".
    if (digits == 2) {
        out.push_back(static_cast<char>((bits >> 4) & 0xff));
    } else if (digits == 3) {
        out.push_back(static_cast<char>((bits >> 10) & 0xff));
        out.push_back(static_cast<char>((bits >> 2) & 0xff));
    }
    return true;
}

// Walks the element tree for one parse call, holding the error text between the failing step and
// takeError. It keeps a reference to the source name, so that string has to outlive the parser.
class Parser {
public:
    explicit Parser(const std::string& source) : source_(source) {}

    // Dispatches on the element name. Containers go first because they hold child elements, which
    // scalarText rejects; dict and array call back here with depth + 1. out is assigned only once
    // the element has been read in full.
    bool value(const XMLElement* element, int depth, Value& out) {
        const char* name = element->Name();
        if (std::strcmp(name, "dict") == 0) {
            return dict(element, depth, out);
        }
        if (std::strcmp(name, "array") == 0) {
            return array(element, depth, out);
        }
        std::string text;
        // This runs before the name is known to be valid, so an unknown element with children is
        // reported as holding an element, and one with only text reaches the last line as unknown.
        if (!scalarText(element, text)) {
            return false;
        }
        if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0) {
            out = Value(std::move(text));
            return true;
        }
        if (std::strcmp(name, "integer") == 0) {
            int number = 0;
            if (!parseInteger(text, number)) {
                return fail(element, "<integer> '" + clipped(text) + "' is not a whole number " +
                                         "in the range of int");
            }
            out = Value(number);
            return true;
        }
        if (std::strcmp(name, "real") == 0) {
            double number = 0;
            if (!parseReal(text, number)) {
                return fail(element, "<real> '" + clipped(text) + "' is not a number");
            }
            out = Value(number);
            return true;
        }
        if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            if (!trimmed(text).empty()) {
                return fail(element, std::string("<") + name + "> must be empty");
            }
            out = Value(name[0] == 't');
            return true;
        }
        if (std::strcmp(name, "data") == 0) {
            std::string bytes;
            if (!decodeBase64(text, bytes)) {
                return fail(element, "<data> is not valid base64");
            }
            out = Value(std::move(bytes));
            return true;
        }
        return fail(element, std::string("unknown element <") + name + ">");
    }

    // Always returns false, so that a caller can record the message and give up in one return
    // statement. Without a node the line is given as 0.
    bool fail(const XMLNode* node, const std::string& message) {
        error_ = source_ + ":" + std::to_string(node ? node->GetLineNum() : 0) + ": " + message;
        return false;
    }
    bool fail(int line, const std::string& message) {
        error_ = source_ + ":" + std::to_string(line) + ": " + message;
        return false;
    }
    std::string takeError() { return std::move(error_); }

private:
    // Bounds the recursion between value, dict and array. The top container has depth 0, so with a
    // limit of 64 the depths 0 to 63 pass and a 65th nested container is refused. Scalars are not
    // counted.
    bool enter(const XMLElement* element, int depth) {
        if (depth >= PlistReader::kMaxDepth) {
            return fail(element, "containers nested deeper than " +
                                     std::to_string(PlistReader::kMaxDepth) + " levels");
        }
        return true;
    }

    bool dict(const XMLElement* element, int depth, Value& out) {
        if (!enter(element, depth)) {
            return false;
        }
        ValueMap map;
        // Each round uses up a <key> and the element after it. Walking by elements skips the
        // comments and whitespace between them.
        for (const XMLElement* child = element->FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            if (std::strcmp(child->Name(), "key") != 0) {
                return fail(child, std::string("<dict> value <") + child->Name() +
                                       "> without a <key> before it");
            }
            std::string key;
            if (!scalarText(child, key)) {
                return false;
            }
            const XMLElement* valueElement = child->NextSiblingElement();
            // Two keys in a row mean that the first has no value. Without this test the second
            // <key> would be taken as the value and reported as an unknown element.
            if (!valueElement || std::strcmp(valueElement->Name(), "key") == 0) {
                return fail(child, "<dict> key '" + clipped(key) + "' without value");
            }
            Value item;
            if (!value(valueElement, depth + 1, item)) {
                return false;
            }
            map[std::move(key)] = std::move(item); // a repeated key: the last one holds
            // Moves onto the value, so that the loop's own step then lands on the next key.
            child = valueElement;
        }
        out = Value(std::move(map));
        return true;
    }

    bool array(const XMLElement* element, int depth, Value& out) {
        if (!enter(element, depth)) {
            return false;
        }
        ValueVector items;
        for (const XMLElement* child = element->FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            Value item;
            if (!value(child, depth + 1, item)) {
                return false;
            }
            items.push_back(std::move(item));
        }
        out = Value(std::move(items));
        return true;
    }

    // The text of an element that may hold only text (and comments).
    bool scalarText(const XMLElement* element, std::string& text) {
        text.clear();
        // A comment splits the text around it into separate nodes, so the pieces are joined: "ab",
        // a comment and "cd" read as "abcd".
        for (const XMLNode* child = element->FirstChild(); child; child = child->NextSibling()) {
            if (const tinyxml2::XMLText* piece = child->ToText()) {
                text += piece->Value();
            } else if (const XMLElement* inner = child->ToElement()) {
                return fail(inner, std::string("<") + element->Name() + "> holds an element <" +
                                       inner->Name() + ">");
            }
        }
        return true;
    }

    // Keeps error lines short: surrounding whitespace goes, and text over 40 bytes is cut there
    // and marked with "...".
    static std::string clipped(std::string_view text) {
        text = trimmed(text);
        return text.size() <= 40 ? std::string(text) : std::string(text.substr(0, 40)) + "...";
    }

    const std::string& source_;
    std::string error_;
};

} // namespace

bool PlistReader::parse(const char* data, size_t size, const std::string& source, Value& out,
                        std::string& error) {
    // Entities are decoded and whitespace is preserved, so spaces inside a <string> reach the
    // Value unchanged. The number and boolean readers therefore trim for themselves.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    Parser parser(source);
    if (size == 0) {
        error = source + ":1: the file is empty";
        return false;
    }
    if (document.Parse(data, size) != tinyxml2::XML_SUCCESS) {
        error = source + ":" + std::to_string(document.ErrorLineNum()) + ": not well-formed XML (" +
                tinyxml2::XMLDocument::ErrorIDToName(document.ErrorID()) + ")";
        return false;
    }
    const XMLElement* root = document.RootElement();
    if (!root) {
        error = source + ":1: no root element";
        return false;
    }
    const XMLElement* top = root;
    // The wrapper is optional: a document whose root is directly a <dict> or another value is read
    // the same way.
    if (std::strcmp(root->Name(), "plist") == 0) {
        top = root->FirstChildElement();
        if (!top) {
            parser.fail(root, "<plist> holds no value");
            error = parser.takeError();
            return false;
        }
        if (const XMLElement* extra = top->NextSiblingElement()) {
            parser.fail(extra, "<plist> holds more than one value");
            error = parser.takeError();
            return false;
        }
    }
    // Parsed into a local first, so that a failure halfway through leaves the caller's value as it
    // was.
    Value result;
    if (!parser.value(top, 0, result)) {
        error = parser.takeError();
        return false;
    }
    out = std::move(result);
    return true;
}

bool PlistReader::parseFile(const std::string& filename, Value& out, std::string& error) {
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(filename);
    if (path.empty()) {
        error = "cannot find property list '" + filename + "'";
        return false;
    }
    bool ok = false;
    // The flag tells a failed read from a file that is merely empty; the latter goes on to parse,
    // which has its own message for it.
    std::string text = files->getStringFromFile(path, &ok);
    if (!ok) {
        error = path + ": cannot read the file";
        return false;
    }
    return parse(text.data(), text.size(), path, out, error);
}

bool PlistReader::readText(const std::string& text, Value& out, const std::string& source) {
    std::string error;
    if (!parse(text.data(), text.size(), source, out, error)) {
        ENGINE_ERROR("plist: %s", error.c_str());
        return false;
    }
    return true;
}

bool PlistReader::readFile(const std::string& filename, Value& out) {
    std::string error;
    if (!parseFile(filename, out, error)) {
        ENGINE_ERROR("plist: %s", error.c_str());
        return false;
    }
    return true;
}

} // namespace engine
