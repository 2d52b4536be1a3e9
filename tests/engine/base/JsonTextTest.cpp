/*
 * Parses JSON text into Value trees and quotes strings back into JSON, checking both directions.
 * Refused input is compared by a fragment of the reported problem, so the wording around it may
 * change.
 */
#include "engine/base/JsonText.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(map.at("s"), Value("é\n")) << "of repeated keys the first counts";
    EXPECT_EQ(map.at("i"), Value(-7));
    // 4294967296 is 2 to the 32nd, too large for a 32-bit int, so the number is kept as a double
    // instead of being cut.
    EXPECT_EQ(map.at("big").getType(), Value::Type::DOUBLE);
    EXPECT_EQ(map.at("d"), Value(1.5));
    EXPECT_EQ(map.at("t"), Value(true));
    EXPECT_TRUE(map.at("n").isNull());
    EXPECT_EQ(map.at("a").asValueVector().size(), 2u);
    EXPECT_EQ(map.at("o").asValueMap().at("k"), Value("v"));
}

TEST(JsonText, RefusesWhatIsNotSafeJson) {
    struct Case {
        std::string text;
        std::string problem;
    };
    JsonText::Limits limits;
    limits.maxDepth = 3;
    limits.maxBytes = 64;
    // Two limits are passed by one step: four brackets against a depth of 3, and 65 bytes against
    // 64. The NUL case gives its length, 11, because a string built from the bare literal would
    // end at the zero byte.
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
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.text << " -> " << problem;
        // A refusal leaves no half-built tree behind, even where the text began well, as in the
        // case with a stray x after the object.
        EXPECT_TRUE(value.isNull());
    }
}

TEST(JsonText, QuotesStringsSoTheyReadBack) {
    const std::string text = "a\"b\\c\n\t\x01 é";
    std::string json;
    JsonText::appendQuoted(json, text);
    EXPECT_EQ(json, "\"a\\\"b\\\\c\\n\\t\\u0001 é\"");
    Value value;
    std::string problem;
    ASSERT_TRUE(JsonText::parse(json, value, problem)) << problem;
    EXPECT_EQ(value.asString(), text);
    EXPECT_TRUE(JsonText::isUtf8("é€😀"));
    // These two bytes would decode to 0x2F, which fits in one byte, so the longer form is not
    // valid UTF-8.
    EXPECT_FALSE(JsonText::isUtf8("\xc0\xaf"));     // overlong
    EXPECT_FALSE(JsonText::isUtf8("\xed\xa0\x80")); // surrogate
}
