/*
 * Hands out plug-ins by name from one process-wide map, making ProtocolPush, the one kind it
 * knows, on the first request.
 */
#include "plugins/PluginManager.h"

#include "engine/base/Log.h"
#include "plugins/ProtocolPush.h"

namespace plugin {

PluginManager* PluginManager::getInstance() {
    // Never destroyed, as every process-wide object (docs/architecture.md).
    static auto* manager = new PluginManager();
    return manager;
}

PluginProtocol* PluginManager::loadPlugin(const std::string& name) {
    auto found = loaded_.find(name);
    if (found != loaded_.end()) {
        return found->second.get();
    }
    std::unique_ptr<PluginProtocol> made;
    if (name == ProtocolPush::kName) {
        made = std::make_unique<ProtocolPush>();
    } else {
        engine::Log::write(engine::LogLevel::ERROR, "plugin",
                           "no plug-in named \"%s\" (known: \"%s\")", name.c_str(),
                           ProtocolPush::kName);
        return nullptr;
    }
    // Taken before the move below, which empties made; the plug-in itself stays at the same
    // address.
    PluginProtocol* plugin = made.get();
    loaded_.emplace(name, std::move(made));
    return plugin;
}

void PluginManager::unloadPlugin(const std::string& name) {
    // The map holds the sole owner, so erasing runs the plug-in's destructor.
    loaded_.erase(name);
}

} // namespace plugin
