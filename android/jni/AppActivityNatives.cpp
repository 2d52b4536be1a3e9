// Only where a JDK's jni.h is on the include path: builds that compile every platform source
// without it (the fuzz targets) get an empty file.
#if __has_include(<jni.h>)

#include "jni/AppActivityNatives.h"

#include "engine/base/Log.h"
#include "gameservices/AndroidPlatformConfiguration.h"
#include "gameservices/AndroidSupport.h"
#include "host/HostBridge.h"
#include "jni/JavaString.h"
#include "online/GPGSManager.h"

// The VM finds these functions by their exported names, which spell out the Java package, class
// and method: renaming either side alone breaks the call.
JNIEXPORT void JNICALL Java_com_vantuviror_game_AppActivity_nativeInitGPGS(JNIEnv*, jclass,
                                                                           jobject activity) {
    // A local that is gone when this returns, as is the activity's local reference: whatever
    // outlives the call needs its own global reference.
    gpg::AndroidPlatformConfiguration configuration;
    configuration.SetActivity(activity);
    GPGSManager::InitServices(configuration);
}

// Android passes a null savedInstanceState on a fresh start; it goes on unchanged.
JNIEXPORT void JNICALL Java_com_vantuviror_game_AppActivity_nativeOnActivityCreated(
    JNIEnv* env, jclass, jobject activity, jobject savedInstanceState) {
    gpg::AndroidSupport::OnActivityCreated(env, activity, savedInstanceState);
}

JNIEXPORT void JNICALL Java_com_vantuviror_game_AppActivity_nativeOnActivityDestroyed(
    JNIEnv* env, jclass, jobject activity) {
    gpg::AndroidSupport::OnActivityDestroyed(env, activity);
}

JNIEXPORT void JNICALL
Java_com_vantuviror_game_AppActivity_nativeOnActivityPaused(JNIEnv* env, jclass, jobject activity) {
    gpg::AndroidSupport::OnActivityPaused(env, activity);
}

JNIEXPORT void JNICALL Java_com_vantuviror_game_AppActivity_nativeOnActivityResumed(
    JNIEnv* env, jclass, jobject activity) {
    gpg::AndroidSupport::OnActivityResumed(env, activity);
}

// outState is the bundle Android keeps for a later onCreate, so anything to be saved has to be put
// in before this returns.
JNIEXPORT void JNICALL Java_com_vantuviror_game_AppActivity_nativeOnActivitySaveInstanceState(
    JNIEnv* env, jclass, jobject activity, jobject outState) {
    gpg::AndroidSupport::OnActivitySaveInstanceState(env, activity, outState);
}

JNIEXPORT void JNICALL Java_com_vantuviror_game_AppActivity_nativeOnActivityStarted(
    JNIEnv* env, jclass, jobject activity) {
    gpg::AndroidSupport::OnActivityStarted(env, activity);
}

JNIEXPORT void JNICALL Java_com_vantuviror_game_AppActivity_nativeOnActivityStopped(
    JNIEnv* env, jclass, jobject activity) {
    gpg::AndroidSupport::OnActivityStopped(env, activity);
}

// Results of every request code are passed on unfiltered, and the intent may be null when the
// other activity returned no data.
JNIEXPORT void JNICALL Java_com_vantuviror_game_AppActivity_nativeOnActivityResult(
    JNIEnv* env, jclass, jobject activity, jint requestCode, jint resultCode, jobject intent) {
    gpg::AndroidSupport::OnActivityResult(env, activity, requestCode, resultCode, intent);
}

JNIEXPORT void JNICALL Java_com_vantuviror_game_AppActivity_nativeOnHostMessage(JNIEnv* env, jclass,
                                                                                jstring json) {
    // toUtf8 turns null into "", so without this test a null would reach the bridge looking like
    // an empty message. A Java string that is merely empty still goes through.
    if (json == nullptr) {
        engine::Log::write(engine::LogLevel::ERROR, "host", "host message dropped: null text");
        return;
    }
    // Converted on the calling thread, the one env belongs to; the bridge gets a C++ string that
    // does not depend on the Java reference.
    host::HostBridge::receive(host::JavaString::toUtf8(env, json));
}

#endif // __has_include(<jni.h>)
