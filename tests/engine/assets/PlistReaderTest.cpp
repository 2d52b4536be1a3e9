/*
 * Checks that property-list XML becomes Values of the right type and that bad input is refused
 * with an error naming source and line. Most tests work in memory: plist() wraps a body in the
 * usual header and parse() hands the text to the reader. The PlistFileTest cases cover the
 * reader's other entry points, which find a file by search or take a string, and report failures
 * in the log. On failure the parser must return false, fill in the error and leave the output
 * value as it was.
 */
#include "engine/assets/PlistReader.h"
#include "engine/assets/FileUtils.h"
#include "support/HeadlessTest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace engine;

namespace {

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

// The length is passed separately from the pointer, and "test.plist" is the source name that error
// texts begin with.
bool parse(const std::string& text, Value& out, std::string& error) {
    return PlistReader::parse(text.data(), text.size(), "test.plist", out, error);
}

} // namespace

TEST(PlistReader, ReadsEveryTypeAndNesting) {
    std::string text = plist(R"(<dict>
    <key>name</key><string>coin &amp; star</string>
    <key>count</key><integer>-42</integer>
    <key>mask</key><integer>0x1F</integer>
    <key>scale</key><real>2.5</real>
    <key>tiny</key><real>1e-3</real>
    <key>on</key><true/>
    <key>off</key><false/>
    <key>when</key><date>2024-05-01T10:00:00Z</date>
    <key>bytes</key><data>AAH/
        YWI=</data>
    <key>empty</key><string/>
    <key>list</key>
    <array>
        <integer>1</integer>
        <!-- comments are skipped -->
        <array><string>deep</string></array>
        <dict><key>k</key><real>-0.5</real></dict>
    </array>
</dict>)");
    Value value;
    std::string error;
    ASSERT_TRUE(parse(text, value, error)) << error;

    ValueMap inner{{"k", Value(-0.5)}};
    ValueVector list{Value(1), Value(ValueVector{Value("deep")}), Value(inner)};
    // Some values change form on the way: 0x1F is 16 + 15 = 31, and a date stays text. The data
    // element decodes across its line break, "AAH/" to the bytes 00 01 ff and "YWI=" to "ab", five
    // in all. That literal is split in two because the letters a and b would otherwise be read as
    // part of the hex escape.
    ValueMap expected{
        {"name", Value("coin & star")},
        {"count", Value(-42)},
        {"mask", Value(31)},
        {"scale", Value(2.5)},
        {"tiny", Value(0.001)},
        {"on", Value(true)},
        {"off", Value(false)},
        {"when", Value("2024-05-01T10:00:00Z")},
        {"bytes", Value(std::string("\x00\x01\xff"
                                    "ab",
                                    5))},
        {"empty", Value("")},
        {"list", Value(list)},
    };
    EXPECT_TRUE(value == Value(expected));
    // Types are kept exactly, not merely convertible.
    const ValueMap& map = value.asValueMap();
    EXPECT_EQ(map.at("count").getType(), Value::Type::INTEGER);
    EXPECT_EQ(map.at("scale").getType(), Value::Type::DOUBLE);
    EXPECT_EQ(map.at("on").getType(), Value::Type::BOOLEAN);
}

TEST(PlistReader, KeepsWhitespaceInsideStringsAndAcceptsABareTopValue) {
    Value value;
    std::string error;
    ASSERT_TRUE(parse(plist("<string>  two  spaces </string>"), value, error)) << error;
    EXPECT_EQ(value.asString(), "  two  spaces ");
    // There is no XML header and no plist element around this array. The blanks around 7 are
    // dropped, unlike those inside a string.
    ASSERT_TRUE(parse("<array><integer> 7 </integer></array>", value, error)) << error;
    EXPECT_TRUE(value == Value(ValueVector{Value(7)}));
}

TEST(PlistReader, NumbersAtTheEdgesOfTheirRanges) {
    // The smallest integer is written as -2147483647 - 1 because 2147483648 does not fit an int
    // before the minus applies. As input, 2147483648 is one past the largest int and must be
    // refused, not wrapped. Text left over after a number, as in 12abc, or a decimal comma also
    // fails the parse.
    struct Case {
        const char* element;
        bool ok;
        Value expected;
    } cases[] = {
        {"<integer>2147483647</integer>", true, Value(2147483647)},
        {"<integer>-2147483648</integer>", true, Value(-2147483647 - 1)},
        {"<integer>+12</integer>", true, Value(12)},
        {"<integer>2147483648</integer>", false, {}},
        {"<integer>12abc</integer>", false, {}},
        {"<integer>1.5</integer>", false, {}},
        {"<integer></integer>", false, {}},
        {"<integer>--1</integer>", false, {}},
        {"<real>-0.25</real>", true, Value(-0.25)},
        {"<real>+3</real>", true, Value(3.0)},
        {"<real>1,5</real>", false, {}},
        {"<real>abc</real>", false, {}},
        {"<real/>", false, {}},
    };
    for (const Case& c : cases) {
        Value value;
        std::string error;
        EXPECT_EQ(parse(plist(c.element), value, error), c.ok) << c.element << " " << error;
        if (c.ok) {
            EXPECT_TRUE(value == c.expected) << c.element;
        }
    }
}

TEST(PlistReader, DecodesBase64DataWithOrWithoutPadding) {
    // Four characters carry three bytes. "TWE" carries 18 bits, enough for the two bytes of "Ma",
    // so the missing padding does no harm. "T" alone carries 6 bits, less than one byte, and is
    // refused, as is a letter after the padding. Empty data is valid and gives no bytes.
    struct Case {
        const char* text;
        bool ok;
        std::string bytes;
    } cases[] = {
        {"TWFu", true, "Man"},       {"TWE=", true, "Ma"}, {"TWE", true, "Ma"}, {"TQ==", true, "M"},
        {" T W\nF u ", true, "Man"}, {"", true, ""},       {"TQ=a", false, ""}, {"T", false, ""},
        {"TW*u", false, ""},
    };
    for (const Case& c : cases) {
        Value value;
        std::string error;
        bool ok = parse(plist(std::string("<data>") + c.text + "</data>"), value, error);
        EXPECT_EQ(ok, c.ok) << "'" << c.text << "' " << error;
        if (ok) {
            EXPECT_EQ(value.asString(), c.bytes) << c.text;
        }
    }
}

TEST(PlistReader, ErrorsNameTheSourceAndTheLine) {
    // Lines count from 1, including blank ones before the first element. A key without a value is
    // reported at the key's own line, even when another key follows it. For "just text" only the
    // source name is fixed.
    struct Case {
        std::string text;
        std::string expected; // the start of the error
    } cases[] = {
        // A mismatched end tag is reported at the element left open.
        {"<plist>\n<dict>\n<key>a</key>\n</plist>", "test.plist:2: not well-formed XML"},
        {"<plist>\n<dict>\n<key>a</key\n</dict></plist>", "test.plist:3: not well-formed XML"},
        {"<plist><dict>\n<key>a</key>\n</dict></plist>",
         "test.plist:2: <dict> key 'a' without value"},
        {"<plist><dict>\n<key>a</key>\n<key>b</key><true/>\n</dict></plist>",
         "test.plist:2: <dict> key 'a' without value"},
        {"<plist><dict>\n\n<string>x</string>\n</dict></plist>",
         "test.plist:3: <dict> value <string> without a <key>"},
        {"<plist><array>\n<integer>1</integer>\n<float>2</float>\n</array></plist>",
         "test.plist:3: unknown element <float>"},
        {"<plist><array>\n<integer>one</integer>\n</array></plist>",
         "test.plist:2: <integer> 'one' is not a whole number"},
        {"<plist>\n<real>1.2.3</real></plist>", "test.plist:2: <real> '1.2.3' is not a number"},
        {"<plist>\n\n<data>!!</data></plist>", "test.plist:3: <data> is not valid base64"},
        {"<plist>\n<true>yes</true></plist>", "test.plist:2: <true> must be empty"},
        {"<plist>\n<string>a<b/></string></plist>", "test.plist:2: <string> holds an element <b>"},
        {"<plist>\n<true/>\n<false/></plist>", "test.plist:3: <plist> holds more than one value"},
        {"\n<plist>\n</plist>", "test.plist:2: <plist> holds no value"},
        {"", "test.plist:1: the file is empty"},
        {"just text", "test.plist:"},
    };
    for (const Case& c : cases) {
        // Starting with a recognisable value shows whether a failed parse has overwritten the
        // output or reset it to empty.
        Value value("untouched");
        std::string error;
        EXPECT_FALSE(parse(c.text, value, error)) << c.text;
        // rfind from position 0 can match only at the very start, so this tests a prefix and
        // leaves the rest of the message open.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "got: " << error;
        EXPECT_TRUE(value == Value("untouched")) << "a failed parse hands back nothing";
    }
}

TEST(PlistReader, RefusesNestingDeeperThanTheLimit) {
    // Builds the given number of arrays, one inside the other, the innermost empty. The plist
    // element around them does not count towards the limit.
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) {
            text += "<array>";
        }
        for (int i = 0; i < depth; ++i) {
            text += "</array>";
        }
        return plist(text);
    };
    Value value;
    std::string error;
    EXPECT_TRUE(parse(nested(PlistReader::kMaxDepth), value, error)) << error;
    EXPECT_FALSE(parse(nested(PlistReader::kMaxDepth + 1), value, error));
    // The limit is spelled out as 64 here, so a change of kMaxDepth needs a change of this text
    // too.
    EXPECT_NE(error.find("nested deeper than 64"), std::string::npos) << error;
}

class PlistFileTest : public HeadlessTest {
protected:
    // The base class goes first, since the folder used for the search belongs to it.
    void SetUp() override {
        HeadlessTest::SetUp();
        FileUtils::getInstance()->setSearchPaths({dataDir()});
    }
    void write(const std::string& name, const std::string& text) {
        // The stream closes at the end of the statement, so the file is complete before the reader
        // opens it.
        std::ofstream(dataDir() + "/" + name) << text;
    }
};

TEST_F(PlistFileTest, ReadsAFileFoundThroughTheSearch) {
    write("settings.plist", plist("<dict><key>volume</key><real>0.5</real></dict>"));
    Value value;
    ASSERT_TRUE(PlistReader::readFile("settings.plist", value));
    EXPECT_DOUBLE_EQ(value.asValueMap().at("volume").asDouble(), 0.5);
    // A successful read must not log anything that mentions a property list.
    EXPECT_EQ(countLogged("plist"), 0);
}

TEST_F(PlistFileTest, ABadOrMissingFileLogsOneLineNamingTheFileAndLine) {
    write("broken.plist", "<plist>\n<dict>\n<key>a</key>\n</dict>\n</plist>\n");
    Value value;
    EXPECT_FALSE(PlistReader::readFile("broken.plist", value));
    // Counting one line shows that the failure is not reported a second time by another layer.
    EXPECT_EQ(countLogged("plist"), 1);
    EXPECT_TRUE(logged("broken.plist:3: <dict> key 'a' without value")) << logLines().back();

    // Cleared so that the next count of one belongs to the next failure alone.
    clearLog();
    EXPECT_FALSE(PlistReader::readFile("absent.plist", value));
    EXPECT_EQ(countLogged("plist"), 1);
    EXPECT_TRUE(logged("cannot find property list 'absent.plist'"));

    clearLog();
    // Text given directly has no file name, so the last argument supplies the name at the start of
    // the error line.
    EXPECT_FALSE(PlistReader::readText("<plist><foo/></plist>", value, "inline"));
    EXPECT_EQ(countLogged("inline:1: unknown element <foo>"), 1);
}
