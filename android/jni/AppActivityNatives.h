// The host activity's native methods (com.vantuviror.game.AppActivity, all static): its
// life-cycle events go to the game-services layer, starting game services hands the activity to
// GPGSManager, and the host's JSON texts reach the game's host bridge.
#pragma once

#include <jni.h>

extern "C" {

// GPGSManager::InitServices with a configuration holding the activity, made for the call.
JNIEXPORT void JNICALL Java_com_vantuviror_game_AppActivity_nativeInitGPGS(JNIEnv* env, jclass,
                                                                           jobject activity);
// Each passes the environment and its arguments to the gpg::AndroidSupport hook of its name.
JNIEXPORT void JNICALL Java_com_vantuviror_game_AppActivity_nativeOnActivityCreated(
    JNIEnv* env, jclass, jobject activity, jobject savedInstanceState);
JNIEXPORT void JNICALL Java_com_vantuviror_game_AppActivity_nativeOnActivityDestroyed(
    JNIEnv* env, jclass, jobject activity);
JNIEXPORT void JNICALL
Java_com_vantuviror_game_AppActivity_nativeOnActivityPaused(JNIEnv* env, jclass, jobject activity);
JNIEXPORT void JNICALL
Java_com_vantuviror_game_AppActivity_nativeOnActivityResumed(JNIEnv* env, jclass, jobject activity);
JNIEXPORT void JNICALL Java_com_vantuviror_game_AppActivity_nativeOnActivitySaveInstanceState(
    JNIEnv* env, jclass, jobject activity, jobject outState);
JNIEXPORT void JNICALL
Java_com_vantuviror_game_AppActivity_nativeOnActivityStarted(JNIEnv* env, jclass, jobject activity);
JNIEXPORT void JNICALL
Java_com_vantuviror_game_AppActivity_nativeOnActivityStopped(JNIEnv* env, jclass, jobject activity);
JNIEXPORT void JNICALL Java_com_vantuviror_game_AppActivity_nativeOnActivityResult(
    JNIEnv* env, jclass, jobject activity, jint requestCode, jint resultCode, jobject intent);

// A host message (JSON text) for host::HostBridge::receive; any thread.
JNIEXPORT void JNICALL Java_com_vantuviror_game_AppActivity_nativeOnHostMessage(JNIEnv* env, jclass,
                                                                                jstring json);

} // extern "C"
