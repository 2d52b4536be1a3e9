// The host activity's native methods, called from Java, reach their forwards with the arguments
// they were given, and loading the library ran the start hook. This program defines the gpg hooks
// and GPGSManager::InitServices itself: the loader binds the library's calls to these, so each
// forward is seen as it arrives.
#include "JvmSession.h"

#include "app/AppDelegate.h"
#include "engine/app/Application.h"
#include "gameservices/AndroidPlatformConfiguration.h"
#include "gameservices/AndroidSupport.h"
#include "host/HostBridge.h"
#include "host/StaticMethods.h"
#include "jni/AndroidStart.h"
#include "jni/JniHelper.h"
#include "jni/JniMessageTransport.h"
#include "jni/JniStaticMethodHost.h"
#include "online/GPGSManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One call of a hook as it arrived, kept so that a test can examine it after the Java call has
// returned.
struct Forward {
    std::string hook;
    // Kept only to be compared with the test's own environment pointer, and null for InitServices,
    // which is given none.
    void* env = nullptr;
    jobject activity = nullptr; // global references, so they outlive the native call
    jobject extra = nullptr;    // the bundle or the intent
    int requestCode = 0;
    int resultCode = 0;
};

// A local static is built on first use, so a hook can record whatever the order in which the
// program's other statics are set up.
std::vector<Forward>& forwards() {
    static std::vector<Forward> recorded;
    return recorded;
}

// Null stays null, which is how a hook without a bundle is recorded. Any other result is a global
// reference that the caller must free; here clearForwards does it for the whole list.
jobject keep(void* object) {
    JNIEnv* env = JvmSession::get().env();
    return object ? env->NewGlobalRef(static_cast<jobject>(object)) : nullptr;
}

// Takes the extra object before the two codes, so that hooks without codes can leave them out.
void record(const char* hook, void* env, void* activity, void* extra = nullptr, int requestCode = 0,
            int resultCode = 0) {
    forwards().push_back({hook, env, keep(activity), keep(extra), requestCode, resultCode});
}

void clearForwards() {
    JNIEnv* env = JvmSession::get().env();
    // The list holds the only copies of these references, so they are deleted before it is
    // emptied; the other way round they would leak.
    for (Forward& forward : forwards()) {
        env->DeleteGlobalRef(forward.activity);
        env->DeleteGlobalRef(forward.extra);
    }
    forwards().clear();
}

} // namespace

namespace gpg {

// This and the hooks below pass their arguments on untouched, so what a test reads is what the
// native method handed over.
void AndroidSupport::OnActivityCreated(void* env, void* activity, void* savedInstanceState) {
    record("OnActivityCreated", env, activity, savedInstanceState);
}
void AndroidSupport::OnActivityDestroyed(void* env, void* activity) {
    record("OnActivityDestroyed", env, activity);
}
void AndroidSupport::OnActivityPaused(void* env, void* activity) {
    record("OnActivityPaused", env, activity);
}
void AndroidSupport::OnActivityResumed(void* env, void* activity) {
    record("OnActivityResumed", env, activity);
}
void AndroidSupport::OnActivitySaveInstanceState(void* env, void* activity, void* outState) {
    record("OnActivitySaveInstanceState", env, activity, outState);
}
void AndroidSupport::OnActivityStarted(void* env, void* activity) {
    record("OnActivityStarted", env, activity);
}
void AndroidSupport::OnActivityStopped(void* env, void* activity) {
    record("OnActivityStopped", env, activity);
}
void AndroidSupport::OnActivityResult(void* env, void* activity, int requestCode, int resultCode,
                                      void* intent) {
    // The hook receives the intent last, but record wants it ahead of the codes. Both codes are
    // ints, so swapping them would still compile.
    record("OnActivityResult", env, activity, intent, requestCode, resultCode);
}

} // namespace gpg

void GPGSManager::InitServices(gpg::AndroidPlatformConfiguration& configuration) {
    // The activity is read out of the configuration, so the test also shows that it was filled in
    // before this call.
    record("InitServices", nullptr, configuration.GetActivity());
}

class AppActivityNatives : public ::testing::Test {
protected:
    void SetUp() override {
        clearForwards();
        // A local reference. The test code is not itself called from Java, so no returning native
        // method would free it; TearDown has to.
        activity_ = session().newActivity();
        ASSERT_NE(activity_, nullptr);
    }
    void TearDown() override {
        clearForwards();
        env()->DeleteLocalRef(activity_);
    }

    static JvmSession& session() { return JvmSession::get(); }
    static JNIEnv* env() { return session().env(); }
    // A recorded global reference and the test's local one can name the same object and still
    // differ as pointers, so == would not do.
    bool same(jobject a, jobject b) const { return env()->IsSameObject(a, b) == JNI_TRUE; }

    jobject activity_ = nullptr;
};

TEST_F(AppActivityNatives, EachLifeCycleCallbackReachesItsGameServicesHook) {
    struct Case {
        const char* callback;
        // Chooses the method signature used for the call and whether the bundle is checked
        // afterwards.
        bool takesBundle;
        const char* hook;
    };
    const Case cases[] = {
        {"onCreate", true, "OnActivityCreated"},
        {"onStart", false, "OnActivityStarted"},
        {"onResume", false, "OnActivityResumed"},
        {"onPause", false, "OnActivityPaused"},
        {"onSaveInstanceState", true, "OnActivitySaveInstanceState"},
        {"onStop", false, "OnActivityStopped"},
        {"onDestroy", false, "OnActivityDestroyed"},
    };
    jclass cls = session().activityClass();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.callback);
        // Emptied for each callback, so that the count of one below belongs to this callback
        // alone.
        clearForwards();
        // The callbacks declare the parameter as a plain Object, so any object can play the
        // bundle; only its identity is checked.
        jobject bundle = session().newObject();
        if (c.takesBundle) {
            env()->CallVoidMethod(
                activity_, env()->GetMethodID(cls, c.callback, "(Ljava/lang/Object;)V"), bundle);
        } else {
            env()->CallVoidMethod(activity_, env()->GetMethodID(cls, c.callback, "()V"));
        }
        // Checked first, because most JNI calls are not allowed while an exception is pending, and
        // a native method that failed to bind would throw.
        ASSERT_EQ(session().pendingException(), "");
        // Exactly one, so a callback that reached a second hook as well would fail.
        ASSERT_EQ(forwards().size(), 1u);
        const Forward& forward = forwards().front();
        EXPECT_EQ(forward.hook, c.hook);
        // A JNI environment belongs to its thread, and the callback runs on the test's own thread,
        // so the pointers must be equal.
        EXPECT_EQ(forward.env, env()) << "the hook gets the native method's environment";
        EXPECT_TRUE(same(forward.activity, activity_));
        if (c.takesBundle) {
            EXPECT_TRUE(same(forward.extra, bundle)) << "the bundle is passed on";
        }
        env()->DeleteLocalRef(bundle);
    }
}

TEST_F(AppActivityNatives, AnActivityResultPassesItsCodesAndIntentInOrder) {
    jobject intent = session().newObject();
    jmethodID onActivityResult = env()->GetMethodID(session().activityClass(), "onActivityResult",
                                                    "(IILjava/lang/Object;)V");
    // The codes differ from each other and from the default 0, so a swapped or dropped one would
    // be noticed.
    env()->CallVoidMethod(activity_, onActivityResult, 9001, -1, intent);
    ASSERT_EQ(session().pendingException(), "");

    ASSERT_EQ(forwards().size(), 1u);
    const Forward& forward = forwards().front();
    EXPECT_EQ(forward.hook, "OnActivityResult");
    EXPECT_EQ(forward.env, env());
    EXPECT_TRUE(same(forward.activity, activity_));
    EXPECT_EQ(forward.requestCode, 9001);
    EXPECT_EQ(forward.resultCode, -1);
    EXPECT_TRUE(same(forward.extra, intent));
    env()->DeleteLocalRef(intent);
}

TEST_F(AppActivityNatives, StartingGameServicesHandsTheActivityToInitServices) {
    env()->CallVoidMethod(
        activity_, env()->GetMethodID(session().activityClass(), "startGameServices", "()V"));
    ASSERT_EQ(session().pendingException(), "");

    ASSERT_EQ(forwards().size(), 1u);
    EXPECT_EQ(forwards().front().hook, "InitServices");
    EXPECT_TRUE(same(forwards().front().activity, activity_))
        << "the configuration holds the activity";
}

// Calls no start function itself: getting the session is enough, and everything checked must
// already have been set up by then.
TEST(AndroidStart, LoadingTheLibraryRanTheStartHook) {
    JvmSession& session = JvmSession::get();
    EXPECT_TRUE(session.logged("main: vantu_android_app_init"));
    EXPECT_NE(dynamic_cast<AppDelegate*>(engine::Application::getInstance()), nullptr)
        << "the start hook makes the application delegate";
    EXPECT_EQ(host::JniHelper::getJavaVM(), session.vm());
    // The casts check the concrete class, so a host or transport of another kind fails just as a
    // missing one does.
    EXPECT_NE(dynamic_cast<host::JniStaticMethodHost*>(host::StaticMethods::getHost()), nullptr);
    EXPECT_NE(dynamic_cast<host::JniMessageTransport*>(host::HostBridge::getTransport()), nullptr);
}

// Keeps the pointers from the first start and compares them after the second, so a delegate or
// host replaced by a new one of the same class would be caught.
TEST(AndroidStart, ASecondStartChangesNothing) {
    JvmSession& session = JvmSession::get();
    engine::Application* delegate = engine::Application::getInstance();
    host::StaticMethodHost* methods = host::StaticMethods::getHost();

    vantu_android_app_init(session.env());

    EXPECT_EQ(engine::Application::getInstance(), delegate);
    EXPECT_EQ(host::StaticMethods::getHost(), methods);
    // Shows that the second call ran as far as noticing the earlier setup; the unchanged pointers
    // alone would not prove that.
    EXPECT_TRUE(session.logged("already set up"));
}
