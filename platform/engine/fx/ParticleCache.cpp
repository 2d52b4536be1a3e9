/*
 * Turns the name of a particle file into checked settings and the path of its picture, parsing a
 * file once until clear() is called. get() resolves the name, looks in entries_, and on a miss
 * parses the property list, checks its keys and finds the picture. Each way out after a miss goes
 * through remember, so failures are stored like successes.
 */
#include "engine/fx/ParticleCache.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/PlistReader.h"
#include "engine/base/Log.h"

#include <filesystem>

namespace engine {

std::shared_ptr<const ParticleCache::Entry> ParticleCache::get(const std::string& plist) {
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(plist);
    // Failures are remembered too (as null), so a broken file logs once, not once per effect.
    const std::string& key = path.empty() ? plist : path;
    // Names that resolve to the same path share one entry; an unresolved name is stored as it was
    // written.
    auto cached = entries_.find(key);
    if (cached != entries_.end()) {
        return cached->second;
    }
    auto remember = [&](std::shared_ptr<const Entry> entry) {
        entries_.emplace(key, entry);
        return entry;
    };
    if (path.empty()) {
        ENGINE_ERROR("particles: cannot find '%s'", plist.c_str());
        return remember(nullptr);
    }
    Value root;
    std::string error;
    if (!PlistReader::parseFile(path, root, error)) {
        ENGINE_ERROR("particles: %s", error.c_str());
        return remember(nullptr);
    }
    if (root.getType() != Value::Type::MAP) {
        ENGINE_ERROR("particles: %s: the top value is not a dictionary", path.c_str());
        return remember(nullptr);
    }
    auto entry = std::make_shared<Entry>();
    if (!ParticleConfig::parse(root.asValueMap(), path, entry->config, error)) {
        ENGINE_ERROR("particles: %s", error.c_str());
        return remember(nullptr);
    }
    const std::string& textureName = entry->config.textureFileName;
    if (!textureName.empty()) {
        std::error_code ec;
        std::filesystem::path beside = std::filesystem::path(path).parent_path() / textureName;
        // Joining an absolute name would drop the folder, so such a name goes to the file search.
        // For fx/boom.plist naming spark.png, fx/spark.png is tried first. With ec, a check that
        // fails counts as not found instead of throwing.
        if (textureName.front() != '/' && std::filesystem::is_regular_file(beside, ec)) {
            entry->texturePath = std::filesystem::absolute(beside, ec).lexically_normal().string();
        } else {
            entry->texturePath = files->fullPathForFilename(textureName);
        }
        if (entry->texturePath.empty()) {
            ENGINE_ERROR("particles: %s: cannot find its picture '%s'", path.c_str(),
                         textureName.c_str());
            return remember(nullptr);
        }
    }
    return remember(entry);
}

void ParticleCache::clear() {
    entries_.clear();
}

} // namespace engine
