// Only where a JDK's jni.h is on the include path: builds that compile every platform source
// without it (the fuzz targets) get an empty file.
#if __has_include(<jni.h>)

#include "jni/JniStaticMethodHost.h"

#include "engine/base/Log.h"
#include "jni/JavaString.h"
#include "jni/JniHelper.h"

#include <vector>

namespace host {

namespace {

// The one object type accepted as a parameter. The array's size counts its closing zero, so
// parameterTypes compares and skips one character less than sizeof.
constexpr char kStringType[] = "Ljava/lang/String;";

// Builds both the cache key and the text of log lines, as in "a/B.vibrate (I)V". The signature is
// part of it so that overloads of one name get separate entries.
std::string describe(const std::string& cls, const std::string& name,
                     const std::string& signature) {
    return cls + '.' + name + ' ' + signature;
}

// Fills the jvalue member that the type letter selects; Java reads that same member, so the letter
// must come from the method's own signature. Narrow types are cast: 300 passed for a byte arrives
// as 44. 'L' takes the default branch and makes a local reference, which the caller must test for
// null.
jvalue toJava(JNIEnv* env, char type, const engine::Value& value) {
    jvalue out{};
    switch (type) {
    case 'Z':
        out.z = value.asBool() ? JNI_TRUE : JNI_FALSE;
        break;
    case 'B':
        out.b = static_cast<jbyte>(value.asInt());
        break;
    case 'C':
        out.c = static_cast<jchar>(value.asInt());
        break;
    case 'S':
        out.s = static_cast<jshort>(value.asInt());
        break;
    case 'I':
        out.i = value.asInt();
        break;
    case 'J':
        // Value holds at most a double: whole numbers up to 2^53 come through exactly.
        out.j = static_cast<jlong>(value.asDouble());
        break;
    case 'F':
        out.f = value.asFloat();
        break;
    case 'D':
        out.d = value.asDouble();
        break;
    default:
        out.l = JavaString::fromUtf8(env, value.asString());
        break;
    }
    return out;
}

} // namespace

// Global references keep their classes alive until deleted explicitly, so each one made by lookUp
// is released here. Entries for missing methods have a null class and are skipped.
JniStaticMethodHost::~JniStaticMethodHost() {
    if (JniHelper::getJavaVM() == nullptr) {
        return;
    }
    JNIEnv* env = JniHelper::getEnv();
    for (auto& [key, method] : methods_) {
        if (env != nullptr && method.cls != nullptr) {
            env->DeleteGlobalRef(method.cls);
        }
    }
}

bool JniStaticMethodHost::parameterTypes(const std::string& signature, std::string& types) {
    types.clear();
    if (signature.size() < 3 || signature.front() != '(' ||
        signature.substr(signature.size() - 2) != ")V") {
        return false;
    }
    // Drops the leading "(" and the trailing ")V", three characters in all: "(I)V" leaves "I", and
    // "()V" leaves an empty list, which is valid.
    const std::string params = signature.substr(1, signature.size() - 3);
    // Reads one parameter per round: "ILjava/lang/String;F" gives "ILF". Arrays and other classes
    // end the scan with false, and types then holds just the letters read so far.
    for (size_t i = 0; i < params.size();) {
        char type = params[i];
        if (type == 'L') {
            if (params.compare(i, sizeof kStringType - 1, kStringType) != 0) {
                return false;
            }
            i += sizeof kStringType - 1;
        } else if (std::string("ZBCSIJFD").find(type) != std::string::npos) {
            ++i;
        } else {
            return false;
        }
        types += type;
    }
    return true;
}

// Call with mutex_ held. The returned reference points into methods_ and stays valid when nested
// lookups add entries, because a std::map does not move its elements.
const JniStaticMethodHost::Method& JniStaticMethodHost::lookUp(JNIEnv* env, const std::string& cls,
                                                               const std::string& name,
                                                               const std::string& signature) {
    std::string key = describe(cls, name, signature);
    auto known = methods_.find(key);
    if (known != methods_.end()) {
        return known->second;
    }
    // The entry is inserted before the search, so a failed lookup stays cached with a null id and
    // is neither searched for nor warned about here again.
    Method& method = methods_[key];
    if (!parameterTypes(signature, method.types)) {
        engine::Log::write(engine::LogLevel::WARN, "jni",
                           "host method %s cannot be called: only void methods taking numbers, "
                           "booleans and strings can",
                           key.c_str());
        return method;
    }
    jclass found = JniHelper::findClass(env, cls.c_str());
    if (found == nullptr) {
        return method;
    }
    // A missing method throws NoSuchMethodError: cleared, it only means "not found".
    jmethodID id = env->GetStaticMethodID(found, name.c_str(), signature.c_str());
    if (JniHelper::clearException(env) || id == nullptr) {
        env->DeleteLocalRef(found);
        return method;
    }
    // The local reference from findClass is good just for this thread and native call. The global
    // one can be used later from other threads and keeps the class loaded, which the method id
    // depends on.
    method.cls = static_cast<jclass>(env->NewGlobalRef(found));
    method.id = id;
    env->DeleteLocalRef(found);
    return method;
}

// Fills the same cache as callStaticMethod, so a check followed by a call searches Java once.
bool JniStaticMethodHost::hasStaticMethod(const std::string& cls, const std::string& name,
                                          const std::string& signature) {
    JNIEnv* env = JniHelper::getEnv();
    if (env == nullptr) {
        return false;
    }
    std::lock_guard lock(mutex_);
    return lookUp(env, cls, name, signature).id != nullptr;
}

void JniStaticMethodHost::callStaticMethod(const std::string& cls, const std::string& name,
                                           const std::string& signature,
                                           const engine::ValueVector& args) {
    JNIEnv* env = JniHelper::getEnv();
    if (env == nullptr) {
        return;
    }
    jclass target = nullptr;
    jmethodID id = nullptr;
    std::string types;
    {
        // Copies what the call needs and releases the lock before entering Java, so a slow host
        // method does not block lookups on other threads.
        std::lock_guard lock(mutex_);
        const Method& method = lookUp(env, cls, name, signature);
        target = method.cls;
        id = method.id;
        types = method.types;
    }
    std::string key = describe(cls, name, signature);
    if (id == nullptr) {
        engine::Log::write(engine::LogLevel::WARN, "jni", "host method %s not found: not called",
                           key.c_str());
        return;
    }
    // JNI does not check arguments against the signature, and the loop below indexes types by
    // argument number, so the counts must agree first.
    if (args.size() != types.size()) {
        engine::Log::write(engine::LogLevel::ERROR, "jni",
                           "host method %s takes %zu arguments, %zu given: not called", key.c_str(),
                           types.size(), args.size());
        return;
    }
    // A thread the game attached has no Java frame to free its local references: a frame of our
    // own releases the strings made for this call.
    if (env->PushLocalFrame(static_cast<jint>(args.size()) + 4) != 0) {
        JniHelper::reportException(env, "calling a host method");
        return;
    }
    std::vector<jvalue> values;
    values.reserve(args.size());
    bool made = true;
    for (size_t i = 0; i < args.size(); ++i) {
        values.push_back(toJava(env, types[i], args[i]));
        // A string that could not be made leaves a null reference; one such failure is enough to
        // skip the call.
        made = made && (types[i] != 'L' || values.back().l != nullptr);
    }
    if (made) {
        env->CallStaticVoidMethodA(target, id, values.data());
        JniHelper::reportException(env, key.c_str());
    }
    // Reached whether or not the call was made, so the pushed frame is always matched. The null
    // argument means no local reference is carried out of it.
    env->PopLocalFrame(nullptr);
}

} // namespace host

#endif // __has_include(<jni.h>)
