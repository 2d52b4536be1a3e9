// Only where a JDK's jni.h is on the include path: builds that compile every platform source
// without it (the fuzz targets) get an empty file.
#if __has_include(<jni.h>)

#include "jni/JniHelper.h"

#include "engine/base/Log.h"
#include "host/StaticMethods.h"
#include "jni/JavaString.h"

#include <atomic>
#include <mutex>
#include <string>

namespace host {

namespace {

// Atomic because any thread may read it in getEnv while setJavaVM stores it.
std::atomic<JavaVM*> javaVM{nullptr};

// The loader that defined the host activity, and its loadClass: a thread attached from native
// code only sees the system class loader, which on a phone does not hold the app's classes.
struct AppClassLoader {
    // Guards the two fields below as a pair, so a lookup never sees a loader without its method.
    std::mutex mutex;
    jobject loader = nullptr; // global reference
    jmethodID loadClass = nullptr;
};

AppClassLoader& appClassLoader() {
    static AppClassLoader* loader = new AppClassLoader; // outlives every thread's last lookup
    return *loader;
}

// Detaches, when the thread ends, a thread that getEnv attached.
struct ThreadAttachment {
    // Stays null on threads that were already attached when they asked, so those are never
    // detached from here.
    JavaVM* attachedTo = nullptr;
    ~ThreadAttachment() {
        if (attachedTo != nullptr) {
            attachedTo->DetachCurrentThread();
        }
    }
};
thread_local ThreadAttachment threadAttachment;

void keepClassLoader(JNIEnv* env) {
    jclass activity = env->FindClass(kActivityClass);
    // A failed FindClass leaves an exception pending, which must be cleared before further JNI
    // calls.
    if (activity == nullptr) {
        JniHelper::clearException(env);
        engine::Log::write(engine::LogLevel::DEBUG, "jni",
                           "%s not visible here: classes are looked up without its loader",
                           kActivityClass);
        return;
    }
    jclass classClass = env->FindClass("java/lang/Class");
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    jmethodID getClassLoader =
        env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    jmethodID loadClass =
        env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    jobject loader = env->CallObjectMethod(activity, getClassLoader);
    if (!JniHelper::reportException(env, "keeping the app's class loader") && loader != nullptr) {
        AppClassLoader& kept = appClassLoader();
        std::lock_guard lock(kept.mutex);
        // A repeated setJavaVM replaces the loader; the old global reference has to be released or
        // it would leak.
        if (kept.loader != nullptr) {
            env->DeleteGlobalRef(kept.loader);
        }
        // The local reference ends with the native call and belongs to this thread, so only a
        // global one can serve later lookups elsewhere.
        kept.loader = env->NewGlobalRef(loader);
        kept.loadClass = loadClass;
    }
    env->DeleteLocalRef(loader);
    env->DeleteLocalRef(loaderClass);
    env->DeleteLocalRef(classClass);
    env->DeleteLocalRef(activity);
}

} // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    // Stored before getEnv, which reads it. A null vm clears the link but leaves a class loader
    // kept earlier in place.
    javaVM = vm;
    if (JNIEnv* env = vm != nullptr ? getEnv() : nullptr) {
        keepClassLoader(env);
    }
}

JavaVM* JniHelper::getJavaVM() {
    return javaVM;
}

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = javaVM;
    if (vm == nullptr) {
        engine::Log::write(engine::LogLevel::ERROR, "jni",
                           "no Java VM: the start hook has not run");
        return nullptr;
    }
    JNIEnv* env = nullptr;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK) {
        return env;
    }
    // Other failures, such as an unsupported version, cannot be cured by attaching and fall
    // through to the error line.
    if (status == JNI_EDETACHED) {
#ifdef __ANDROID__
        // Android's jni.h declares this parameter as JNIEnv**, the JDK's as void**, hence the two
        // forms.
        status = vm->AttachCurrentThread(&env, nullptr);
#else
        status = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
#endif
        if (status == JNI_OK) {
            // Arms the detach at thread end. Later calls on this thread get JNI_OK above, so it
            // attaches only once.
            threadAttachment.attachedTo = vm;
            return env;
        }
    }
    engine::Log::write(engine::LogLevel::ERROR, "jni",
                       "this thread cannot reach the Java VM (JNI status %d)", status);
    return nullptr;
}

jclass JniHelper::findClass(JNIEnv* env, const char* name) {
    jobject loader = nullptr;
    jmethodID loadClass = nullptr;
    {
        // Not held while Java runs: loading a class may run its initializer.
        AppClassLoader& kept = appClassLoader();
        std::lock_guard lock(kept.mutex);
        if (kept.loader != nullptr) {
            // A local reference of its own keeps the loader usable after the lock is released,
            // even if setJavaVM drops the global one meanwhile.
            loader = env->NewLocalRef(kept.loader);
            loadClass = kept.loadClass;
        }
    }
    if (loader == nullptr) {
        // Without a kept loader, plain FindClass sees only what the calling context's loader sees.
        // On failure found is null and only the exception needs clearing.
        jclass found = env->FindClass(name);
        clearException(env);
        return found;
    }
    // loadClass takes the binary name: dots, not slashes.
    std::string binaryName = name;
    for (char& c : binaryName) {
        if (c == '/') {
            c = '.';
        }
    }
    jstring javaName = JavaString::fromUtf8(env, binaryName);
    // If the name could not be made, fromUtf8 has already cleared the exception, and the null
    // passes through as "not found".
    jobject found = javaName ? env->CallObjectMethod(loader, loadClass, javaName) : nullptr;
    // Released by hand because an attached native thread has no return to Java that would free its
    // local references. JNI allows this with an exception pending.
    env->DeleteLocalRef(javaName);
    env->DeleteLocalRef(loader);
    if (clearException(env)) {
        return nullptr;
    }
    return static_cast<jclass>(found);
}

bool JniHelper::clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionClear();
    return true;
}

bool JniHelper::reportException(JNIEnv* env, const char* doing) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    // Taken before clearing, which would lose it; cleared before the lookups below, which must not
    // run with an exception pending.
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string text = "(no description)";
    jclass throwableClass = env->FindClass("java/lang/Throwable");
    jmethodID toString = throwableClass
                             ? env->GetMethodID(throwableClass, "toString", "()Ljava/lang/String;")
                             : nullptr;
    if (toString != nullptr) {
        auto description = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        // toString may itself throw. That second exception is cleared rather than reported, which
        // avoids recursion, and the text stays "(no description)".
        if (!clearException(env) && description != nullptr) {
            text = JavaString::toUtf8(env, description);
        }
        env->DeleteLocalRef(description);
    }
    // Covers a failed class or method lookup above, so the caller gets env back with nothing
    // pending.
    clearException(env);
    env->DeleteLocalRef(throwableClass);
    env->DeleteLocalRef(thrown);
    engine::Log::write(engine::LogLevel::ERROR, "jni", "%s: Java threw %s", doing, text.c_str());
    return true;
}

} // namespace host

#endif // __has_include(<jni.h>)
