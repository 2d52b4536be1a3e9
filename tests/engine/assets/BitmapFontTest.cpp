/*
 * Checks how BitmapFont reads text font files, finds their page pictures and reports bad input.
 * There are two ways in: load goes through the file search, a process-wide cache and the log,
 * while parse works on text in memory and hands its error back as a string. Tests take the fixture
 * font as it is or write their own fonts and pictures into the data directory, then load them by
 * name or path. Because the cache also remembers failures, the fixture purges it around each test,
 * and tests that expect different results use different file names.
 */
#include "engine/assets/BitmapFont.h"

#include "engine/assets/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "support/HeadlessTest.h"

#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

const std::string kFixtures = std::string(VV_SOURCE_DIR) + "/tests/engine/fixtures/fonts";

// The fixture font's folder and the data directory are searched; fonts are read afresh.
class BitmapFontTest : public HeadlessTest {
protected:
    // The purge comes before any load, since a font or failure cached by an earlier test would be
    // returned without the file being read.
    void SetUp() override {
        HeadlessTest::SetUp();
        BitmapFont::purgeCache();
        FileUtils::getInstance()->setSearchPaths({kFixtures, dataDir()});
    }
    // Undoes the setup in reverse order, so no cached font is left for the tests that follow in
    // this process.
    void TearDown() override {
        BitmapFont::purgeCache();
        HeadlessTest::TearDown();
    }

    // Binary mode keeps zero bytes and line endings exactly as given. The temporary stream is
    // closed at the end of its statement, so the file is complete when the path is returned.
    std::string write(const std::string& relative, const std::string& text) {
        std::string path = dataDir() + "/" + relative;
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Fills an opaque white picture, four bytes a pixel: 64 x 64 takes 16384 bytes. Unlike write,
    // it doesn't create the parent folder, so a caller using a subfolder makes that first.
    void writePicture(const std::string& relative, int width, int height) {
        Image image;
        image.assign(width, height, std::vector<uint8_t>(size_t(width) * height * 4, 255));
        std::string error;
        ASSERT_TRUE(image.savePNG(dataDir() + "/" + relative, error)) << error;
    }
    int fontErrors() const { return countLogged("engine: font:"); }
};

// A font with one page (the fixture's 128 x 32 picture) and the given glyph lines.
std::string fontWith(const std::string& body) {
    return "info face=\"T\" size=16\n"
           "common lineHeight=20 base=16 scaleW=128 scaleH=32 pages=1\n"
           "page id=0 file=\"test.png\"\n" +
           body;
}

} // namespace

// The numbers mirror test.fnt and its 128 x 32 picture, so the two must change together. The glyph
// A, for instance, spans y 18 to 30 and so ends inside the 32 pixels.
TEST_F(BitmapFontTest, ReadsTheMetricsGlyphsAndKerningOfAFontFile) {
    std::shared_ptr<const BitmapFont> font = BitmapFont::load("test.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(fontErrors(), 0);
    EXPECT_EQ(font->getFace(), "Test Sans Mono") << "a quoted value keeps its spaces";
    EXPECT_EQ(font->getSize(), 16);
    EXPECT_EQ(font->getLineHeight(), 20);
    EXPECT_EQ(font->getBase(), 16);
    ASSERT_EQ(font->getPageCount(), 1);
    EXPECT_EQ(font->getPageFile(0), "test.png");
    EXPECT_EQ(fs::path(font->getPagePath(0)), fs::path(kFixtures) / "test.png");
    EXPECT_EQ(font->getGlyphCount(), 14u);

    const BitmapFont::Glyph* a = font->getGlyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->rect, Rect(2, 18, 10, 12));
    EXPECT_EQ(a->xOffset, 0);
    EXPECT_EQ(a->yOffset, 4);
    EXPECT_EQ(a->xAdvance, 11);
    EXPECT_EQ(a->page, 0);
    const BitmapFont::Glyph* nine = font->getGlyph('9');
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->rect, Rect(110, 2, 8, 12));
    EXPECT_EQ(font->getGlyph(' ')->xAdvance, 6);
    // A character the font lacks gives null rather than a substitute glyph, so callers have to
    // check before using the result.
    EXPECT_EQ(font->getGlyph('D'), nullptr);
    EXPECT_EQ(font->getGlyph(0xE9), nullptr);

    EXPECT_EQ(font->getKerning('A', 'B'), -2);
    EXPECT_EQ(font->getKerning('B', 'A'), 0) << "pairs are ordered";
    EXPECT_EQ(font->getKerning('C', 'A'), 3);

    Texture2D* page = font->getPageTexture(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getPixelsWide(), 128);
    EXPECT_EQ(page->getPixelsHigh(), 32);
}

TEST_F(BitmapFontTest, ReadsEachFileOncePerProcess) {
    std::shared_ptr<const BitmapFont> first = BitmapFont::load("test.fnt");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(BitmapFont::load("test.fnt"), first);
    EXPECT_EQ(BitmapFont::load(kFixtures + "/test.fnt"), first) << "keyed by the full path";
    BitmapFont::purgeCache();
    std::shared_ptr<const BitmapFont> again = BitmapFont::load("test.fnt");
    ASSERT_NE(again, nullptr);
    // Holding on to first matters here: while it lives its address can't be reused, so a different
    // pointer proves that the file was read again.
    EXPECT_NE(again, first);
    EXPECT_EQ(first->getGlyphCount(), 14u) << "a font in use outlives the purge";
}

// Two pictures share the name page.png. The glyph reaches to 40 + 20 = 60, which fits the 64 x 64
// one beside the font but not the 32 x 32 one on the search path, so picking the wrong page would
// fail the load. It also passes the header's scaleH of 32, so the limit is the real picture's
// size, not the header's.
TEST_F(BitmapFontTest, FindsPagesBesideTheFontBeforeTheSearchPaths) {
    fs::create_directories(dataDir() + "/sub");
    writePicture("sub/page.png", 64, 64);
    writePicture("page.png", 32, 32);
    std::string font = fontWith("chars count=1\nchar id=65 x=40 y=40 width=20 height=20 "
                                "xoffset=0 yoffset=0 xadvance=20\n");
    size_t at = font.find("test.png");
    // Both names are 8 characters long, and the first match is in the page line.
    font.replace(at, 8, "page.png");
    std::string beside = write("sub/beside.fnt", font);
    // No test.png lies in this folder, which forces the fallback. A font with 'chars count=0' is
    // accepted.
    std::string elsewhere = write("other/elsewhere.fnt", fontWith("chars count=0\n"));

    std::shared_ptr<const BitmapFont> near = BitmapFont::load(beside);
    ASSERT_NE(near, nullptr) << "the 64 x 64 page beside it holds the glyph at (40, 40)";
    EXPECT_EQ(fs::path(near->getPagePath(0)), fs::path(dataDir()) / "sub/page.png");
    std::shared_ptr<const BitmapFont> far = BitmapFont::load(elsewhere);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(fs::path(far->getPagePath(0)), fs::path(kFixtures) / "test.png")
        << "not beside it, so found through the file search";
    EXPECT_EQ(fontErrors(), 0);
}

// One text gathers what a reader should put up with: a byte order mark, CRLF line ends, a blank
// line, unknown keys and lines, pages out of order and an unquoted file name. The glyph 128512
// lies above 65535, so code points mustn't be cut to 16 bits.
TEST_F(BitmapFontTest, ParsesTextWithoutLoadingPages) {
    std::string error;
    std::shared_ptr<BitmapFont> font = BitmapFont::parse(
        "\xEF\xBB\xBFinfo face=\"A Face\" size=-24 padding=0,0,0,0\r\n"
        "common lineHeight=30 base=24 scaleW=256 scaleH=256 pages=2 newKey=7\r\n"
        "page id=1 file=\"two words.png\"\r\n"
        "page id=0 file=one.png\r\n"
        "\r\n"
        "someFutureLine whatever=1\r\n"
        "chars count=4\r\n"
        "char id=-1 x=0 y=0 width=5 height=5 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\r\n"
        "char id=128512 x=10 y=0 width=20 height=20 xoffset=0 yoffset=2 xadvance=22 page=1\r\n"
        "char id=233 x=0 y=0 width=9 height=14 xoffset=-1 yoffset=6 xadvance=10 page=0\r\n"
        "char id=101 x=20 y=0 width=9 height=10 xoffset=1 yoffset=10 xadvance=10\r\n"
        "kernings count=1\r\n"
        "kerning first=233 second=128512 amount=-3\r\n",
        "inline.fnt", error);
    ASSERT_NE(font, nullptr) << error;
    EXPECT_EQ(font->getFace(), "A Face");
    EXPECT_EQ(font->getSize(), -24) << "a negative size is how the tool marks cell height";
    EXPECT_EQ(font->getLineHeight(), 30);
    ASSERT_EQ(font->getPageCount(), 2);
    EXPECT_EQ(font->getPageFile(1), "two words.png");
    EXPECT_EQ(font->getPageFile(0), "one.png");
    EXPECT_EQ(font->getPagePath(0), "") << "parsing loads no page";
    EXPECT_EQ(font->getPageTexture(0), nullptr);
    // The skipped line still counts towards 'chars count=4': the count is compared with the lines
    // read, not with the glyphs kept.
    EXPECT_EQ(font->getGlyphCount(), 3u) << "the id -1 stand-in glyph is skipped";
    ASSERT_NE(font->getGlyph(128512), nullptr);
    EXPECT_EQ(font->getGlyph(128512)->page, 1);
    ASSERT_NE(font->getGlyph(233), nullptr);
    EXPECT_EQ(font->getGlyph(233)->xOffset, -1);
    ASSERT_NE(font->getGlyph('e'), nullptr);
    // The letter e is code point 101, whose line above leaves out the page key.
    EXPECT_EQ(font->getGlyph('e')->page, 0) << "page defaults to 0";
    EXPECT_EQ(font->getKerning(233, 128512), -3);
    EXPECT_EQ(fontErrors(), 0) << "parse reports through its error text, not the log";
}

// One bad font and the error it must give. The text is a std::string because the binary case holds
// zero bytes, where a C string would end; that case passes its length of 8 for the same reason.
struct MalformedCase {
    const char* label;
    std::string text;
    const char* place; // ":LINE:" or "" when the message has no line
    const char* message;
};

TEST_F(BitmapFontTest, AMalformedFontGivesOneErrorLineNamingTheFileAndPlace) {
    // The valid rest of a char line, shared so that each case breaks one thing only.
    const std::string glyph = "xoffset=0 yoffset=0 xadvance=5";
    const MalformedCase cases[] = {
        {"empty", "", ":1:", "no 'common' line"},
        {"no common", "info face=x size=3\n", ":1:", "no 'common' line"},
        {"binary", std::string("BMF\x03\x01\x00\x00\x00", 8), ":1:", "binary BMFont"},
        {"xml", "<?xml version=\"1.0\"?>\n<font>\n", ":1:", "XML BMFont"},
        {"page first", "page id=0 file=\"test.png\"\ncommon lineHeight=20 pages=1\n",
         ":1:", "before the 'common' line"},
        {"two commons", fontWith("common lineHeight=20 pages=1\n"), ":4:", "second 'common'"},
        {"no pages", "common lineHeight=20 base=16 pages=0\n", ":1:", "'pages=0' is out of range"},
        {"zero line height", "common lineHeight=0 pages=1\npage id=0 file=test.png\n",
         ":1:", "'lineHeight=0' is out of range"},
        {"page id out of range", fontWith("page id=1 file=x.png\n"),
         ":4:", "'id=1' is out of range"},
        {"page twice", fontWith("page id=0 file=x.png\n"), ":4:", "given twice"},
        {"page missing", "common lineHeight=20 pages=2\npage id=0 file=test.png\n",
         ":1:", "page 1 of 2 has no 'page' line"},
        {"page without file", "common lineHeight=20 pages=1\npage id=0\n",
         ":2:", "'page' has no 'file'"},
        {"unterminated quote", "common lineHeight=20 pages=1\npage id=0 file=\"test.png\n",
         ":2:", "no closing quote"},
        {"not key=value", fontWith("chars count=1\nchar id=65 x\n"), ":5:", "'x' is not key=value"},
        {"not a number",
         fontWith("chars count=1\nchar id=65 x=1O y=0 width=1 height=1 " + glyph + "\n"),
         ":5:", "'x=1O' is not a whole number"},
        {"negative width",
         fontWith("chars count=1\nchar id=65 x=0 y=0 width=-3 height=1 " + glyph + "\n"),
         ":5:", "'width=-3' is out of range"},
        {"negative advance",
         fontWith("chars count=1\nchar id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 "
                  "xadvance=-5\n"),
         ":5:", "'xadvance=-5' is out of range"},
        {"code point too large",
         fontWith("chars count=1\nchar id=1114112 x=0 y=0 width=1 height=1 " + glyph + "\n"),
         ":5:", "'id=1114112' is out of range"},
        {"missing key", fontWith("chars count=1\nchar id=65 x=0 y=0 width=1 height=1\n"),
         ":5:", "'char' has no 'xoffset'"},
        {"glyph on a page that is not there",
         fontWith("chars count=1\nchar id=65 x=0 y=0 width=1 height=1 " + glyph + " page=2\n"),
         ":5:", "'page=2' is out of range"},
        {"absurd char count", fontWith("chars count=100000000\n"),
         ":4:", "'count=100000000' is out of range"},
        {"absurd kerning count", fontWith("kernings count=99999999999\n"), ":4:", "out of range"},
        {"cut short",
         fontWith("chars count=3\nchar id=65 x=0 y=0 width=1 height=1 " + glyph +
                  "\nchar id=66 x=0 y=0 width=1 height=1 " + glyph + "\n"),
         ":4:", "'chars count=3' but 2 'char' lines follow"},
        {"kernings cut short", fontWith("kernings count=2\nkerning first=65 second=66 amount=1\n"),
         ":4:", "'kernings count=2' but 1 'kerning' lines follow"},
        {"glyph twice",
         fontWith("chars count=2\nchar id=65 x=0 y=0 width=1 height=1 " + glyph +
                  "\nchar id=65 x=2 y=0 width=1 height=1 " + glyph + "\n"),
         ":6:", "char id=65 is given twice (first on line 5)"},
        {"glyph past its page",
         fontWith("chars count=1\nchar id=65 x=120 y=0 width=10 height=12 " + glyph + "\n"),
         ":5:", "reaches past its page 'test.png' (128 x 32 pixels)"},
        {"page not found", "common lineHeight=20 pages=1\npage id=0 file=\"nowhere.png\"\n", "",
         "page 0 'nowhere.png' is neither beside the font nor in the search paths"},
        {"page not a picture", "common lineHeight=20 pages=1\npage id=0 file=\"test.fnt\"\n", "",
         "test.fnt"},
    };
    // Numbers the files so that each case has its own path. With a shared name, the failure
    // remembered for the first case would answer for the rest.
    int index = 0;
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::string name = "bad" + std::to_string(index++) + ".fnt";
        std::string path = write(name, c.text);
        // Empties the log, so the counts below cover this case alone.
        clearLog();
        EXPECT_EQ(BitmapFont::load(name), nullptr);
        // An ASSERT, since the messages below call logLines().back(), which needs at least one
        // line.
        ASSERT_EQ(fontErrors(), 1);
        // The font is asked for by bare name, yet the error must give the full path, followed
        // directly by the line number where there is one.
        EXPECT_TRUE(logged("font: " + path + c.place)) << logLines().back();
        EXPECT_TRUE(logged(c.message)) << logLines().back();
        EXPECT_EQ(BitmapFont::load(name), nullptr);
        EXPECT_EQ(fontErrors(), 1) << "a bad file is reported once, not on every request";
    }
}

// With no file found there is no path to report, so the message quotes the name as requested. Two
// requests give one line: a failed search is remembered just like a malformed file.
TEST_F(BitmapFontTest, AMissingFontIsReportedOnceByName) {
    EXPECT_EQ(BitmapFont::load("absent.fnt"), nullptr);
    EXPECT_EQ(BitmapFont::load("absent.fnt"), nullptr);
    EXPECT_EQ(countLogged("font: cannot find 'absent.fnt'"), 1);
}

TEST_F(BitmapFontTest, AFontWhosePageTheTextureCacheDroppedUploadsItAgain) {
    std::shared_ptr<const BitmapFont> font = BitmapFont::load("test.fnt");
    ASSERT_NE(font, nullptr);
    director()->reset(); // empties the texture cache, the font stays cached
    // The font is not loaded again: the object already held must bring its page back when asked
    // for the texture.
    Texture2D* page = font->getPageTexture(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getPixelsWide(), 128);
    EXPECT_EQ(fontErrors(), 0);
}
