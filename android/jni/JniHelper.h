// The process's link to the Java VM, for the host seams and the plug-ins that call into Java: the
// VM handed over at start, a JNI environment for whichever thread asks (a thread Java did not
// start is attached on first use and detached when it ends), and the app's classes found through
// the class loader that loaded the host activity, so lookups work from any thread.
#pragma once

#include <jni.h>

namespace host {

class JniHelper {
public:
    JniHelper() = delete;

    // Keeps the VM (not owned). Called where the app's classes are visible (JNI_OnLoad, a native
    // method), it also keeps the class loader of the host activity for later lookups.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // This thread's environment, attaching the thread when needed; null, with a log line, when
    // there is no VM or the thread cannot be attached.
    static JNIEnv* getEnv();

    // A local reference to the class named as JNI writes it ("com/vantuviror/game/AppActivity"),
    // looked up through the app's class loader; null, with no exception left pending, when there
    // is no such class.
    static jclass findClass(JNIEnv* env, const char* name);

    // Clears a pending Java exception; true when there was one.
    static bool clearException(JNIEnv* env);
    // The same, with an error line naming what was being done and the exception.
    static bool reportException(JNIEnv* env, const char* doing);
};

} // namespace host
