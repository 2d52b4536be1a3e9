// The one seam through which the game calls a static method of the host activity, by class,
// method name and JNI signature. A real host (the desktop host, the phone's JNI side, the tests'
// recording host) implements StaticMethodHost and is installed with setHost; without one, calls do
// nothing.
#pragma once

#include "engine/base/Value.h"

#include <string>

namespace host {

// The host activity's class, as JNI names it.
inline constexpr char kActivityClass[] = "com/vantuviror/game/AppActivity";

// What a host implements. Signatures are JNI's, e.g. "(I)V".
class StaticMethodHost {
public:
    virtual ~StaticMethodHost() = default;

    virtual bool hasStaticMethod(const std::string& cls, const std::string& name,
                                 const std::string& signature) = 0;
    // Only called for methods hasStaticMethod reported; args follow the signature's parameters.
    virtual void callStaticMethod(const std::string& cls, const std::string& name,
                                  const std::string& signature,
                                  const engine::ValueVector& args) = 0;
};

class StaticMethods {
public:
    StaticMethods() = delete;

    // Process-wide; not owned. Null removes the host. Installing a host (or none) also forgets
    // which methods were already reported missing, so the new host's gaps are reported again.
    static void setHost(StaticMethodHost* host);
    static StaticMethodHost* getHost();

    // Calls a method returning void. False, and nothing called, when no host is installed or the
    // host lacks the method; that is logged once per class, name and signature.
    static bool callVoid(const std::string& cls, const std::string& name,
                         const std::string& signature, const engine::ValueVector& args = {});
};

} // namespace host
