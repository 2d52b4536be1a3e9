/*
 * Turns a text-format BMFont description into a glyph and kerning table, loads the page pictures
 * it names, and shares the result between callers. Loading first resolves the name to a full path
 * and consults the font cache; on a miss it parses the text, then loads the pages, and stores the
 * font once both succeed. Parsing must come first, because page loading relies on the page names,
 * glyph rectangles and line numbers it leaves behind. Failures are remembered beside the fonts
 * until the cache is purged. Lookups then read the sorted glyphs and the kerning map, and page
 * textures are fetched again through the texture cache.
 */
#include "engine/assets/BitmapFont.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <numeric>
#include <unordered_set>

namespace engine {

namespace {

// The end of the Unicode range. It fits well within 32 bits, which lets two ids share one 64-bit
// kerning key.
constexpr long MAX_CODE_POINT = 0x10FFFF;

// Both views point into the text being parsed, so a field must not outlive that text; whatever the
// font keeps is copied into a std::string.
struct Field {
    std::string_view key;
    std::string_view value;
};

// Line ends are not blanks here: parse cuts lines at '\n' and drops a trailing '\r' before the
// fields are split.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Long hostile tokens stay readable in a message.
std::string shown(std::string_view text) {
    // A text of 41 characters is cut to its first 40 plus the three dots; one of exactly 40 is
    // shown whole.
    constexpr size_t limit = 40;
    return text.size() <= limit ? std::string(text) : std::string(text.substr(0, limit)) + "...";
}

// Splits the rest of a line into key=value fields; a value may be quoted to hold spaces.
bool splitFields(std::string_view rest, std::vector<Field>& fields, std::string& what) {
    // The caller reuses one vector for all lines, so the previous line's fields have to go first.
    // After a failure it may hold the fields read before the bad one.
    fields.clear();
    size_t i = 0, n = rest.size();
    while (true) {
        while (i < n && isBlank(rest[i])) {
            ++i;
        }
        // The one successful way out, reached also when nothing follows the tag, which gives an
        // empty list.
        if (i == n) {
            return true;
        }
        size_t start = i;
        while (i < n && !isBlank(rest[i]) && rest[i] != '=') {
            ++i;
        }
        std::string_view key = rest.substr(start, i - start);
        // The key ended at a blank or at the end of the line instead of at '='. So "size = 3"
        // fails at 'size': no blank is accepted before the equals sign.
        if (i == n || rest[i] != '=') {
            what = "'" + shown(key) + "' is not key=value";
            return false;
        }
        if (key.empty()) {
            what = "a value without a key";
            return false;
        }
        ++i;
        std::string_view value;
        if (i < n && rest[i] == '"') {
            // The value runs to the next quote and has no escapes: face="My Font" gives My Font,
            // without its quotes.
            size_t close = rest.find('"', i + 1);
            if (close == std::string_view::npos) {
                what = "the quoted value of '" + shown(key) + "' has no closing quote";
                return false;
            }
            value = rest.substr(i + 1, close - i - 1);
            // Scanning resumes right behind the closing quote, so a="x"b=1 yields two fields even
            // without a blank between them.
            i = close + 1;
        } else {
            // An unquoted value ends only at a blank. It may contain '=' (a=b=c gives the value
            // b=c) or be empty, which readInt later rejects for numbers.
            start = i;
            while (i < n && !isBlank(rest[i])) {
                ++i;
            }
            value = rest.substr(start, i - start);
        }
        fields.push_back({key, value});
    }
}

// The last field of that key (tools that repeat a key mean the later one), or null.
const Field* findField(const std::vector<Field>& fields, std::string_view key) {
    // Walking backwards makes the later duplicate win: for "x=1 x=5" the field with 5 is returned.
    for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
        if (it->key == key) {
            return &*it;
        }
    }
    return nullptr;
}

// Reads a whole number within [low, high]. A missing optional key leaves out untouched.
bool readInt(const std::vector<Field>& fields, std::string_view tag, std::string_view key, long low,
             long high, bool required, long& out, std::string& what) {
    const Field* field = findField(fields, key);
    if (!field) {
        if (required) {
            what = "'" + std::string(tag) + "' has no '" + std::string(key) + "'";
        }
        // A missing optional key counts as success, so the default the caller put in out stays in
        // force.
        return !required;
    }
    long value = 0;
    const char* first = field->value.data();
    const char* last = first + field->value.size();
    // from_chars takes no leading blank or plus sign and stops at the first character that doesn't
    // fit. Comparing end with last therefore rejects "12px", which would otherwise read as 12. A
    // number too large for long sets status and gets the same message.
    auto [end, status] = std::from_chars(first, last, value);
    if (status != std::errc() || end != last || field->value.empty()) {
        what = "'" + std::string(key) + "=" + shown(field->value) + "' is not a whole number";
        return false;
    }
    // Both bounds are inclusive. Since out is written only after this check, a rejected value
    // never reaches the caller.
    if (value < low || value > high) {
        what = "'" + std::string(key) + "=" + shown(field->value) + "' is out of range (" +
               std::to_string(low) + " to " + std::to_string(high) + ")";
        return false;
    }
    out = value;
    return true;
}

// substr clamps the length, so a text shorter than the prefix simply compares unequal.
bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The page's texture from the cache, or decoded and uploaded under its full path (the key the
// cache itself uses for files), so the font's error line is the only one.
Texture2D* uploadPage(const std::string& path, std::string& error) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    // A page already in the cache costs no file read or decoding. Both loadPages and
    // getPageTexture come through here.
    if (Texture2D* texture = cache->getTextureForKey(path)) {
        return texture;
    }
    bool ok = false;
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(path, &ok);
    if (!ok) {
        error = "cannot read the file";
        return nullptr;
    }
    Image image;
    if (!image.decode(bytes, error)) {
        return nullptr;
    }
    Texture2D* texture = cache->addImage(image, path);
    if (!texture) {
        error = "the renderer refused the picture";
    }
    return texture;
}

struct FontCache {
    std::unordered_map<std::string, std::shared_ptr<const BitmapFont>> fonts; // by full path
    std::unordered_set<std::string> failed; // names not found, full paths that did not load
};

// Built on first use and shared by load and purgeCache, so it does not depend on the order in
// which statics are initialized.
FontCache& fontCache() {
    static FontCache cache;
    return cache;
}

} // namespace

// Reads the text in one pass, then checks what only the whole file can show: missing pages, wrong
// counts and repeated glyph ids. Any failure returns null with error as "name:line: reason", and
// the half-filled font is dropped. No file is touched here; the pages are left to loadPages.
std::shared_ptr<BitmapFont> BitmapFont::parse(std::string_view text, const std::string& name,
                                              std::string& error) {
    error.clear();
    size_t lineNumber = 0;
    // Returning nullptr converts to the empty shared_ptr, so each check can report and leave in
    // one statement.
    auto fail = [&](size_t line, const std::string& what) {
        error = name + ":" + std::to_string(line) + ": " + what;
        return nullptr;
    };
    if (text.size() > MAX_FILE_BYTES) {
        return fail(1, "the file is larger than " + std::to_string(MAX_FILE_BYTES) + " bytes");
    }
    if (startsWith(text, "BMF")) {
        return fail(1, "a binary BMFont file; export the text format instead");
    }
    // The UTF-8 byte order mark must go before the next test and the first tag, or it would hide a
    // '<' and make the first line's tag unknown.
    if (startsWith(text, "\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    if (startsWith(text, "<")) {
        return fail(1, "an XML BMFont file; export the text format instead");
    }

    auto font = std::make_shared<BitmapFont>();
    // Lines are numbered from 1, so 0 can mean that no 'common' line has been seen.
    size_t commonLine = 0;
    std::vector<char> pageSeen;
    // -1 means not declared, which differs from a declared count of 0: the latter still requires
    // that no such lines appear.
    long charsDeclared = -1, kerningsDeclared = -1;
    size_t charsLine = 0, kerningsLine = 0;
    long charLines = 0, kerningLines = 0;
    std::vector<Field> fields;
    std::string what;

    size_t position = 0;
    while (position < text.size()) {
        size_t end = text.find('\n', position);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(position, end - position);
        // For a last line without '\n' this steps one past the size, which ends the loop.
        position = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        size_t start = 0;
        while (start < line.size() && isBlank(line[start])) {
            ++start;
        }
        size_t tagEnd = start;
        while (tagEnd < line.size() && !isBlank(line[tagEnd])) {
            ++tagEnd;
        }
        std::string_view tag = line.substr(start, tagEnd - start);
        bool known = tag == "info" || tag == "common" || tag == "page" || tag == "chars" ||
                     tag == "char" || tag == "kernings" || tag == "kerning";
        if (!known) {
            continue; // blank lines, and lines of newer tools we do not use
        }
        // Runs after the tag test, so a line with an unknown tag cannot fail the file, whatever
        // its fields look like.
        if (!splitFields(line.substr(tagEnd), fields, what)) {
            return fail(lineNumber, what);
        }
        // The 'common' line sizes the page lists, and both of these tags check their page number
        // against that size.
        bool needsCommon = tag == "page" || tag == "char";
        if (needsCommon && commonLine == 0) {
            return fail(lineNumber, "'" + std::string(tag) + "' comes before the 'common' line");
        }

        if (tag == "info") {
            if (const Field* face = findField(fields, "face")) {
                font->face_ = std::string(face->value);
            }
            // Without a 'size' field the font's size becomes 0. Negative sizes are accepted as
            // well.
            long size = 0;
            if (!readInt(fields, tag, "size", -MAX_COORDINATE, MAX_COORDINATE, false, size, what)) {
                return fail(lineNumber, what);
            }
            font->size_ = static_cast<int>(size);
        } else if (tag == "common") {
            if (commonLine != 0) {
                return fail(lineNumber, "a second 'common' line (the first is line " +
                                            std::to_string(commonLine) + ")");
            }
            commonLine = lineNumber;
            long lineHeight = 0, pages = 0, unused = 0;
            // The chain stops at the first failure, so what describes that field. The two scale
            // values are range-checked when present and then dropped; loadPages measures glyphs
            // against the real textures.
            if (!readInt(fields, tag, "lineHeight", 1, MAX_COORDINATE, true, lineHeight, what) ||
                !readInt(fields, tag, "pages", 1, MAX_PAGES, true, pages, what) ||
                !readInt(fields, tag, "scaleW", 1, MAX_COORDINATE, false, unused, what) ||
                !readInt(fields, tag, "scaleH", 1, MAX_COORDINATE, false, unused, what)) {
                return fail(lineNumber, what);
            }
            // Serves as the default: readInt leaves it alone when 'base' is absent, which puts the
            // base at the full line height.
            long base = lineHeight;
            if (!readInt(fields, tag, "base", 0, MAX_COORDINATE, false, base, what)) {
                return fail(lineNumber, what);
            }
            font->lineHeight_ = static_cast<float>(lineHeight);
            font->base_ = static_cast<float>(base);
            // The three lists are indexed by page id and keep equal lengths, so an id that passes
            // the range check is valid in each of them.
            font->pageFiles_.assign(static_cast<size_t>(pages), std::string());
            font->pagePaths_.assign(static_cast<size_t>(pages), std::string());
            pageSeen.assign(static_cast<size_t>(pages), 0);
        } else if (tag == "page") {
            long id = 0;
            // With pages=2 the highest id is 1, so a 'page' line with id=2 is refused.
            long last = static_cast<long>(pageSeen.size()) - 1;
            if (!readInt(fields, tag, "id", 0, last, true, id, what)) {
                return fail(lineNumber, what + "; the 'common' line declares " +
                                            std::to_string(pageSeen.size()) + " page(s)");
            }
            if (pageSeen[static_cast<size_t>(id)]) {
                return fail(lineNumber, "page id=" + std::to_string(id) + " is given twice");
            }
            const Field* file = findField(fields, "file");
            // loadPages takes the first character of the name, so an empty one must not get
            // through.
            if (!file || file->value.empty()) {
                return fail(lineNumber, "'page' has no 'file'");
            }
            pageSeen[static_cast<size_t>(id)] = 1;
            font->pageFiles_[static_cast<size_t>(id)] = std::string(file->value);
        } else if (tag == "chars" || tag == "kernings") {
            bool chars = tag == "chars";
            // The reference lets both header tags share this code; writing to declared below sets
            // the matching outer counter.
            long& declared = chars ? charsDeclared : kerningsDeclared;
            if (declared >= 0) {
                return fail(lineNumber, "a second '" + std::string(tag) + "' line");
            }
            long count = 0;
            // The limit also caps the reservations below, so a huge declared count is refused
            // before any memory is set aside for it.
            long limit = chars ? MAX_GLYPHS : MAX_KERNINGS;
            if (!readInt(fields, tag, "count", 0, limit, true, count, what)) {
                return fail(lineNumber, what);
            }
            declared = count;
            (chars ? charsLine : kerningsLine) = lineNumber;
            if (chars) {
                font->glyphs_.reserve(static_cast<size_t>(count));
                font->glyphLines_.reserve(static_cast<size_t>(count));
            } else {
                font->kernings_.reserve(static_cast<size_t>(count));
            }
        } else if (tag == "char") {
            // Counted before the id is looked at, so skipped lines with id=-1 still count towards
            // the declared total. The cap holds even without a 'chars' line.
            if (++charLines > MAX_GLYPHS) {
                return fail(lineNumber, "more than " + std::to_string(MAX_GLYPHS) + " glyphs");
            }
            long id = 0, x = 0, y = 0, width = 0, height = 0, xOffset = 0, yOffset = 0;
            long xAdvance = 0, page = 0;
            long lastPage = static_cast<long>(pageSeen.size()) - 1;
            const long m = MAX_COORDINATE;
            // Width and height may be 0, as for a space that only advances the pen. Offsets may be
            // negative, and a missing 'page' means page 0.
            if (!readInt(fields, tag, "id", -1, MAX_CODE_POINT, true, id, what) ||
                !readInt(fields, tag, "x", 0, m, true, x, what) ||
                !readInt(fields, tag, "y", 0, m, true, y, what) ||
                !readInt(fields, tag, "width", 0, m, true, width, what) ||
                !readInt(fields, tag, "height", 0, m, true, height, what) ||
                !readInt(fields, tag, "xoffset", -m, m, true, xOffset, what) ||
                !readInt(fields, tag, "yoffset", -m, m, true, yOffset, what) ||
                !readInt(fields, tag, "xadvance", 0, m, true, xAdvance, what) ||
                !readInt(fields, tag, "page", 0, lastPage, false, page, what)) {
                return fail(lineNumber, what);
            }
            if (id < 0) {
                continue; // the tool's stand-in for missing glyphs; we skip those instead
            }
            Glyph glyph;
            glyph.id = static_cast<uint32_t>(id);
            glyph.rect = Rect(static_cast<float>(x), static_cast<float>(y),
                              static_cast<float>(width), static_cast<float>(height));
            glyph.xOffset = static_cast<float>(xOffset);
            glyph.yOffset = static_cast<float>(yOffset);
            glyph.xAdvance = static_cast<float>(xAdvance);
            glyph.page = static_cast<int>(page);
            font->glyphs_.push_back(glyph);
            // Kept parallel to glyphs_, so that later errors about a glyph can name its line.
            font->glyphLines_.push_back(static_cast<int>(lineNumber));
        } else if (tag == "kerning") {
            if (++kerningLines > MAX_KERNINGS) {
                return fail(lineNumber,
                            "more than " + std::to_string(MAX_KERNINGS) + " kerning pairs");
            }
            long first = 0, second = 0, amount = 0;
            if (!readInt(fields, tag, "first", 0, MAX_CODE_POINT, true, first, what) ||
                !readInt(fields, tag, "second", 0, MAX_CODE_POINT, true, second, what) ||
                !readInt(fields, tag, "amount", -MAX_COORDINATE, MAX_COORDINATE, true, amount,
                         what)) {
                return fail(lineNumber, what);
            }
            // The first id fills the high 32 bits and the second the low ones: 65 and 86 give 65 *
            // 2^32 + 86, while 86 and 65 give another key, as order matters in kerning. The cast
            // must precede the shift, because long may have only 32 bits. getKerning builds the
            // same key.
            uint64_t key = static_cast<uint64_t>(first) << 32 | static_cast<uint64_t>(second);
            // A repeated pair is no error: the later amount replaces the earlier one, though both
            // lines count towards the total.
            font->kernings_[key] = static_cast<float>(amount);
        }
    }

    if (commonLine == 0) {
        // An empty text never enters the loop, so its line number of 0 is raised to 1.
        return fail(std::max<size_t>(lineNumber, 1),
                    "no 'common' line; is this a BMFont text file?");
    }
    for (size_t page = 0; page < pageSeen.size(); ++page) {
        if (!pageSeen[page]) {
            return fail(commonLine, "page " + std::to_string(page) + " of " +
                                        std::to_string(pageSeen.size()) + " has no 'page' line");
        }
    }
    // A count that disagrees with the lines means a cut or spliced file.
    if (charsDeclared >= 0 && charLines != charsDeclared) {
        return fail(charsLine, "'chars count=" + std::to_string(charsDeclared) + "' but " +
                                   std::to_string(charLines) + " 'char' lines follow");
    }
    if (kerningsDeclared >= 0 && kerningLines != kerningsDeclared) {
        return fail(kerningsLine, "'kernings count=" + std::to_string(kerningsDeclared) + "' but " +
                                      std::to_string(kerningLines) + " 'kerning' lines follow");
    }

    // Sort glyphs by id, keeping each one's line beside it.
    std::vector<size_t> order(font->glyphs_.size());
    // Indexes are sorted instead of glyphs, so one order serves both lists: ids 66, 65 give the
    // order 1, 0.
    std::iota(order.begin(), order.end(), size_t{0});
    // Stability keeps glyphs of equal id in file order, so the message below names the earlier
    // line as the first.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return font->glyphs_[a].id < font->glyphs_[b].id; });
    std::vector<Glyph> glyphs;
    std::vector<int> lines;
    glyphs.reserve(order.size());
    lines.reserve(order.size());
    for (size_t index : order) {
        // After sorting, equal ids are neighbours, so comparing with the last glyph kept finds
        // every repeat.
        if (!glyphs.empty() && glyphs.back().id == font->glyphs_[index].id) {
            return fail(static_cast<size_t>(font->glyphLines_[index]),
                        "char id=" + std::to_string(glyphs.back().id) +
                            " is given twice (first on line " + std::to_string(lines.back()) + ")");
        }
        glyphs.push_back(font->glyphs_[index]);
        lines.push_back(font->glyphLines_[index]);
    }
    font->glyphs_ = std::move(glyphs);
    font->glyphLines_ = std::move(lines);
    // Positions are stored plus one, leaving 0 for "no glyph": if the space (id 32) is sorted
    // first, its entry becomes 1. Sorted ids allow stopping at the first one from 128 up. This
    // must follow the sort, since sorting moves the glyphs.
    for (size_t i = 0; i < font->glyphs_.size() && font->glyphs_[i].id < 128; ++i) {
        font->asciiIndex_[font->glyphs_[i].id] = static_cast<int32_t>(i + 1);
    }
    return font;
}

// Finds and uploads each page, recording its path, then checks that the glyphs lie within their
// pages. Works on a parsed font, and stops with false and a message at the first problem.
bool BitmapFont::loadPages(const std::string& fntPath, std::string& error) {
    size_t slash = fntPath.rfind('/');
    // The slash is kept, so "fonts/a.fnt" with page "a.png" gives "fonts/a.png". A path without a
    // slash gives an empty folder.
    std::string folder = slash == std::string::npos ? "" : fntPath.substr(0, slash + 1);
    std::vector<Size> sizes(pageFiles_.size());
    for (size_t page = 0; page < pageFiles_.size(); ++page) {
        const std::string& file = pageFiles_[page];
        // Beside the font first, then wherever the file search finds it.
        std::string path = file.front() == '/' ? file : folder + file;
        // Selects the overload that reports through a code instead of throwing; a path that cannot
        // be examined counts as not found and goes to the search.
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(path, ignored)) {
            path = FileUtils::getInstance()->fullPathForFilename(file);
        }
        if (path.empty()) {
            error = fntPath + ": page " + std::to_string(page) + " '" + file +
                    "' is neither beside the font nor in the search paths";
            return false;
        }
        std::string why;
        Texture2D* texture = uploadPage(path, why);
        if (!texture) {
            error = fntPath + ": page " + std::to_string(page) + " '" + path + "': " + why;
            return false;
        }
        sizes[page] = texture->getContentSize();
        // Stored only once the texture exists. getPageTexture returns null for a page whose path
        // is still empty.
        pagePaths_[page] = path;
    }
    for (size_t i = 0; i < glyphs_.size(); ++i) {
        const Glyph& glyph = glyphs_[i];
        const Size& size = sizes[static_cast<size_t>(glyph.page)];
        // The comparison is strict, so a glyph may end exactly on the edge: on a page 256 wide, a
        // right edge of 256 passes and 260 fails.
        if (glyph.rect.getMaxX() > size.width || glyph.rect.getMaxY() > size.height) {
            error = fntPath + ":" + std::to_string(glyphLines_[i]) +
                    ": char id=" + std::to_string(glyph.id) + " reaches past its page '" +
                    pageFiles_[static_cast<size_t>(glyph.page)] + "' (" +
                    std::to_string(static_cast<int>(size.width)) + " x " +
                    std::to_string(static_cast<int>(size.height)) + " pixels)";
            return false;
        }
    }
    return true;
}

// Returns the shared font, or null after a failure. The cache is keyed by full path, so different
// names that resolve to the same path share one font.
std::shared_ptr<const BitmapFont> BitmapFont::load(const std::string& fntFile) {
    FontCache& cache = fontCache();
    std::string path = FileUtils::getInstance()->fullPathForFilename(fntFile);
    if (path.empty()) {
        // insert reports true only for a new entry, so a missing name is logged once. The name is
        // still searched for on each call, so this entry silences the message without blocking a
        // later success.
        if (cache.failed.insert(fntFile).second) {
            ENGINE_ERROR("font: cannot find '%s'", fntFile.c_str());
        }
        return nullptr;
    }
    auto cached = cache.fonts.find(path);
    if (cached != cache.fonts.end()) {
        return cached->second;
    }
    // Unlike a missing name, a file that was found but failed to load is not tried again until
    // purgeCache.
    if (cache.failed.count(path) != 0) {
        return nullptr;
    }
    auto fail = [&](const std::string& message) {
        cache.failed.insert(path);
        ENGINE_ERROR("font: %s", message.c_str());
        return nullptr;
    };
    bool ok = false;
    std::string text = FileUtils::getInstance()->getStringFromFile(path, &ok);
    if (!ok) {
        return fail(path + ": cannot read the file");
    }
    std::string error;
    std::shared_ptr<BitmapFont> font = parse(text, path, error);
    if (!font) {
        return fail(error);
    }
    // The font is still non-const here because the page paths are filled in; from the cache on it
    // is shared as const.
    if (!font->loadPages(path, error)) {
        return fail(error);
    }
    cache.fonts.emplace(path, font);
    return font;
}

// Fonts still held by callers stay alive through their shared_ptr; the next load builds a new one.
// Clearing the failures lets broken or missing files be tried and reported again. The texture
// cache is not touched.
void BitmapFont::purgeCache() {
    fontCache().fonts.clear();
    fontCache().failed.clear();
}

// Returns a pointer into the font's own list, or null when the font lacks the character; it must
// not outlive the font.
const BitmapFont::Glyph* BitmapFont::getGlyph(uint32_t codePoint) const {
    if (codePoint < 128) {
        int32_t index = asciiIndex_[codePoint];
        // Undoes the plus one from parse, so an entry of 1 means the glyph at position 0.
        return index != 0 ? &glyphs_[static_cast<size_t>(index - 1)] : nullptr;
    }
    // Binary search, which relies on the ids being sorted. It yields the first id not below the
    // one sought, so the equality test is needed: among 180 and 220, looking for 200 lands on 220
    // and must give null.
    auto found = std::lower_bound(glyphs_.begin(), glyphs_.end(), codePoint,
                                  [](const Glyph& glyph, uint32_t id) { return glyph.id < id; });
    return found != glyphs_.end() && found->id == codePoint ? &*found : nullptr;
}

// Order matters: the amount belongs to second following first. An unlisted pair gives 0, so
// callers can add the result without a check.
float BitmapFont::getKerning(uint32_t first, uint32_t second) const {
    if (kernings_.empty()) {
        return 0;
    }
    auto found = kernings_.find(static_cast<uint64_t>(first) << 32 | second);
    return found != kernings_.end() ? found->second : 0;
}

// Goes through uploadPage on each call instead of keeping a pointer, so a page no longer in the
// texture cache is read again from its stored path.
Texture2D* BitmapFont::getPageTexture(int page) const {
    // The range tests come before the path is indexed, so a page number out of range gives null
    // quietly, as does a page not loaded yet.
    if (page < 0 || page >= getPageCount() || pagePaths_[static_cast<size_t>(page)].empty()) {
        return nullptr;
    }
    const std::string& path = pagePaths_[static_cast<size_t>(page)];
    std::string error;
    Texture2D* texture = uploadPage(path, error);
    if (!texture) {
        ENGINE_ERROR("font: page '%s': %s", path.c_str(), error.c_str());
    }
    return texture;
}

} // namespace engine
