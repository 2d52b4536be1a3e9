/*
 * Holds a tree of JSON values and writes it as text. The setters build the tree and throw
 * std::logic_error when used on the wrong kind; dump then walks it recursively through dumpTo,
 * appending to a single string. Nothing is sorted, so the order of the calls that built the tree
 * decides the order of the output.
 */
#include "core/Json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace art {

Json Json::array(std::initializer_list<Json> items) {
    Json j;
    j.kind_ = Kind::Array;
    j.items_.assign(items.begin(), items.end());
    return j;
}

Json Json::object() {
    Json j;
    j.kind_ = Kind::Object;
    return j;
}

// Searches the members one by one. Replacing a value leaves its key in its first position; a new
// key goes to the end.
Json& Json::set(const std::string& key, Json value) {
    if (kind_ != Kind::Object)
        throw std::logic_error("Json::set on a non-object (key " + key + ")");
    for (auto& member : members_) {
        if (member.first == key) {
            member.second = std::move(value);
            return *this;
        }
    }
    members_.emplace_back(key, std::move(value));
    return *this;
}

// Other kinds have no members and give null too. The pointer may dangle once set adds another
// member.
Json* Json::find(const std::string& key) {
    for (auto& member : members_)
        if (member.first == key)
            return &member.second;
    return nullptr;
}

const Json* Json::find(const std::string& key) const {
    for (const auto& member : members_)
        if (member.first == key)
            return &member.second;
    return nullptr;
}

Json& Json::push(Json value) {
    if (kind_ != Kind::Array)
        throw std::logic_error("Json::push on a non-array");
    items_.push_back(std::move(value));
    // Valid until the next push, which may move the elements.
    return items_.back();
}

// A negative indent leaves out the line breaks between elements. The closing newline is written
// either way.
std::string Json::dump(int indent) const {
    std::string out;
    dumpTo(out, indent, 0);
    out += '\n';
    return out;
}

namespace {

void quote(std::string& out, const std::string& text) {
    out += '"';
    // Read as unsigned so that UTF-8 bytes from 0x80 up are not negative and mistaken for control
    // characters; they pass through unchanged.
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out += buffer;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

void writeNumber(std::string& out, double value) {
    // JSON has no spelling for infinity or NaN, so the dump fails rather than write an unreadable
    // file.
    if (!std::isfinite(value))
        throw std::logic_error("Json: a number that is not finite");
    if (value == 0)
        value = 0; // no "-0"
    char buffer[32];
    // Independent of the locale, and the shortest text that reads back as the same double: 0.1
    // stays 0.1 and 3.0 becomes 3.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void newline(std::string& out, int indent, int depth) {
    // Checked before the multiplication, since a negative product would turn into a huge count.
    // Indent 2 at depth 3 gives six spaces.
    if (indent < 0)
        return;
    out += '\n';
    out.append(static_cast<size_t>(indent * depth), ' ');
}

} // namespace

// Depth is that of the value itself: its children are indented one level deeper and its closing
// bracket returns to this level.
void Json::dumpTo(std::string& out, int indent, int depth) const {
    switch (kind_) {
    case Kind::Null:
        out += "null";
        break;
    case Kind::Bool:
        out += bool_ ? "true" : "false";
        break;
    case Kind::Number:
        writeNumber(out, number_);
        break;
    case Kind::String:
        quote(out, string_);
        break;
    case Kind::Array: {
        // Short arrays of scalars ([x, y], colours) stay on one line.
        bool flat = items_.size() <= 4;
        for (const auto& item : items_)
            if (item.kind_ == Kind::Array || item.kind_ == Kind::Object)
                flat = false;
        out += '[';
        for (size_t i = 0; i < items_.size(); ++i) {
            if (i)
                out += flat ? ", " : ",";
            if (!flat)
                newline(out, indent, depth + 1);
            items_[i].dumpTo(out, indent, depth + 1);
        }
        // An empty array stays [] with no break inside.
        if (!flat && !items_.empty())
            newline(out, indent, depth);
        out += ']';
        break;
    }
    case Kind::Object: {
        out += '{';
        for (size_t i = 0; i < members_.size(); ++i) {
            if (i)
                out += ',';
            newline(out, indent, depth + 1);
            quote(out, members_[i].first);
            out += indent < 0 ? ":" : ": ";
            members_[i].second.dumpTo(out, indent, depth + 1);
        }
        if (!members_.empty())
            newline(out, indent, depth);
        out += '}';
        break;
    }
    }
}

} // namespace art
