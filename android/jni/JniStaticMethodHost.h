// The static-method seam on the phone: the game's calls ("vibrate" "(I)V", "fbLike" "()V") become
// calls of the host activity's static methods through the Java VM. A class or method that is not
// there is reported missing with no Java exception left pending, and an exception the method
// throws is logged and cleared.
#pragma once

#include "host/StaticMethods.h"

#include <jni.h>

#include <map>
#include <mutex>
#include <string>

namespace host {

class JniStaticMethodHost : public StaticMethodHost {
public:
    JniStaticMethodHost() = default;
    ~JniStaticMethodHost() override;
    JniStaticMethodHost(const JniStaticMethodHost&) = delete;
    JniStaticMethodHost& operator=(const JniStaticMethodHost&) = delete;

    // Also false for a method this host cannot call: one returning a value, or one taking other
    // than boolean, byte, char, short, int, long, float, double or String parameters.
    bool hasStaticMethod(const std::string& cls, const std::string& name,
                         const std::string& signature) override;
    // Each argument is converted to its parameter's type; a call whose argument count does not
    // match the signature is refused with a log line.
    void callStaticMethod(const std::string& cls, const std::string& name,
                          const std::string& signature, const engine::ValueVector& args) override;

    // The parameter types of a void signature, one JNI letter each ('L' for String); false for
    // a signature this host cannot call.
    static bool parameterTypes(const std::string& signature, std::string& types);

private:
    struct Method {
        jclass cls = nullptr; // global reference; null when the method is missing
        jmethodID id = nullptr;
        std::string types;
    };

    // Looked up once per class, name and signature, found or not.
    const Method& lookUp(JNIEnv* env, const std::string& cls, const std::string& name,
                         const std::string& signature);

    // Recursive: looking a method up initializes its class, whose initializer may call the game.
    std::recursive_mutex mutex_;
    std::map<std::string, Method> methods_;
};

} // namespace host
