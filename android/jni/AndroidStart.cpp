// Only where a JDK's jni.h is on the include path: builds that compile every platform source
// without it (the fuzz targets) get an empty file.
#if __has_include(<jni.h>)

#include "jni/AndroidStart.h"

#include "app/AppDelegate.h"
#include "engine/base/Log.h"
#include "host/HostBridge.h"
#include "host/StaticMethods.h"
#include "jni/JniHelper.h"
#include "jni/JniMessageTransport.h"
#include "jni/JniStaticMethodHost.h"

#include <atomic>

namespace host {

engine::Application* createApplicationDelegate() {
    return new AppDelegate();
}

} // namespace host

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        engine::Log::write(engine::LogLevel::ERROR, "main",
                           "the Java VM offers no JNI 1.6 environment: the game cannot start");
        return JNI_ERR;
    }
    vantu_android_app_init(env);
    return JNI_VERSION_1_6;
}

JNIEXPORT void vantu_android_app_init(JNIEnv* env) {
    static std::atomic<bool> started{false};
    if (started.exchange(true)) {
        engine::Log::write(engine::LogLevel::WARN, "main",
                           "vantu_android_app_init called again: the process is already set up");
        return;
    }
    engine::Log::write(engine::LogLevel::DEBUG, "main", "vantu_android_app_init");
    // Lives for the process, as the engine's single application.
    host::createApplicationDelegate();
    JavaVM* vm = nullptr;
    if (env->GetJavaVM(&vm) != JNI_OK) {
        engine::Log::write(engine::LogLevel::ERROR, "main",
                           "no Java VM behind the start hook's environment: no host calls");
        return;
    }
    host::JniHelper::setJavaVM(vm);
    // Never destroyed: the game may call the host until the process ends.
    static auto* methods = new host::JniStaticMethodHost();
    static auto* transport = new host::JniMessageTransport(*methods);
    host::StaticMethods::setHost(methods);
    host::HostBridge::setTransport(transport);
}

#endif // __has_include(<jni.h>)
