/*
 * Starts a Java VM inside the test process and gives the tests plain C++ calls into the host
 * activity. The constructor does the work in a fixed order: log sink, VM, launcher class, then the
 * activity class, kept as a global reference that the later calls use. A failure on that path ends
 * the process, while an exception in a later call mostly becomes a test failure through
 * pendingException. The stored JNIEnv is valid only on the thread that first called get(), so
 * other threads must not use it; the log lines have a mutex because they may write there.
 */
#include "JvmSession.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>

// The JVM is not built with the sanitizers: it takes SIGSEGV on purpose (null checks, safepoints),
// so it handles that signal itself, and what it allocates for its lifetime is not our leak.
extern "C" const char* __asan_default_options() {
    // The sanitizer runtime finds this function by its exact name, hence the C linkage.
    return "handle_segv=0:allow_user_segv_handler=1";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libjli.so\nleak:libjava.so\n";
}

namespace {

// Aborts instead of using a gtest assertion, which would only mark the test as failed or leave one
// function, and the tests would go on without a usable VM.
[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "JvmSession: %s\n", what.c_str());
    std::abort();
}

} // namespace

JvmSession& JvmSession::get() {
    // Never destroyed: a VM cannot be started again in the same process.
    static JvmSession* session = new JvmSession();
    return *session;
}

JvmSession::JvmSession() {
    engine::Log::setLevel(engine::LogLevel::DEBUG);
    engine::Log::setEchoToStderr(std::getenv("VV_TEST_LOG") != nullptr);
    // Set before the VM starts, so that lines logged while the activity loads are kept. Capturing
    // this is sound because the session is never destroyed.
    engine::Log::setSink([this](engine::LogLevel, const std::string& tag, const std::string& text) {
        std::lock_guard lock(logMutex_);
        logLines_.push_back(tag + ": " + text);
    });

    std::string classPath = std::string("-Djava.class.path=") + VV_JNI_LAUNCHER_CLASSES;
    std::string library = std::string("-Dvantu.jni.library=") + VV_JNI_LIBRARY;
    // The options hold bare pointers into classPath and library, so both strings must live until
    // JNI_CreateJavaVM returns.
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>(library.c_str()), nullptr},
        // Misuse of JNI (a call with an exception pending, a bad reference) is reported.
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-Xmx64m"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("-Xrs"), nullptr},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(std::size(options));
    args.options = options;
    // An option the VM does not know makes the start fail instead of being passed over.
    args.ignoreUnrecognized = JNI_FALSE;
    if (JNI_CreateJavaVM(&vm_, reinterpret_cast<void**>(&env_), &args) != JNI_OK) {
        fail("cannot start a Java VM");
    }

    // With no Java code on the stack, FindClass uses the system class loader, which sees only the
    // launcher's class path. The activity is not there, so the launcher loads it and hands back
    // its class. A failed step leaves null for the next, and one check below catches them all.
    jclass launcher = env_->FindClass("JniLauncher");
    jmethodID load = launcher ? env_->GetStaticMethodID(launcher, "loadActivity",
                                                        "(Ljava/lang/String;)Ljava/lang/Class;")
                              : nullptr;
    jstring dir = env_->NewStringUTF(VV_JNI_APP_CLASSES);
    jobject activity = load ? env_->CallStaticObjectMethod(launcher, load, dir) : nullptr;
    if (activity == nullptr || env_->ExceptionCheck()) {
        env_->ExceptionDescribe();
        fail("cannot load the test host activity from " VV_JNI_APP_CLASSES);
    }
    // A local reference would not do for a class kept for the whole process: the global one keeps
    // it loaded.
    activityClass_ = static_cast<jclass>(env_->NewGlobalRef(activity));
    env_->DeleteLocalRef(activity);
    env_->DeleteLocalRef(dir);
    env_->DeleteLocalRef(launcher);
}

jobject JvmSession::newActivity() {
    jmethodID make = env_->GetMethodID(activityClass_, "<init>", "()V");
    jobject made = env_->NewObject(activityClass_, make);
    EXPECT_EQ(pendingException(), "");
    return made;
}

jobject JvmSession::newObject() {
    jclass objectClass = env_->FindClass("java/lang/Object");
    jobject made = env_->NewObject(objectClass, env_->GetMethodID(objectClass, "<init>", "()V"));
    EXPECT_EQ(pendingException(), "");
    env_->DeleteLocalRef(objectClass);
    return made;
}

std::vector<std::string> JvmSession::takeCalls() {
    jmethodID take = env_->GetStaticMethodID(activityClass_, "takeCalls", "()[B");
    auto bytes = static_cast<jbyteArray>(env_->CallStaticObjectMethod(activityClass_, take));
    if (env_->ExceptionCheck()) {
        env_->ExceptionDescribe();
        fail("takeCalls threw");
    }
    std::string joined(static_cast<size_t>(env_->GetArrayLength(bytes)), '\0');
    env_->GetByteArrayRegion(bytes, 0, static_cast<jsize>(joined.size()),
                             reinterpret_cast<jbyte*>(joined.data()));
    env_->DeleteLocalRef(bytes);
    std::vector<std::string> calls;
    size_t start = 0;
    // Splits at newlines: "vibrate 250\nfbLike" is cut at 11, then read from 12 to its end at 18,
    // and start becomes 19, which ends the loop. Empty text gives no entries, not one empty entry.
    while (!joined.empty() && start <= joined.size()) {
        size_t end = joined.find('\n', start);
        end = end == std::string::npos ? joined.size() : end;
        calls.push_back(joined.substr(start, end - start));
        start = end + 1;
    }
    return calls;
}

// The name must be that of a static method taking nothing and returning void, as the ID found goes
// straight into the call.
void JvmSession::callStatic(const char* name) {
    env_->CallStaticVoidMethod(activityClass_,
                               env_->GetStaticMethodID(activityClass_, name, "()V"));
    EXPECT_EQ(pendingException(), "") << name;
}

void JvmSession::callStaticWithBytes(const char* name, const std::string& bytes) {
    jbyteArray array = env_->NewByteArray(static_cast<jsize>(bytes.size()));
    env_->SetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()),
                             reinterpret_cast<const jbyte*>(bytes.data()));
    env_->CallStaticVoidMethod(activityClass_,
                               env_->GetStaticMethodID(activityClass_, name, "([B)V"), array);
    EXPECT_EQ(pendingException(), "") << name;
    env_->DeleteLocalRef(array);
}

// Returns empty text when nothing is pending, so tests compare with "" and a failure prints the
// message. Since it also clears the exception, a second call returns empty.
std::string JvmSession::pendingException() {
    if (!env_->ExceptionCheck()) {
        return "";
    }
    env_->ExceptionDescribe(); // prints and clears
    return "a Java exception was left pending (described above)";
}

// Returns a copy made under the lock, so the caller can read it while other threads log.
std::vector<std::string> JvmSession::logLines() {
    std::lock_guard lock(logMutex_);
    return logLines_;
}

// Searches for a part of a line in "tag: text" form, among the lines kept since the last clearLog.
bool JvmSession::logged(const std::string& text) {
    std::lock_guard lock(logMutex_);
    for (const std::string& line : logLines_) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void JvmSession::clearLog() {
    std::lock_guard lock(logMutex_);
    logLines_.clear();
}
