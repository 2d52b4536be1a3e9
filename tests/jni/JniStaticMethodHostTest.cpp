// The game's static calls reach the host activity's static methods through the JVM with their
// arguments; what the host cannot give is skipped with no Java exception left pending.
#include "JvmSession.h"

#include "app/Vibrator.h"
#include "engine/base/Value.h"
#include "host/StaticMethods.h"
#include "jni/JniStaticMethodHost.h"
#include "online/FBManager.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using host::kActivityClass;
using host::StaticMethods;
using Calls = std::vector<std::string>;

class JniStaticMethods : public ::testing::Test {
protected:
    // The session is shared by the whole process: without this, a call or log line from an earlier
    // test could satisfy or break a check here.
    void SetUp() override {
        session().takeCalls();
        session().clearLog();
    }
    static JvmSession& session() { return JvmSession::get(); }
};

TEST_F(JniStaticMethods, TheGamesVibrateAndLikeArriveWithTheirArguments) {
    // These go through the game's own classes, so the method names and signatures those classes
    // use are tested too. The list compares in order: vibrate first, then fbLike.
    Vibrator::Vibrate(250);
    FBManager::getInstance()->like();

    EXPECT_EQ(session().pendingException(), "");
    EXPECT_EQ(session().takeCalls(), (Calls{"vibrate 250", "fbLike"}));
}

TEST_F(JniStaticMethods, AMethodTheHostCannotGiveIsSkippedWithNoExceptionPending) {
    struct Case {
        const char* cls;
        const char* name;
        const char* signature;
        const char* why;
    };
    // The argument is the same in each row, so the refusal must come from the class, name or
    // signature. The last two name real static methods, which JvmSession itself calls: they are
    // refused for the kind of signature they have.
    const Case cases[] = {
        {kActivityClass, "share", "()V", "no such method"},
        {kActivityClass, "vibrate", "(J)V", "another signature"},
        {kActivityClass, "onStart", "()V", "not static"},
        {"com/vantuviror/game/NoSuchActivity", "vibrate", "(I)V", "no such class"},
        {kActivityClass, "takeCalls", "()[B", "returns a value"},
        {kActivityClass, "deliver", "([B)V", "an array parameter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(StaticMethods::callVoid(c.cls, c.name, c.signature, {engine::Value(1)}));
        // Checked after each row, since most JNI calls are not allowed while an exception is
        // pending. The check also clears it, so a failing row does not spoil the next.
        EXPECT_EQ(session().pendingException(), "");
    }
    EXPECT_EQ(session().takeCalls(), Calls{});
    // Still a working host afterwards.
    EXPECT_TRUE(StaticMethods::callVoid(kActivityClass, "vibrate", "(I)V", {engine::Value(5)}));
    EXPECT_EQ(session().takeCalls(), Calls{"vibrate 5"});
}

TEST_F(JniStaticMethods, AnExceptionTheHostThrowsIsLoggedAndCleared) {
    // True means that the method was found and called, not that it finished normally: the
    // exception shows only in the log.
    EXPECT_TRUE(StaticMethods::callVoid(kActivityClass, "explode", "()V"));

    EXPECT_EQ(session().pendingException(), "");
    EXPECT_TRUE(session().logged("IllegalStateException: the host failed on purpose"));
    // A second call proves that the host is usable after the exception, which it would not be with
    // one still pending.
    EXPECT_TRUE(StaticMethods::callVoid(kActivityClass, "fbLike", "()V"));
    EXPECT_EQ(session().takeCalls(), Calls{"fbLike"});
}

TEST_F(JniStaticMethods, ArgumentsThatDoNotMatchTheSignatureAreNotPassed) {
    // One argument too few and one too many for "(I)V". The call must not reach Java in either
    // case, which the empty call list and the two log lines below confirm.
    const engine::ValueVector wrongCounts[] = {{}, {engine::Value(1), engine::Value(2)}};
    for (const engine::ValueVector& args : wrongCounts) {
        SCOPED_TRACE(args.size());
        StaticMethods::callVoid(kActivityClass, "vibrate", "(I)V", args);
        EXPECT_EQ(session().pendingException(), "");
    }
    EXPECT_EQ(session().takeCalls(), Calls{});
    EXPECT_TRUE(session().logged("takes 1 arguments, 0 given"));
    EXPECT_TRUE(session().logged("takes 1 arguments, 2 given"));
}

TEST_F(JniStaticMethods, EachArgumentIsConvertedToItsParameterType) {
    // A snowman (one UTF-16 unit) and an emoji (two): nine code points in all.
    const std::string text = "caf\xC3\xA9 \xE2\x98\x83 \xF0\x9F\x98\x80!";
    // One argument for each letter of the signature, in order. The long, 4102444800, is above the
    // int limit of 2147483647, so it is given as a double, which holds it exactly. 0.5 and -2.25
    // are exact in binary and print without rounding. The closing 9 counts code points; counting
    // UTF-16 units would give 10, as the emoji takes two.
    EXPECT_TRUE(StaticMethods::callVoid(kActivityClass, "describe", "(ZBCSIJFDLjava/lang/String;)V",
                                        {engine::Value(true), engine::Value(-7), engine::Value(65),
                                         engine::Value(-300), engine::Value(123456789),
                                         engine::Value(4102444800.0), engine::Value(0.5f),
                                         engine::Value(-2.25), engine::Value(text)}));

    EXPECT_EQ(session().pendingException(), "");
    EXPECT_EQ(session().takeCalls(),
              Calls{"describe true -7 65 -300 123456789 4102444800 0.5 -2.25 " + text + " 9"});
}

TEST_F(JniStaticMethods, ANativeThreadFindsTheActivityThroughTheAppsClassLoader) {
    JNIEnv* env = session().env();
    // The system class loader, all a thread attached from native code would see, lacks the app.
    EXPECT_EQ(env->FindClass(kActivityClass), nullptr);
    // The failed lookup leaves an exception pending, which has to go before the next FindClass.
    env->ExceptionClear();

    jclass threadClass = env->FindClass("java/lang/Thread");
    jmethodID activeCount = env->GetStaticMethodID(threadClass, "activeCount", "()I");
    // Counts the live Java threads. A native thread that attached itself and ended without
    // detaching would still be counted, so equal counts before and after show the detach.
    auto threads = [&] {
        jint count = env->CallStaticIntMethod(threadClass, activeCount);
        EXPECT_EQ(session().pendingException(), "");
        return count;
    };
    const jint threadsBefore = threads();

    // A fresh host: nothing looked up yet.
    host::JniStaticMethodHost fresh;
    bool found = false;
    // A JNIEnv belongs to one thread, so the lambda does not use env: the host has to obtain one
    // for this thread by itself.
    std::thread engineThread([&] {
        found = fresh.hasStaticMethod(kActivityClass, "vibrate", "(I)V");
        if (found) {
            fresh.callStaticMethod(kActivityClass, "vibrate", "(I)V", {engine::Value(40)});
        }
    });
    // The join comes before found is read, as it is a plain bool written by the other thread, and
    // before the threads are counted again.
    engineThread.join();

    EXPECT_TRUE(found);
    EXPECT_EQ(session().takeCalls(), Calls{"vibrate 40"});
    EXPECT_EQ(threads(), threadsBefore) << "the thread was detached when it ended";
    env->DeleteLocalRef(threadClass);
}

TEST(JniStaticMethodHost, CallsOnlyVoidMethodsOfTypesItCanPass) {
    struct Case {
        const char* signature;
        bool callable;
        const char* types;
    };
    // Each parameter becomes one letter, a String being L, so a String, an int and a String give
    // "LIL". Refused are a return value, an array, a class other than String, a class name without
    // its semicolon, an unknown letter, a missing end and an empty text.
    const Case cases[] = {
        {"()V", true, ""},
        {"(I)V", true, "I"},
        {"(ZBCSIJFD)V", true, "ZBCSIJFD"},
        {"(Ljava/lang/String;ILjava/lang/String;)V", true, "LIL"},
        {"(I)I", false, ""},
        {"()Ljava/lang/String;", false, ""},
        {"([B)V", false, ""},
        {"(Ljava/lang/Object;)V", false, ""},
        {"(Ljava/lang/String)V", false, ""},
        {"(Q)V", false, ""},
        {"(I", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signature);
        // Starts non-empty to show that old content is replaced, not added to: "()V" must leave it
        // empty. After a refusal the content is not checked.
        std::string types = "stale";
        EXPECT_EQ(host::JniStaticMethodHost::parameterTypes(c.signature, types), c.callable);
        if (c.callable) {
            EXPECT_EQ(types, c.types);
        }
    }
}
