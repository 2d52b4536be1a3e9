// The native module's start on the phone. The host activity loads this library; the VM then calls
// JNI_OnLoad, which runs the start hook with the loading thread's environment: the application
// delegate is made, the VM goes to the JNI helper (for the host seams and the plug-ins) and the
// JNI host seams are installed. The phone's SDL_main runs the delegate afterwards.
#pragma once

#include <jni.h>

namespace engine {
class Application;
}

extern "C" {

// Called by the VM when the library is loaded; runs the start hook once.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);

// The start hook: once per process, before the launch.
JNIEXPORT void vantu_android_app_init(JNIEnv* env);

} // extern "C"

namespace host {

// The game's application delegate; it lives for the whole process.
engine::Application* createApplicationDelegate();

} // namespace host
