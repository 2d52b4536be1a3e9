// Text crosses into Java as UTF-16 and back as UTF-8, characters outside the 16-bit range
// included (JNI's own modified UTF-8 would split those), with what is not text replaced.
#include "JvmSession.h"

#include "jni/JavaString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads the units as Java holds them, so the expected UTF-16 is checked without going through
// toUtf8. GetStringLength counts units, not characters: the emoji U+1F600 gives 2.
std::vector<jchar> unitsOf(JNIEnv* env, jstring text) {
    std::vector<jchar> units(static_cast<size_t>(env->GetStringLength(text)));
    env->GetStringRegion(text, 0, static_cast<jsize>(units.size()), units.data());
    return units;
}

} // namespace

TEST(JavaString, CarriesEveryCharacterBothWays) {
    JNIEnv* env = JvmSession::get().env();
    struct Case {
        std::string utf8;
        std::vector<jchar> utf16;
    };
    // The row with a NUL inside passes its length, 3, since a plain literal would end at the NUL.
    // The emoji row shows a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose upper ten bits
    // (0x3D) make 0xD83D and lower ten (0x200) make 0xDE00.
    const Case cases[] = {
        {"", {}},
        {"fbLike", {'f', 'b', 'L', 'i', 'k', 'e'}},
        {std::string("a\0b", 3), {'a', 0, 'b'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x98\x83", {0x2603}},
        {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
        {"\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        jstring java = host::JavaString::fromUtf8(env, c.utf8);
        ASSERT_NE(java, nullptr);
        EXPECT_EQ(unitsOf(env, java), c.utf16);
        EXPECT_EQ(host::JavaString::toUtf8(env, java), c.utf8);
        env->DeleteLocalRef(java);
    }
}

TEST(JavaString, ReplacesWhatIsNotText) {
    JNIEnv* env = JvmSession::get().env();
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        const char* what;
        std::string utf8;
        std::string back;
    };
    // The rule is one replacement per rejected byte, not one per broken sequence: the cut-off E2
    // 98 gives two, the encoded surrogate ED A0 80 gives three.
    const Case cases[] = {
        {"a stray continuation byte", "a\x80z", "a" + replacement + "z"},
        {"a byte no UTF-8 has", "\xFF", replacement},
        {"a cut-off sequence", "ok\xE2\x98", "ok" + replacement + replacement},
        {"an overlong slash", "\xC0\xAF", replacement + replacement},
        {"an encoded surrogate", "\xED\xA0\x80", replacement + replacement + replacement},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80",
         replacement + replacement + replacement + replacement},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        jstring java = host::JavaString::fromUtf8(env, c.utf8);
        ASSERT_NE(java, nullptr);
        EXPECT_EQ(host::JavaString::toUtf8(env, java), c.back);
        env->DeleteLocalRef(java);
    }

    // Java strings can hold unpaired surrogates; they do not become broken UTF-8.
    const jchar lone[] = {'x', 0xD83D, 'y', 0xDE00};
    // Each half stands alone because 'y' separates them, so the two give two replacements and not
    // one emoji.
    jstring java = env->NewString(lone, 4);
    EXPECT_EQ(host::JavaString::toUtf8(env, java), "x" + replacement + "y" + replacement);
    env->DeleteLocalRef(java);
    // A null reference reads as empty text, just as an empty Java string does.
    EXPECT_EQ(host::JavaString::toUtf8(env, nullptr), "");
}
