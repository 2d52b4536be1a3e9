/*
 * Collects key and value pairs and turns them into an indented XML property list. The adding
 * methods format a scalar at once and return the object for chaining; a nested dictionary is
 * stored whole. Nothing is produced until document wraps the recursive write in the header and
 * closing tag. Keys are not compared, so a key added twice is written twice.
 */
#include "core/Plist.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace art {

namespace {

// Replaces the characters that would break element text. Quotes can stay, since keys and values
// are not written inside attributes.
std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

PlistDict& PlistDict::real(const std::string& key, double value) {
    // Infinity and NaN are refused here, since their text would not be a usable number.
    if (!std::isfinite(value))
        throw std::invalid_argument("plist real not finite: " + key);
    char buffer[32];
    // to_chars gives the shortest text that reads back as the same double, whatever the locale.
    // The comparison turns negative zero into plain zero. So 3 becomes "3" and gains ".0" below,
    // while 0.25 and 1e+20 stay as they are.
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value == 0 ? 0.0 : value).ptr;
    std::string text(buffer, end);
    // A whole number still reads as a real.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    entries_.push_back({key, "<real>" + text + "</real>", {}});
    return *this;
}

PlistDict& PlistDict::integer(const std::string& key, long value) {
    entries_.push_back({key, "<integer>" + std::to_string(value) + "</integer>", {}});
    return *this;
}

PlistDict& PlistDict::string(const std::string& key, const std::string& value) {
    entries_.push_back({key, "<string>" + escape(value) + "</string>", {}});
    return *this;
}

PlistDict& PlistDict::boolean(const std::string& key, bool value) {
    entries_.push_back({key, value ? "<true/>" : "<false/>", {}});
    return *this;
}

PlistDict& PlistDict::dict(const std::string& key, PlistDict value) {
    // The non-empty child list is what marks an entry as a dictionary, so even an empty dictionary
    // is written as one.
    entries_.push_back({key, "", {std::move(value)}});
    return *this;
}

// The opening tag gets no indent here because the caller has already written it. At depth 1 the
// closing tag has four spaces and the keys eight.
void PlistDict::write(std::string& out, int depth) const {
    std::string pad(static_cast<size_t>(depth) * 4, ' ');
    out += "<dict>\n";
    for (const auto& e : entries_) {
        out += pad + "    <key>" + escape(e.key) + "</key>\n";
        out += pad + "    ";
        if (e.child.empty()) {
            out += e.element + "\n";
        } else {
            e.child.front().write(out, depth + 1);
        }
    }
    out += pad + "</dict>\n";
}

std::string PlistDict::document() const {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n";
    write(out, 0);
    out += "</plist>\n";
    return out;
}

} // namespace art
