package com.vantuviror.game;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

/**
 * The desktop stand-in for the phone's host activity: the same native declarations, the static
 * methods the game calls, the receiver of the game's messages, and life-cycle callbacks that pass
 * their events to the natives as the phone's activity does (Object stands in for Bundle and
 * Intent). It records what the game asked of it for the JNI tests to read back.
 */
public class AppActivity {
    static {
        System.load(System.getProperty("vantu.jni.library"));
    }

    private static final List<String> calls = new ArrayList<>();

    // The native methods of the game's module.
    private static native void nativeInitGPGS(Object activity);
    private static native void nativeOnActivityCreated(Object activity, Object savedInstanceState);
    private static native void nativeOnActivityDestroyed(Object activity);
    private static native void nativeOnActivityPaused(Object activity);
    private static native void nativeOnActivityResumed(Object activity);
    private static native void nativeOnActivitySaveInstanceState(Object activity, Object outState);
    private static native void nativeOnActivityStarted(Object activity);
    private static native void nativeOnActivityStopped(Object activity);
    private static native void nativeOnActivityResult(
            Object activity, int requestCode, int resultCode, Object intent);
    private static native void nativeOnHostMessage(String json);

    // Life cycle, as the phone's activity forwards it.
    public void onCreate(Object savedInstanceState) {
        nativeOnActivityCreated(this, savedInstanceState);
    }

    public void startGameServices() {
        nativeInitGPGS(this);
    }

    public void onStart() {
        nativeOnActivityStarted(this);
    }

    public void onResume() {
        nativeOnActivityResumed(this);
    }

    public void onPause() {
        nativeOnActivityPaused(this);
    }

    public void onSaveInstanceState(Object outState) {
        nativeOnActivitySaveInstanceState(this, outState);
    }

    public void onStop() {
        nativeOnActivityStopped(this);
    }

    public void onDestroy() {
        nativeOnActivityDestroyed(this);
    }

    public void onActivityResult(int requestCode, int resultCode, Object intent) {
        nativeOnActivityResult(this, requestCode, resultCode, intent);
    }

    // The static methods the game calls.
    public static void vibrate(int milliseconds) {
        record("vibrate " + milliseconds);
    }

    public static void fbLike() {
        record("fbLike");
    }

    /** The game's messages; a user-agent request is answered at once, as the phone's host does. */
    public static void onGameMessage(String json) {
        record("message " + json);
        if (json.contains("\"fetchUserAgent\"")) {
            nativeOnHostMessage("{\"calling_method_name\":\"setUserAgent\","
                    + "\"calling_method_params\":{\"user-agent\":\"" + USER_AGENT + "\"}}");
        }
    }

    /** The answer to "fetchUserAgent": a snowman and an emoji outside the 16-bit range. */
    public static final String USER_AGENT = "VantuViror/1.0 (JVM \u2603 \uD83D\uDE00)";

    /** Every parameter type a static call can pass, written back as Java sees them. */
    public static void describe(boolean flag, byte b, char c, short s, int i, long l, float f,
            double d, String text) {
        record("describe " + flag + " " + b + " " + (int) c + " " + s + " " + i + " " + l + " " + f
                + " " + d + " " + text + " " + text.codePointCount(0, text.length()));
    }

    /** A host method that fails. */
    public static void explode() {
        throw new IllegalStateException("the host failed on purpose");
    }

    // For the tests: host texts handed over as the host would, and what the game asked.
    public static void deliver(byte[] utf8) {
        nativeOnHostMessage(new String(utf8, StandardCharsets.UTF_8));
    }

    public static void deliverNothing() {
        nativeOnHostMessage(null);
    }

    /** The calls since the last take, one a line, as UTF-8. */
    public static synchronized byte[] takeCalls() {
        String joined = String.join("\n", calls);
        calls.clear();
        return joined.getBytes(StandardCharsets.UTF_8);
    }

    private static synchronized void record(String call) {
        calls.add(call);
    }
}
