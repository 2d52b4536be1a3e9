// The base of every plug-in the PluginManager loads by name; the game casts a loaded plug-in to
// the protocol it expects (ProtocolPush for "OneSignalPush").
#pragma once

#include <string>

namespace plugin {

class PluginProtocol {
public:
    virtual ~PluginProtocol() = default;

    // The name the plug-in is loaded by.
    virtual std::string getPluginName() const = 0;

protected:
    PluginProtocol() = default;
    PluginProtocol(const PluginProtocol&) = delete;
    PluginProtocol& operator=(const PluginProtocol&) = delete;
};

} // namespace plugin
