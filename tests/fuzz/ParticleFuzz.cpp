// Particle files are property lists of effect settings: any parsed file must give checked
// settings or an error, and a system run on accepted settings must simulate and draw without
// fault (no overflow into the colour bytes, no runaway emission).
#include "engine/assets/PlistReader.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/fx/ParticleConfig.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/RenderQueue.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Value root;
    std::string error;
    if (!PlistReader::parse(reinterpret_cast<const char*>(data), size, "fuzz", root, error) ||
        root.getType() != Value::Type::MAP) {
        return 0;
    }
    ParticleConfig config;
    if (!ParticleConfig::parse(root.asValueMap(), "fuzz", config, error)) {
        return 0;
    }
    ParticleSystem* system = ParticleSystem::createWithConfig(config, nullptr);
    system->setScale(2.0f);
    RenderQueue queue;
    for (int frame = 0; frame < 20; ++frame) {
        system->update(1.0f / 60.0f);
        if (system->getParticleCount() > system->getTotalParticles()) {
            __builtin_trap();
        }
        if (frame == 10) {
            system->setPosition(system->getPositionX() - 40, system->getPositionY());
            system->stopSystem();
            system->resetSystem();
        }
        queue.clear();
        system->visit(queue, AffineTransform::kIdentity, 0);
    }
    AutoreleasePool::current().drain();
    return 0;
}
