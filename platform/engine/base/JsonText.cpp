#include "engine/base/JsonText.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace engine {

namespace {

// Builds engine values from the reader's events, giving up past maxDepth_. The reader runs in
// place and recursively (once per level, so the limit bounds it), which keeps it off rapidjson's
// internal stack: that stack does arithmetic on a null pointer at its first push, and the
// sanitizers rightly stop there. Of repeated keys the first counts.
class ValueBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, ValueBuilder> {
public:
    explicit ValueBuilder(int maxDepth) : maxDepth_(maxDepth) {}

    bool Null() { return add(Value()); }
    bool Bool(bool b) { return add(Value(b)); }
    bool Int(int i) { return add(Value(i)); }
    bool Uint(unsigned u) {
        return add(u <= INT_MAX ? Value(static_cast<int>(u)) : Value(static_cast<double>(u)));
    }
    bool Int64(int64_t i) { return add(Value(static_cast<double>(i))); }
    bool Uint64(uint64_t u) { return add(Value(static_cast<double>(u))); }
    bool Double(double d) { return add(Value(d)); }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        std::string value(text, length);
        return checkUtf8(value) && add(Value(std::move(value)));
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        open_.back().key.assign(text, length);
        return checkUtf8(open_.back().key);
    }
    bool StartObject() { return enter(Value(ValueMap())); }
    bool EndObject(rapidjson::SizeType) { return leave(); }
    bool StartArray() { return enter(Value(ValueVector())); }
    bool EndArray(rapidjson::SizeType) { return leave(); }

    Value& root() { return root_; }
    bool tooDeep() const { return tooDeep_; }
    // The reader lets the escape of a lone second half of a surrogate pair through, as bytes that
    // are not UTF-8.
    bool loneSurrogate() const { return loneSurrogate_; }

private:
    struct Open {
        Value container;
        std::string key; // the member being read, in an object
    };

    bool checkUtf8(const std::string& text) {
        loneSurrogate_ = !JsonText::isUtf8(text);
        return !loneSurrogate_;
    }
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
            top.container.asValueMap().emplace(top.key, std::move(value));
        } else {
            top.container.asValueVector().push_back(std::move(value));
        }
        return true;
    }

    std::vector<Open> open_;
    Value root_;
    int maxDepth_;
    bool tooDeep_ = false;
    bool loneSurrogate_ = false;
};

} // namespace

// RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF.
bool JsonText::isUtf8(const std::string& text) {
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        unsigned char low = 0x80, high = 0xBF; // the range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (size - i < length) {
            return false;
        }
        auto second = static_cast<unsigned char>(text[i + 1]);
        if (second < low || second > high) {
            return false;
        }
        for (size_t k = 2; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

void JsonText::appendQuoted(std::string& json, const std::string& text) {
    static const char digits[] = "0123456789ABCDEF";
    json += '"';
    for (char c : text) {
        switch (c) {
        case '"':
            json += "\\\"";
            break;
        case '\\':
            json += "\\\\";
            break;
        case '\b':
            json += "\\b";
            break;
        case '\f':
            json += "\\f";
            break;
        case '\n':
            json += "\\n";
            break;
        case '\r':
            json += "\\r";
            break;
        case '\t':
            json += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                json += "\\u00";
                json += digits[(c >> 4) & 0x0F];
                json += digits[c & 0x0F];
            } else {
                json += c;
            }
        }
    }
    json += '"';
}

bool JsonText::parse(const std::string& text, Value& out, std::string& problem, Limits limits) {
    out = Value();
    problem.clear();
    if (text.size() > limits.maxBytes) {
        problem = "longer than " + std::to_string(limits.maxBytes) + " bytes";
        return false;
    }
    // The reader stops at a NUL byte and would take what follows for the end of the text.
    if (text.find('\0') != std::string::npos) {
        problem = "contains a NUL byte";
        return false;
    }
    // Read in place, so a copy ending in NULs: the UTF-8 check reads up to three bytes past a
    // sequence cut short by the end of the text before it fails.
    std::string buffer(text);
    buffer.append(8, '\0');
    rapidjson::InsituStringStream stream(buffer.data());
    ValueBuilder builder(limits.maxDepth);
    rapidjson::Reader reader;
    rapidjson::ParseResult result =
        reader.Parse<rapidjson::kParseInsituFlag | rapidjson::kParseValidateEncodingFlag>(stream,
                                                                                          builder);
    if (builder.tooDeep()) {
        problem = "nested deeper than " + std::to_string(limits.maxDepth) + " levels";
        return false;
    }
    if (builder.loneSurrogate()) {
        problem = "a \\u escape that is half a character";
        return false;
    }
    if (result.IsError()) {
        problem = std::string("not JSON (") + rapidjson::GetParseError_En(result.Code()) +
                  " at byte " + std::to_string(std::min(result.Offset(), text.size())) + ")";
        return false;
    }
    out = std::move(builder.root());
    return true;
}

} // namespace engine
