// Particle files read once: the effect made for every explosion of a run parses its file only
// the first time. Holds settings and picture paths, never textures, so it outlives renderers.
#pragma once

#include "engine/fx/ParticleConfig.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class ParticleCache {
public:
    static ParticleCache* getInstance();

    struct Entry {
        ParticleConfig config;
        std::string texturePath; // full path of its picture; empty when it names none
    };

    // The checked settings of a particle file found through the file search, its picture
    // resolved beside the file first, then through the file search. Null when the file is
    // missing or wrong, with one error line the first time the name is asked for.
    std::shared_ptr<const Entry> get(const std::string& plist);
    // Forgets every file read and every failure reported.
    void clear();

private:
    std::unordered_map<std::string, std::shared_ptr<const Entry>> entries_; // by name asked
};

} // namespace engine
