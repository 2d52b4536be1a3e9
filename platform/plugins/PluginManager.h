// Loads plug-ins by name. The manager owns what it loads: loading a name again hands back the
// same plug-in, and it lives until unloaded (the game never unloads). Main thread only.
#pragma once

#include "plugins/PluginProtocol.h"

#include <map>
#include <memory>
#include <string>

namespace plugin {

class PluginManager {
public:
    static PluginManager* getInstance();

    // The plug-in, made on first load; null, with a log line, for a name no plug-in has.
    PluginProtocol* loadPlugin(const std::string& name);
    // Destroys the plug-in; pointers to it go stale. Unknown or unloaded names are ignored.
    void unloadPlugin(const std::string& name);

private:
    PluginManager() = default;

    std::map<std::string, std::unique_ptr<PluginProtocol>> loaded_;
};

} // namespace plugin
