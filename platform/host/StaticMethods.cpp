/*
 * Forwards calls to the one installed host, or drops a call and says so in the log. The host
 * pointer and the set of reported methods live in function-local statics, and setHost() changes
 * both together.
 */
#include "host/StaticMethods.h"

#include "engine/base/Log.h"

#include <set>
#include <string>

namespace host {

namespace {

StaticMethodHost*& installedHost() {
    static StaticMethodHost* host = nullptr;
    return host;
}

// Methods already reported missing: the game vibrates on every impact, and one line about a
// host without vibration says enough.
std::set<std::string>& reportedMissing() {
    static std::set<std::string> reported;
    return reported;
}

} // namespace

void StaticMethods::setHost(StaticMethodHost* host) {
    installedHost() = host;
    reportedMissing().clear();
}

StaticMethodHost* StaticMethods::getHost() {
    return installedHost();
}

bool StaticMethods::callVoid(const std::string& cls, const std::string& name,
                             const std::string& signature, const engine::ValueVector& args) {
    StaticMethodHost* host = installedHost();
    if (host == nullptr || !host->hasStaticMethod(cls, name, signature)) {
        // The signature is part of the key, so overloads are reported separately: class A, name f
        // and signature (I)V give "A.f (I)V".
        std::string key = cls + '.' + name + ' ' + signature;
        if (reportedMissing().insert(key).second) {
            engine::Log::write(engine::LogLevel::INFO, "host", "host method %s not found",
                               key.c_str());
        }
        return false;
    }
    host->callStaticMethod(cls, name, signature, args);
    return true;
}

} // namespace host
