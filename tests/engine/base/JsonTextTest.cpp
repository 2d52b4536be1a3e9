/*
 * Checks JsonText in both directions. Valid text becomes a Value, refused text leaves the Value
 * null and a problem that names the fault, and written text must read back as the same string. The
 * faults stand in tables of input and expected problem, so a new case is one more row. The last
 * table compares whole messages with their byte offsets, so a change of wording or position in the
 * reader shows up there.
 */
#include "engine/base/JsonText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using engine::JsonText;
using engine::Value;

TEST(JsonText, ReadsEveryKindOfValue) {
    Value value;
    std::string problem;
    ASSERT_TRUE(JsonText::parse(
        R"({"s":"é\n","i":-7,"big":4294967296,"d":1.5,"t":true,"n":null,"a":[1,"x"],"o":{"k":"v"},"s":"second"})",
        value, problem))
        << problem;
    const auto& map = value.asValueMap();
    // The raw string literal keeps \n as two characters, so the real newline expected here shows
    // that the reader decoded the escape. The later "second" under the same key is dropped.
    EXPECT_EQ(map.at("s"), Value("é\n")) << "of repeated keys the first counts";
    EXPECT_EQ(map.at("i"), Value(-7));
    // 4294967296 is 2 to the power 32, too big for a 32-bit integer, so it comes back as a double.
    EXPECT_EQ(map.at("big").getType(), Value::Type::DOUBLE);
    EXPECT_EQ(map.at("d"), Value(1.5));
    EXPECT_EQ(map.at("t"), Value(true));
    EXPECT_TRUE(map.at("n").isNull());
    EXPECT_EQ(map.at("a").asValueVector().size(), 2u);
    EXPECT_EQ(map.at("o").asValueMap().at("k"), Value("v"));
}

TEST(JsonText, RefusesWhatIsNotSafeJson) {
    struct Case {
        // A std::string, not a char pointer, so that a row can hold a NUL byte. That row gives its
        // length, 11, because the text would otherwise end at the NUL.
        std::string text;
        std::string problem;
    };
    JsonText::Limits limits;
    // Set low so that short rows pass them: four nested arrays against a depth of 3, and 65 spaces
    // against 64 bytes. The 65 spaces must be reported as too long, not as an empty document.
    limits.maxDepth = 3;
    limits.maxBytes = 64;
    const Case cases[] = {
        {"", "not JSON"},
        {"{\"a\":1} x", "not JSON"},
        {"[[[[1]]]]", "nested deeper than 3 levels"},
        {std::string("{\"a\":\"b\0c\"}", 11), "contains a NUL byte"},
        {std::string(65, ' '), "longer than 64 bytes"},
        {"\"\xff\"", "not JSON"},
        {"\"\\udc00\"", "half a character"},
        {"\"\xe2\x82", "not JSON"}, // cut inside a character at the very end
    };
    for (const Case& c : cases) {
        Value value;
        std::string problem;
        EXPECT_FALSE(JsonText::parse(c.text, value, problem, limits)) << c.text;
        // A search, not an exact match, because the reader adds the detail and the byte offset to
        // "not JSON".
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.text << " -> " << problem;
        // Holds even when the fault comes late, as in the row where a complete object is followed
        // by a stray x.
        EXPECT_TRUE(value.isNull());
    }
}

TEST(JsonText, QuotesStringsSoTheyReadBack) {
    const std::string text = "a\"b\\c\n\t\x01 é";
    std::string json;
    ASSERT_TRUE(JsonText::write(nlohmann::ordered_json(text), json));
    EXPECT_EQ(json, "\"a\\\"b\\\\c\\n\\t\\u0001 é\"");
    Value value;
    std::string problem;
    ASSERT_TRUE(JsonText::parse(json, value, problem)) << problem;
    EXPECT_EQ(value.asString(), text);
    // Only UTF-8 is written (RFC 3629).
    EXPECT_TRUE(JsonText::write(nlohmann::ordered_json("é€😀"), json));
    // These two bytes would decode to 0x2F, a plain slash, which UTF-8 allows only as one byte.
    EXPECT_FALSE(JsonText::write(nlohmann::ordered_json("\xc0\xaf"), json));     // overlong
    // These three bytes would decode to U+D800, half of a UTF-16 pair and no character by itself.
    EXPECT_FALSE(JsonText::write(nlohmann::ordered_json("\xed\xa0\x80"), json)); // surrogate
    // json held the text of the successful write above; a refused write must not leave it there.
    EXPECT_EQ(json, "");
}

// Each kind of fault the reader finds, with the byte it is reported at: where the token that
// does not belong starts (what stands where punctuation must come is named for what is missing),
// or the byte that could not be read: for a character that is not UTF-8 the first byte of its
// sequence, for a bad escape its backslash (of a pair of \u escapes, the first).
TEST(JsonText, NamesEverySyntaxErrorAndItsByte) {
    struct Case {
        std::string text;
        std::string problem;
    };
    const Case cases[] = {
        {"", "not JSON (The document is empty. at byte 0)"},
        {" \n\t", "not JSON (The document is empty. at byte 3)"},
        {"not", "not JSON (Invalid value. at byte 1)"},
        {"[1, 2,]", "not JSON (Invalid value. at byte 6)"},
        {"[1,", "not JSON (Invalid value. at byte 3)"},
        {"{} {}", "not JSON (The document root must not be followed by other values. at byte 3)"},
        {"{} tx", "not JSON (The document root must not be followed by other values. at byte 3)"},
        {"1 \"two\"",
         "not JSON (The document root must not be followed by other values. at byte 2)"},
        {"{1:2}", "not JSON (Missing a name for object member. at byte 1)"},
        {"{\"a\":1,", "not JSON (Missing a name for object member. at byte 7)"},
        {"{\"a\" 1}", "not JSON (Missing a colon after a name of object member. at byte 5)"},
        {"{\"a\" \"b\"}", "not JSON (Missing a colon after a name of object member. at byte 5)"},
        {"{\"a\" \"b", "not JSON (Missing a colon after a name of object member. at byte 5)"},
        {"{\"a\":1 nx}", "not JSON (Missing a comma or '}' after an object member. at byte 7)"},
        {"{x}", "not JSON (Missing a name for object member. at byte 1)"},
        {"{\"\xff\":1}", "not JSON (Invalid encoding in string. at byte 2)"},
        {"{\"a\":1 \"b\":2}",
         "not JSON (Missing a comma or '}' after an object member. at byte 7)"},
        {"[1 2]", "not JSON (Missing a comma or ']' after an array element. at byte 3)"},
        {"[1, true false]", "not JSON (Missing a comma or ']' after an array element. at byte 9)"},
        {"\"ab", "not JSON (Missing a closing quotation mark in string. at byte 3)"},
        {"\"a\nb\"", "not JSON (Invalid escape character in string. at byte 2)"},
        {"\"\\x\"", "not JSON (Invalid escape character in string. at byte 1)"},
        {"\"\\u12g4\"", "not JSON (Incorrect hex digit after \\u escape in string. at byte 1)"},
        {"\"\\ud800\\u12g4\"",
         "not JSON (Incorrect hex digit after \\u escape in string. at byte 1)"},
        {"\"\\\\ud800\\u12g4\"",
         "not JSON (Incorrect hex digit after \\u escape in string. at byte 8)"},
        {"\"\\ud800x\"", "not JSON (The surrogate pair in string is invalid. at byte 1)"},
        {"\"\\ud800\\x\"", "not JSON (The surrogate pair in string is invalid. at byte 1)"},
        {"\"a\\ud800\\u0041\"", "not JSON (The surrogate pair in string is invalid. at byte 2)"},
        {"\"\\udc00\"", "not JSON (A \\u escape in string that is half a character. at byte 1)"},
        {"\"a\xff\"", "not JSON (Invalid encoding in string. at byte 2)"},
        {"\"a\xe2\x82x\"", "not JSON (Invalid encoding in string. at byte 2)"},
        {"\"\xc3\xa9\x80\"", "not JSON (Invalid encoding in string. at byte 3)"},
        {"-x", "not JSON (Invalid value. at byte 1)"},
        {"1.", "not JSON (Miss fraction part in number. at byte 2)"},
        {"1e+", "not JSON (Miss exponent in number. at byte 3)"},
        {"[1, 1e999]", "not JSON (Number too big to be stored in double. at byte 4)"},
        {"\xEF\xBB\xBF{}", "not JSON (Invalid value. at byte 0)"}, // no byte-order mark
        {"\xEF{}", "not JSON (Invalid value. at byte 0)"},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so no result of an earlier row can pass for this one's.
        Value value;
        std::string problem;
        // No limits are passed here, so the defaults apply and the rows test syntax alone.
        EXPECT_FALSE(JsonText::parse(c.text, value, problem)) << c.text;
        EXPECT_EQ(problem, c.problem) << c.text;
    }
}
