// The Java VM of a JNI test program, one per process (JNI allows no second): started on first use
// with the launcher on its class path, then the test host activity loaded through a class loader
// of its own, which loads the library and so runs its start hook. The log is captured from
// before the load.
#pragma once

#include <jni.h>

#include <mutex>
#include <string>
#include <vector>

class JvmSession {
public:
    static JvmSession& get();

    JNIEnv* env() const { return env_; }
    JavaVM* vm() const { return vm_; }
    jclass activityClass() const { return activityClass_; }
    // A new activity object (local reference).
    jobject newActivity();
    // A plain Java object standing in for a bundle or an intent (local reference).
    jobject newObject();

    // What the activity recorded since the last take, one entry per call.
    std::vector<std::string> takeCalls();
    // Runs the activity's static void method (no arguments or one byte[] of the text).
    void callStatic(const char* name);
    void callStaticWithBytes(const char* name, const std::string& bytes);
    // Whether an exception is pending; clears and describes it for the failure message.
    std::string pendingException();

    std::vector<std::string> logLines();
    bool logged(const std::string& text);
    void clearLog();

private:
    JvmSession();

    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
    jclass activityClass_ = nullptr; // global reference
    std::mutex logMutex_;
    std::vector<std::string> logLines_;
};
