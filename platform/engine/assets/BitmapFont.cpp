/*
 * Reads a text font description, checks it strictly and serves glyph, kerning and page texture
 * lookups. load() finds the file, lets parse() build the font from its lines, then has loadPages()
 * fetch the pictures and check the glyphs against them; only a font that passes all of this is
 * cached, by full path. Parsing is a chain of steps sharing one ParseState, and the first failing
 * step ends it with a message naming file and line. Glyphs must be sorted before the ASCII index
 * is built, as the lookups rely on that order. Fonts keep page paths, not textures, and ask the
 * texture cache again at each use.
 */
#include "engine/assets/BitmapFont.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <numeric>
#include <unordered_set>

namespace engine {

namespace {

// The highest code point in Unicode.
constexpr long kMaxCodePoint = 0x10FFFF;

// Both parts are views into the font's text, so they are valid only while that text lives.
struct Field {
    std::string_view key;
    std::string_view value;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Long hostile tokens stay readable in a message.
std::string shown(std::string_view text) {
    // At most 43 characters come out: the first 40 and three dots.
    constexpr size_t limit = 40;
    return text.size() <= limit ? std::string(text) : std::string(text.substr(0, limit)) + "...";
}

// Splits the rest of a line into key=value fields; a value may be quoted to hold spaces.
bool splitFields(std::string_view rest, std::vector<Field>& fields, std::string& what) {
    // The vector is reused from line to line, so pointers from findField() end with the next call
    // here.
    fields.clear();
    size_t i = 0, n = rest.size();
    while (true) {
        while (i < n && isBlank(rest[i])) {
            ++i;
        }
        if (i == n) {
            return true;
        }
        size_t start = i;
        // The key ends at a blank or at '='. For "count =5" it ends at the blank, and the line is
        // refused as not key=value.
        while (i < n && !isBlank(rest[i]) && rest[i] != '=') {
            ++i;
        }
        std::string_view key = rest.substr(start, i - start);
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
            size_t close = rest.find('"', i + 1);
            if (close == std::string_view::npos) {
                what = "the quoted value of '" + shown(key) + "' has no closing quote";
                return false;
            }
            value = rest.substr(i + 1, close - i - 1);
            // Steps past the closing quote, so face="My Font" yields My Font without its quotes
            // and the scan goes on behind it.
            i = close + 1;
        } else {
            start = i;
            // An unquoted value may be empty: "file=" gives an empty view, which readInt() and
            // readPage() turn down themselves.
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
    // Searches from the back, so for "x=1 x=5" the 5 counts.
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
    // A missing optional key is a success that keeps the caller's default, but a key that is
    // present must be valid even when optional.
    const Field* field = findField(fields, key);
    if (!field) {
        if (required) {
            what = "'" + std::string(tag) + "' has no '" + std::string(key) + "'";
        }
        return !required;
    }
    long value = 0;
    const char* first = field->value.data();
    const char* last = first + field->value.size();
    auto [end, status] = std::from_chars(first, last, value);
    // The whole value must be used up: "12px" stops at the p and is refused, as are "1.5" and a
    // number too big for long.
    if (status != std::errc() || end != last || field->value.empty()) {
        what = "'" + std::string(key) + "=" + shown(field->value) + "' is not a whole number";
        return false;
    }
    if (value < low || value > high) {
        what = "'" + std::string(key) + "=" + shown(field->value) + "' is out of range (" +
               std::to_string(low) + " to " + std::to_string(high) + ")";
        return false;
    }
    out = value;
    return true;
}

// A text shorter than the prefix compares unequal, so no length check is needed.
bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The page's texture from the cache, or decoded and uploaded under its full path (the key the
// cache itself uses for files), so the font's error line is the only one.
std::function<TextureCache*()>& textureSource() {
    // Empty until setTextureSource() is called; uploadPage() tests for that before calling it.
    static auto* source = new std::function<TextureCache*()>(); // never destroyed, as the context
    return *source;
}

Texture2D* uploadPage(const std::string& path, std::string& error) {
    // The source is asked on each call instead of keeping its result, so a replaced or missing
    // cache is noticed at once.
    TextureCache* cache = textureSource() ? textureSource()() : nullptr;
    if (!cache) {
        error = "no texture cache to load its pages into";
        return nullptr;
    }
    // Fonts sharing a page picture share its texture, and loading a font again costs no second
    // decoding.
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
    // decode() puts its own reason into error, which is passed up as it is.
    if (!image.decode(bytes, error)) {
        return nullptr;
    }
    Texture2D* texture = cache->addImage(image, path);
    if (!texture) {
        error = "the renderer refused the picture";
    }
    return texture;
}

// Failures are kept as well, so a broken font is not parsed again and logs one error instead of
// one per call to load().
struct FontCache {
    std::unordered_map<std::string, std::shared_ptr<const BitmapFont>> fonts; // by full path
    std::unordered_set<std::string> failed; // names not found, full paths that did not load
};

FontCache& fontCache() {
    static FontCache cache;
    return cache;
}

} // namespace

// What parse() keeps while it reads one file's lines.
struct BitmapFont::ParseState {
    ParseState(const std::string& fileName, std::string& errorOut)
        : name(fileName), error(errorOut) {}

    // name and error belong to parse()'s caller; the state lives only within that call, so holding
    // references is enough.
    const std::string& name;
    std::string& error;
    size_t lineNumber = 0;
    // Line of the 'common' line, where 0 means none was read yet, as line numbers start at 1.
    size_t commonLine = 0;
    // One flag per declared page, and so also the page count that page ids are checked against.
    std::vector<char> pageSeen;
    // -1 means the file declares no count, which differs from declaring 0 and turns the final
    // comparison off.
    long charsDeclared = -1, kerningsDeclared = -1;
    size_t charsLine = 0, kerningsLine = 0;
    long charLines = 0, kerningLines = 0;
    std::string_view tag; // of the line being read
    std::vector<Field> fields;
    std::string what;

    // The line's whole number under key, within [low, high]; a missing optional key leaves out
    // untouched. On failure what says why.
    bool number(std::string_view key, long low, long high, bool required, long& out) {
        return readInt(fields, tag, key, low, high, required, out, what);
    }
    // Sets error to "NAME:LINE: what"; always false.
    bool fail(size_t line, const std::string& problem) {
        error = name + ":" + std::to_string(line) + ": " + problem;
        return false;
    }
    // The same, on the line being read, with the problem the field readers left in what.
    bool fail() { return fail(lineNumber, what); }
};

// Works on text alone and touches no files or textures, so pages have no paths until loadPages()
// runs. Returns null with error set at the first problem; error is empty on success.
std::shared_ptr<BitmapFont> BitmapFont::parse(std::string_view text, const std::string& name,
                                              std::string& error) {
    error.clear();
    ParseState state(name, error);
    if (!checkTextFormat(text, state)) {
        return nullptr;
    }
    auto font = std::make_shared<BitmapFont>();
    // The order matters: completeness can be judged only after the last line, and the index below
    // needs the sorted, duplicate-free glyphs.
    if (!font->readLines(text, state) || !font->checkCompleteness(state) ||
        !font->sortGlyphs(state)) {
        return nullptr;
    }
    font->indexAsciiGlyphs();
    return font;
}

// Takes text by reference because it cuts off a leading byte order mark, so readLines() starts at
// the first tag.
bool BitmapFont::checkTextFormat(std::string_view& text, ParseState& state) {
    if (text.size() > kMaxFileBytes) {
        return state.fail(1, "the file is larger than " + std::to_string(kMaxFileBytes) + " bytes");
    }
    if (startsWith(text, "BMF")) {
        return state.fail(1, "a binary BMFont file; export the text format instead");
    }
    // Removed before the XML test, as an XML file may start with the mark too.
    if (startsWith(text, "\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    if (startsWith(text, "<")) {
        return state.fail(1, "an XML BMFont file; export the text format instead");
    }
    return true;
}

bool BitmapFont::readLines(std::string_view text, ParseState& state) {
    size_t position = 0;
    while (position < text.size()) {
        size_t end = text.find('\n', position);
        // A last line without a newline still counts. position then lands past the end and stops
        // the loop.
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(position, end - position);
        position = end + 1;
        // Counts every line, including blank and unknown ones, so messages match what an editor
        // shows.
        ++state.lineNumber;
        // Files with Windows line ends would otherwise carry the '\r' into the last value and fail
        // as a number.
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
        state.tag = tag;
        bool known = tag == "info" || tag == "common" || tag == "page" || tag == "chars" ||
                     tag == "char" || tag == "kernings" || tag == "kerning";
        if (!known) {
            continue; // blank lines, and lines of newer tools we do not use
        }
        // Done after the tag test, so an unknown line in another format can't make the font fail.
        if (!splitFields(line.substr(tagEnd), state.fields, state.what)) {
            return state.fail();
        }
        // Both check page ids against the number of pages, which only 'common' provides. The other
        // tags may come earlier.
        bool needsCommon = tag == "page" || tag == "char";
        if (needsCommon && state.commonLine == 0) {
            return state.fail(state.lineNumber,
                              "'" + std::string(tag) + "' comes before the 'common' line");
        }
        if (!readLine(state)) {
            return false;
        }
    }
    return true;
}

bool BitmapFont::readLine(ParseState& state) {
    const std::string_view tag = state.tag;
    if (tag == "info") {
        return readInfo(state);
    }
    if (tag == "common") {
        return readCommon(state);
    }
    if (tag == "page") {
        return readPage(state);
    }
    if (tag == "chars" || tag == "kernings") {
        return readCount(state);
    }
    if (tag == "char") {
        return readChar(state);
    }
    // readLines() lets only seven tags through, so 'kerning' is what remains. A tag added there
    // needs a branch here.
    return readKerning(state);
}

bool BitmapFont::readInfo(ParseState& state) {
    if (const Field* face = findField(state.fields, "face")) {
        face_ = std::string(face->value);
    }
    long size = 0;
    // Negative sizes are accepted, as BMFont writes one when the size was matched to the character
    // height.
    if (!state.number("size", -kMaxCoordinate, kMaxCoordinate, false, size)) {
        return state.fail();
    }
    size_ = static_cast<int>(size);
    return true;
}

bool BitmapFont::readCommon(ParseState& state) {
    if (state.commonLine != 0) {
        return state.fail(state.lineNumber, "a second 'common' line (the first is line " +
                                                std::to_string(state.commonLine) + ")");
    }
    state.commonLine = state.lineNumber;
    long lineHeight = 0, pages = 0, unused = 0;
    // lineHeight and pages must be at least 1. scaleW and scaleH are checked for range but not
    // kept; loadPages() uses the real size of each texture.
    if (!state.number("lineHeight", 1, kMaxCoordinate, true, lineHeight) ||
        !state.number("pages", 1, kMaxPages, true, pages) ||
        !state.number("scaleW", 1, kMaxCoordinate, false, unused) ||
        !state.number("scaleH", 1, kMaxCoordinate, false, unused)) {
        return state.fail();
    }
    // Without a 'base' the baseline falls at the full line height.
    long base = lineHeight;
    if (!state.number("base", 0, kMaxCoordinate, false, base)) {
        return state.fail();
    }
    lineHeight_ = static_cast<float>(lineHeight);
    base_ = static_cast<float>(base);
    // Sized now so that 'page' lines may come in any order and store by id.
    pageFiles_.assign(static_cast<size_t>(pages), std::string());
    pagePaths_.assign(static_cast<size_t>(pages), std::string());
    state.pageSeen.assign(static_cast<size_t>(pages), 0);
    return true;
}

bool BitmapFont::readPage(ParseState& state) {
    std::vector<char>& pageSeen = state.pageSeen;
    long id = 0;
    // With 2 pages declared the ids run from 0 to 1.
    long last = static_cast<long>(pageSeen.size()) - 1;
    if (!state.number("id", 0, last, true, id)) {
        return state.fail(state.lineNumber, state.what + "; the 'common' line declares " +
                                                std::to_string(pageSeen.size()) + " page(s)");
    }
    if (pageSeen[static_cast<size_t>(id)]) {
        return state.fail(state.lineNumber, "page id=" + std::to_string(id) + " is given twice");
    }
    const Field* file = findField(state.fields, "file");
    // Refusing an empty name also lets loadPages() look at the first character without a check.
    if (!file || file->value.empty()) {
        return state.fail(state.lineNumber, "'page' has no 'file'");
    }
    pageSeen[static_cast<size_t>(id)] = 1;
    pageFiles_[static_cast<size_t>(id)] = std::string(file->value);
    return true;
}

bool BitmapFont::readCount(ParseState& state) {
    bool chars = state.tag == "chars";
    // A reference, so the one body below serves both tags and stores into the right count.
    long& declared = chars ? state.charsDeclared : state.kerningsDeclared;
    if (declared >= 0) {
        return state.fail(state.lineNumber, "a second '" + std::string(state.tag) + "' line");
    }
    long count = 0;
    // The limit is checked before anything is reserved, so a wild count in a small file can't
    // claim huge memory.
    long limit = chars ? kMaxGlyphs : kMaxKernings;
    if (!state.number("count", 0, limit, true, count)) {
        return state.fail();
    }
    declared = count;
    (chars ? state.charsLine : state.kerningsLine) = state.lineNumber;
    if (chars) {
        glyphs_.reserve(static_cast<size_t>(count));
        glyphLines_.reserve(static_cast<size_t>(count));
    } else {
        kernings_.reserve(static_cast<size_t>(count));
    }
    return true;
}

bool BitmapFont::readChar(ParseState& state) {
    // Counts lines, not glyphs kept, because the declared count includes the id=-1 line: 95 glyphs
    // and that line match count=96.
    if (++state.charLines > kMaxGlyphs) {
        return state.fail(state.lineNumber, "more than " + std::to_string(kMaxGlyphs) + " glyphs");
    }
    long id = 0, x = 0, y = 0, width = 0, height = 0, xOffset = 0, yOffset = 0;
    long xAdvance = 0, page = 0;
    long lastPage = static_cast<long>(state.pageSeen.size()) - 1;
    const long m = kMaxCoordinate;
    // Offsets may be negative, as a glyph can reach left of or above its place; positions, sizes
    // and the advance may not. A missing page means page 0.
    if (!state.number("id", -1, kMaxCodePoint, true, id) || !state.number("x", 0, m, true, x) ||
        !state.number("y", 0, m, true, y) || !state.number("width", 0, m, true, width) ||
        !state.number("height", 0, m, true, height) ||
        !state.number("xoffset", -m, m, true, xOffset) ||
        !state.number("yoffset", -m, m, true, yOffset) ||
        !state.number("xadvance", 0, m, true, xAdvance) ||
        !state.number("page", 0, lastPage, false, page)) {
        return state.fail();
    }
    if (id < 0) {
        return true; // the tool's stand-in for missing glyphs; we skip those instead
    }
    Glyph glyph;
    glyph.id = static_cast<uint32_t>(id);
    glyph.rect = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                      static_cast<float>(height));
    glyph.xOffset = static_cast<float>(xOffset);
    glyph.yOffset = static_cast<float>(yOffset);
    glyph.xAdvance = static_cast<float>(xAdvance);
    glyph.page = static_cast<int>(page);
    glyphs_.push_back(glyph);
    // Grows together with glyphs_, entry for entry, so later messages can name a glyph's line.
    glyphLines_.push_back(static_cast<int>(state.lineNumber));
    return true;
}

bool BitmapFont::readKerning(ParseState& state) {
    if (++state.kerningLines > kMaxKernings) {
        return state.fail(state.lineNumber,
                          "more than " + std::to_string(kMaxKernings) + " kerning pairs");
    }
    long first = 0, second = 0, amount = 0;
    if (!state.number("first", 0, kMaxCodePoint, true, first) ||
        !state.number("second", 0, kMaxCodePoint, true, second) ||
        !state.number("amount", -kMaxCoordinate, kMaxCoordinate, true, amount)) {
        return state.fail();
    }
    // Packs the pair into one key, first in the high half, so (65, 86) and (86, 65) stay apart.
    // getKerning() must build it the same way.
    uint64_t key = static_cast<uint64_t>(first) << 32 | static_cast<uint64_t>(second);
    // A repeated pair is allowed and the later amount wins. Both lines still count towards the
    // declared number.
    kernings_[key] = static_cast<float>(amount);
    return true;
}

bool BitmapFont::checkCompleteness(ParseState& state) const {
    if (state.commonLine == 0) {
        return state.fail(std::max<size_t>(state.lineNumber, 1),
                          "no 'common' line; is this a BMFont text file?");
    }
    const std::vector<char>& pageSeen = state.pageSeen;
    for (size_t page = 0; page < pageSeen.size(); ++page) {
        if (!pageSeen[page]) {
            return state.fail(state.commonLine, "page " + std::to_string(page) + " of " +
                                                    std::to_string(pageSeen.size()) +
                                                    " has no 'page' line");
        }
    }
    // A count that disagrees with the lines means a cut or spliced file.
    if (state.charsDeclared >= 0 && state.charLines != state.charsDeclared) {
        return state.fail(state.charsLine, "'chars count=" + std::to_string(state.charsDeclared) +
                                               "' but " + std::to_string(state.charLines) +
                                               " 'char' lines follow");
    }
    if (state.kerningsDeclared >= 0 && state.kerningLines != state.kerningsDeclared) {
        return state.fail(state.kerningsLine,
                          "'kernings count=" + std::to_string(state.kerningsDeclared) + "' but " +
                              std::to_string(state.kerningLines) + " 'kerning' lines follow");
    }
    return true;
}

bool BitmapFont::sortGlyphs(ParseState& state) {
    // Sort glyphs by id, keeping each one's line beside it.
    std::vector<size_t> order(glyphs_.size());
    // Sorts positions instead of the glyphs, so one order can rearrange both parallel vectors.
    std::iota(order.begin(), order.end(), size_t{0});
    // Stable, so glyphs with equal ids stay in file order and the message below names the earlier
    // line as the first.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return glyphs_[a].id < glyphs_[b].id; });
    std::vector<Glyph> glyphs;
    std::vector<int> lines;
    glyphs.reserve(order.size());
    lines.reserve(order.size());
    for (size_t index : order) {
        // After sorting, equal ids are neighbours, so comparing with the last glyph kept finds any
        // duplicate.
        if (!glyphs.empty() && glyphs.back().id == glyphs_[index].id) {
            return state.fail(static_cast<size_t>(glyphLines_[index]),
                              "char id=" + std::to_string(glyphs.back().id) +
                                  " is given twice (first on line " + std::to_string(lines.back()) +
                                  ")");
        }
        glyphs.push_back(glyphs_[index]);
        lines.push_back(glyphLines_[index]);
    }
    glyphs_ = std::move(glyphs);
    glyphLines_ = std::move(lines);
    return true;
}

void BitmapFont::indexAsciiGlyphs() {
    // Stores position + 1, leaving 0 to mean no glyph. Sorted ids let the loop end at the first
    // one from 128 up.
    for (size_t i = 0; i < glyphs_.size() && glyphs_[i].id < 128; ++i) {
        asciiIndex_[glyphs_[i].id] = static_cast<int32_t>(i + 1);
    }
}

bool BitmapFont::loadPages(const std::string& fntPath, std::string& error) {
    size_t slash = fntPath.rfind('/');
    // Keeps the slash, so "fonts/a.fnt" gives "fonts/". A bare file name gives an empty folder.
    std::string folder = slash == std::string::npos ? "" : fntPath.substr(0, slash + 1);
    // Sizes are gathered for all pages first, because the glyph check below may meet the pages in
    // any order.
    std::vector<Size> sizes(pageFiles_.size());
    for (size_t page = 0; page < pageFiles_.size(); ++page) {
        const std::string& file = pageFiles_[page];
        // Beside the font first, then wherever the file search finds it.
        std::string path = file.front() == '/' ? file : folder + file;
        // Takes the error that the lookup would otherwise throw; a path that can't be examined
        // counts as not there.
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
        // The resolved path is kept so getPageTexture() can find or reload the picture without
        // searching again.
        pagePaths_[page] = path;
    }
    for (size_t i = 0; i < glyphs_.size(); ++i) {
        const Glyph& glyph = glyphs_[i];
        const Size& size = sizes[static_cast<size_t>(glyph.page)];
        // A glyph may touch the edge: on a page 512 wide, x=500 with width 12 passes and width 13
        // fails.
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

std::shared_ptr<const BitmapFont> BitmapFont::load(const std::string& fntFile) {
    FontCache& cache = fontCache();
    // The full path is the cache key, so different names that lead to one file share one font.
    std::string path = FileUtils::getInstance()->fullPathForFilename(fntFile);
    if (path.empty()) {
        // insert() reports whether the name is new, so a missing font is logged once however often
        // it is asked for.
        if (cache.failed.insert(fntFile).second) {
            ENGINE_ERROR("font: cannot find '%s'", fntFile.c_str());
        }
        return nullptr;
    }
    auto cached = cache.fonts.find(path);
    if (cached != cache.fonts.end()) {
        return cached->second;
    }
    // A file that failed is not tried again until purgeCache(), even if it has changed on disk.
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
    // The font enters the cache only after this, so callers never get one with unloaded pages or
    // glyphs outside them.
    if (!font->loadPages(path, error)) {
        return fail(error);
    }
    cache.fonts.emplace(path, font);
    return font;
}

void BitmapFont::setTextureSource(std::function<TextureCache*()> textures) {
    // Loaded fonts need no change, since they hold paths and ask the new source at their next
    // getPageTexture().
    textureSource() = std::move(textures);
}

void BitmapFont::purgeCache() {
    // Fonts still held elsewhere live on through their shared pointers; the next load() reads the
    // file anew. Clearing the failures allows another try and another log line.
    fontCache().fonts.clear();
    fontCache().failed.clear();
}

const BitmapFont::Glyph* BitmapFont::getGlyph(uint32_t codePoint) const {
    // ASCII takes one array read. Other code points need a binary search, which relies on
    // sortGlyphs().
    if (codePoint < 128) {
        int32_t index = asciiIndex_[codePoint];
        // The pointer leads into glyphs_, so it is valid only as long as the font. Null means the
        // font lacks the character.
        return index != 0 ? &glyphs_[static_cast<size_t>(index - 1)] : nullptr;
    }
    auto found = std::lower_bound(glyphs_.begin(), glyphs_.end(), codePoint,
                                  [](const Glyph& glyph, uint32_t id) { return glyph.id < id; });
    // lower_bound stops at the first id not below the wanted one, which may be a larger id, so
    // equality is still tested.
    return found != glyphs_.end() && found->id == codePoint ? &*found : nullptr;
}

float BitmapFont::getKerning(uint32_t first, uint32_t second) const {
    if (kernings_.empty()) {
        return 0;
    }
    // first is widened before the shift; in 32 bits a shift by 32 would be undefined.
    auto found = kernings_.find(static_cast<uint64_t>(first) << 32 | second);
    return found != kernings_.end() ? found->second : 0;
}

Texture2D* BitmapFont::getPageTexture(int page) const {
    // An empty path means loadPages() did not reach this page, as in a font that was only parsed.
    if (page < 0 || page >= getPageCount() || pagePaths_[static_cast<size_t>(page)].empty()) {
        return nullptr;
    }
    const std::string& path = pagePaths_[static_cast<size_t>(page)];
    std::string error;
    // Usually a plain cache lookup. If the cache no longer holds the texture, the picture is read
    // and uploaded again here, so this call can be slow or fail.
    Texture2D* texture = uploadPage(path, error);
    if (!texture) {
        ENGINE_ERROR("font: page '%s': %s", path.c_str(), error.c_str());
    }
    return texture;
}

} // namespace engine
