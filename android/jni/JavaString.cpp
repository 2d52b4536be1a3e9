// Only where a JDK's jni.h is on the include path: builds that compile every platform source
// without it (the fuzz targets) get an empty file.
#if __has_include(<jni.h>)

#include "jni/JavaString.h"

#include "jni/JniHelper.h"

#include <cstdint>
#include <vector>

namespace host {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Appends one to four bytes by range: U+00E9 becomes C3 A9 and U+1F600 becomes F0 9F 98 80.
// Surrogates and values past U+10FFFF are not checked here; the caller replaces them first.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendUtf16(std::vector<jchar>& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<jchar>(c));
    } else {
        // For U+1F600 this leaves 0xF600: the top ten bits (0x3D) give D83D and the low ten
        // (0x200) give DE00.
        c -= 0x10000;
        out.push_back(static_cast<jchar>(0xD800 + (c >> 10)));
        out.push_back(static_cast<jchar>(0xDC00 + (c & 0x3FF)));
    }
}

// The character starting at text[i], advancing i past it; a malformed sequence (bad lead or
// continuation byte, overlong form, surrogate, beyond U+10FFFF) gives U+FFFD and skips one byte.
char32_t decodeUtf8(const std::string& text, size_t& i) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the range
    // tests below.
    auto byte = [&](size_t at) { return static_cast<uint8_t>(text[at]); };
    uint8_t lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    // Length 0 is a stray continuation byte. The size test also keeps the loop below from reading
    // past the end.
    if (length == 0 || lead > 0xF4 || i + length > text.size()) {
        ++i;
        return kReplacement;
    }
    char32_t c = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            // Only the lead is skipped, so the byte that broke the sequence is read afresh: E2 41
            // gives U+FFFD and then "A".
            ++i;
            return kReplacement;
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    // Indexed by length, the least value that needs that many bytes: C0 80 decodes to 0, below
    // 0x80, and is refused as overlong.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += length;
    return c;
}

} // namespace

std::string JavaString::toUtf8(JNIEnv* env, jstring text) {
    if (text == nullptr) {
        return {};
    }
    jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<size_t>(length));
    env->GetStringRegion(text, 0, length, units.data());
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        // D83D DE00 joins as 0x10000 + 0xF400 + 0x200 = U+1F600. The extra step of i consumes the
        // second half.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

jstring JavaString::fromUtf8(JNIEnv* env, const std::string& text) {
    std::vector<jchar> units;
    // An upper bound: no byte yields more than one unit, and a four-byte character yields two.
    units.reserve(text.size());
    // The loop has no step of its own because decodeUtf8 moves i on by at least one byte.
    for (size_t i = 0; i < text.size();) {
        appendUtf16(units, decodeUtf8(text, i));
    }
    // An empty vector may hand out a null data pointer, so NewString gets a real address with
    // length 0.
    static const jchar none = 0;
    jstring made =
        env->NewString(units.empty() ? &none : units.data(), static_cast<jsize>(units.size()));
    if (made == nullptr) {
        JniHelper::reportException(env, "making a Java string");
    }
    return made;
}

} // namespace host

#endif // __has_include(<jni.h>)
