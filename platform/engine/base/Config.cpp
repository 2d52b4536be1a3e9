/*
 * Resolves settings by key from three layers: the process environment, an explicit value from a
 * file or set(), and a registered default. Each entry keeps its default apart from its explicit
 * value, so defaults may be registered before or after a file is loaded with the same result.
 * Files and set() share one slot, where the latest write wins. Environment values are not stored
 * in the entries but looked up when a key is read.
 */
#include "engine/base/Config.h"

#include "engine/base/Log.h"
#include "engine/base/RegularFile.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace engine {

namespace {

// A settings file holds a few dozen lines; anything much larger is not one.
constexpr size_t kMaxFileBytes = 1024 * 1024;

// Includes \r so that files with CRLF line ends leave no stray character on the value; getline has
// already removed the \n.
std::string trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) {
        return "";
    }
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}
} // namespace

// Distinct keys can share a variable: "a.b" and "a_b" both give VANTU_A_B.
std::string Config::environmentName(const std::string& key) {
    std::string name = "VANTU_";
    for (char c : key) {
        name += std::isalnum(static_cast<unsigned char>(c))
                    ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                    : '_';
    }
    return name;
}

void Config::setDefault(const std::string& key, const std::string& value, bool secret) {
    Entry& entry = entries_[key];
    entry.defaultValue = value;
    // Once secret, a key stays secret, even if a later call registers it without the flag.
    entry.secret = entry.secret || secret;
}

void Config::set(const std::string& key, const std::string& value) {
    Entry& entry = entries_[key];
    entry.value = value;
    entry.hasValue = true;
    entry.source = "set";
}

bool Config::loadFile(const std::string& path) {
    std::string text;
    std::string problem;
    switch (RegularFile::read(path, RegularFile::Links::FOLLOW, kMaxFileBytes, text, problem)) {
    case RegularFile::Status::OK:
        break;
    case RegularFile::Status::MISSING:
        return false;
    case RegularFile::Status::REFUSED:
        Log::write(LogLevel::ERROR, "config", "%s is not read: %s", path.c_str(), problem.c_str());
        return false;
    }
    std::istringstream in(text);
    std::string line;
    int number = 0;
    int malformed = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string trimmed = trim(line);
        if (trimmed.empty() || trimmed[0] == '#') {
            continue;
        }
        // Splits at the first '=', so "url = x?a=b" gives the key "url" and the value "x?a=b".
        size_t equals = trimmed.find('=');
        std::string key = equals == std::string::npos ? "" : trim(trimmed.substr(0, equals));
        if (key.empty()) {
            // The first one is named; the rest are counted, so junk cannot flood the log.
            if (++malformed == 1) {
                Log::write(LogLevel::ERROR, "config", "%s:%d: expected 'key = value'", path.c_str(),
                           number);
            }
            continue;
        }
        Entry& entry = entries_[key];
        entry.value = trim(trimmed.substr(equals + 1));
        // An empty value after '=' still counts as set, and hides the default.
        entry.hasValue = true;
        entry.source = path + ":" + std::to_string(number);
    }
    if (malformed > 1) {
        Log::write(LogLevel::ERROR, "config",
                   "%s: %d lines in all are not 'key = value' and were "
                   "skipped",
                   path.c_str(), malformed);
    }
    return true;
}

std::string Config::get(const std::string& key, const std::string& fallback) const {
    // A variable that is set but empty also wins, giving "".
    if (const char* fromEnvironment = std::getenv(environmentName(key).c_str())) {
        return fromEnvironment;
    }
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        return fallback;
    }
    return it->second.hasValue ? it->second.value : it->second.defaultValue;
}

// The fallback serves only unknown keys. A known key with other text, even "TRUE", reads as false.
bool Config::getBool(const std::string& key, bool fallback) const {
    if (!has(key)) {
        return fallback;
    }
    std::string value = get(key);
    return value == "1" || value == "true" || value == "yes" || value == "on";
}

bool Config::has(const std::string& key) const {
    return entries_.count(key) != 0 || std::getenv(environmentName(key).c_str()) != nullptr;
}

std::string Config::describe() const {
    std::ostringstream out;
    // The map is ordered, so the listing comes out sorted by key. Variables whose key has no entry
    // do not appear.
    for (const auto& [key, entry] : entries_) {
        bool fromEnvironment = std::getenv(environmentName(key).c_str()) != nullptr;
        std::string shown = entry.secret ? "(secret)" : get(key);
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
