/*
 * Keeps each setting as a registered default beside an optional override and decides between them
 * when it is read. loadFile() and set() write the same override, so the later call wins, while
 * get() asks the environment first every time and so overrules both.
 */
#include "engine/base/Config.h"

#include "engine/base/Log.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
std::string trim(const std::string& text) {
    // The carriage return is included because getline() leaves it on lines that end in CRLF.
    size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) {
        return "";
    }
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}
} // namespace

Config& Config::getInstance() {
    static Config config;
    return config;
}

std::string Config::environmentName(const std::string& key) {
    std::string name = "VANTU_";
    for (char c : key) {
        // The casts matter: isalnum() and toupper() are undefined for negative char values.
        // Distinct keys can share a variable, as "a.b" and "a_b" both give VANTU_A_B.
        name += std::isalnum(static_cast<unsigned char>(c))
                    ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                    : '_';
    }
    return name;
}

void Config::setDefault(const std::string& key, const std::string& value, bool secret) {
    Entry& entry = entries_[key];
    entry.defaultValue = value;
    // Once secret, a key stays secret, even if it is registered again without the flag. The
    // override is left alone, so defaults may be registered after a file is loaded.
    entry.secret = entry.secret || secret;
}

void Config::set(const std::string& key, const std::string& value) {
    Entry& entry = entries_[key];
    entry.value = value;
    entry.hasValue = true;
    entry.source = "set";
}

bool Config::loadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string text = trim(line);
        if (text.empty() || text[0] == '#') {
            continue;
        }
        // Only the first '=' separates, so "k = a=b" gives the value "a=b". An empty key covers
        // both a line without '=' and one that starts with it.
        size_t equals = text.find('=');
        std::string key = equals == std::string::npos ? "" : trim(text.substr(0, equals));
        if (key.empty()) {
            Log::write(LogLevel::ERROR, "config", "%s:%d: expected 'key = value'", path.c_str(),
                       number);
            continue;
        }
        Entry& entry = entries_[key];
        entry.value = trim(text.substr(equals + 1));
        // Set even when the value is empty, so "key =" replaces the default with an empty string.
        entry.hasValue = true;
        entry.source = path + ":" + std::to_string(number);
    }
    return true;
}

std::string Config::get(const std::string& key, const std::string& fallback) const {
    // A variable that is set but empty still wins here.
    if (const char* fromEnvironment = std::getenv(environmentName(key).c_str())) {
        return fromEnvironment;
    }
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        return fallback;
    }
    // The fallback serves only keys without an entry; a known key without an override gives its
    // default.
    return it->second.hasValue ? it->second.value : it->second.defaultValue;
}

bool Config::getBool(const std::string& key, bool fallback) const {
    if (!has(key)) {
        return fallback;
    }
    std::string value = get(key);
    // The match is case-sensitive, and any other text, such as "TRUE", reads as false and not as
    // the fallback.
    return value == "1" || value == "true" || value == "yes" || value == "on";
}

bool Config::has(const std::string& key) const {
    return entries_.count(key) != 0 || std::getenv(environmentName(key).c_str()) != nullptr;
}

std::string Config::describe() const {
    std::ostringstream out;
    for (const auto& [key, entry] : entries_) {
        bool fromEnvironment = std::getenv(environmentName(key).c_str()) != nullptr;
        std::string shown = entry.secret ? "(secret)" : get(key);
        // The source is chosen in the same order as get() chooses the value.
        out << key << " = " << shown << "  ["
            << (fromEnvironment  ? environmentName(key)
                : entry.hasValue ? entry.source
                                 : std::string("default"))
            << "]\n";
    }
    return out.str();
}

void Config::clear() {
    entries_.clear();
}

} // namespace engine
