// The host activity's life-cycle hooks that game services follow. The host's native methods pass
// them on (env: the JNI environment, activity and bundle: JNI object references). No game
// services run here: each hook only writes a debug line.
#pragma once

namespace gpg {

class AndroidSupport {
public:
    AndroidSupport() = delete;

    static void OnActivityCreated(void* env, void* activity, void* savedInstanceState);
    static void OnActivityDestroyed(void* env, void* activity);
    static void OnActivityPaused(void* env, void* activity);
    static void OnActivityResumed(void* env, void* activity);
    static void OnActivitySaveInstanceState(void* env, void* activity, void* outState);
    static void OnActivityStarted(void* env, void* activity);
    static void OnActivityStopped(void* env, void* activity);
    static void OnActivityResult(void* env, void* activity, int requestCode, int resultCode,
                                 void* intent);
};

} // namespace gpg
