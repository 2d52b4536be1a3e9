// Writes XML property lists (the form sprite sheets and particle effects use), keys in the
// order they were added.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace art {

class PlistDict {
public:
    PlistDict& real(const std::string& key, double value);
    PlistDict& integer(const std::string& key, long value);
    PlistDict& string(const std::string& key, const std::string& value);
    PlistDict& boolean(const std::string& key, bool value);
    PlistDict& dict(const std::string& key, PlistDict value);

    // The whole document, with the XML declaration and doctype.
    std::string document() const;

private:
    void write(std::string& out, int depth) const;

    struct Entry {
        std::string key;
        std::string element;          // scalar element text, ready to write
        std::vector<PlistDict> child; // one element when this entry is a dict
    };
    std::vector<Entry> entries_;
};

} // namespace art
