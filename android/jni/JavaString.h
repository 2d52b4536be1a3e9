// Text between the game (UTF-8) and Java (UTF-16). JNI's own "UTF" calls use modified UTF-8,
// which writes characters outside the Basic Multilingual Plane (emoji in a player's name) as two
// three-byte halves the host bridge would reject, so the conversion is done here instead.
#pragma once

#include <jni.h>

#include <string>

namespace host {

class JavaString {
public:
    JavaString() = delete;

    // "" for a null string; an unpaired surrogate becomes U+FFFD.
    static std::string toUtf8(JNIEnv* env, jstring text);
    // A new local reference; bytes that are not UTF-8 become U+FFFD. Null, with no exception
    // left pending, when Java is out of memory.
    static jstring fromUtf8(JNIEnv* env, const std::string& text);
};

} // namespace host
